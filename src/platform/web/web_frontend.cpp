#include "platform/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "platform/bios_keyboard.h"
#include "platform/screen_picture.h"
#include "platform/video.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_page.h"

namespace platform::web {
namespace {

constexpr double kFrameIntervalMs = 1000.0 / 60;  // at most 60 frames a second
// A program that works without waiting (a long sort, a print job) still
// gives the browser a turn this often, so the page shows its progress and
// answers.
constexpr double kBusyTurnMs = 50;

class WebFrontend final : public Frontend {
 public:
  WebFrontend() : start_ms_(emscripten_get_now()) {}

  void Pump(int wait_ms) override;
  std::uint64_t NowMs() override {
    return static_cast<std::uint64_t>(emscripten_get_now() - start_ms_);
  }
  void Beep(int frequency_hz, int duration_ms) override { modaon_beep(frequency_hz, duration_ms); }
  void DisplayChanged() override { force_present_ = true; }
  void FilesChanged() override { modaon_files_changed(); }

 private:
  bool DrainKeys();
  // Presents when the screen changed; returns how many ms to wait before a
  // due frame can go out (-1: none due).
  double PresentIfDue();
  void Present();

  double start_ms_;
  double last_present_ms_ = -kFrameIntervalMs;
  double last_turn_ms_ = 0;
  ScreenPicture picture_;
  bool force_present_ = true;
};

bool WebFrontend::DrainKeys() {
  bool got_key = false;
  char code[32];
  for (int state; (state = modaon_next_key(code, sizeof code)) >= 0;) {
    const auto key = TranslateKey(code, static_cast<unsigned>(state));
    if (!key) continue;
    PushBiosKey(*key);
    got_key = true;
  }
  return got_key;
}

void WebFrontend::Present() {
  last_present_ms_ = emscripten_get_now();
  force_present_ = false;
  // Only the rectangles that changed go to the canvas.
  for (const ScreenPicture::Rect& changed : picture_.Update())
    modaon_present(picture_.Pixels(), picture_.Height(), changed.x, changed.y, changed.width,
                   changed.height);
}

double WebFrontend::PresentIfDue() {
  if (TakeScreenChanged()) force_present_ = true;
  if (!force_present_) return -1;
  const double since = emscripten_get_now() - last_present_ms_;
  // Too soon for another frame: it goes out when the interval is over.
  if (since < kFrameIntervalMs) return kFrameIntervalMs - since;
  Present();
  return -1;
}

void WebFrontend::Pump(int wait_ms) {
  bool got_key = DrainKeys();
  double due_ms = PresentIfDue();
  if (got_key) return;
  const double now = emscripten_get_now();
  if (wait_ms == 0) {
    if (now - last_turn_ms_ < kBusyTurnMs) return;
    last_turn_ms_ = now;
    if (due_ms >= 0) Present();
    modaon_wait(0);
    DrainKeys();
    return;
  }
  const double deadline = now + std::max(wait_ms, 0);
  for (;;) {
    double timeout = due_ms;
    if (wait_ms >= 0) {
      const double left = deadline - emscripten_get_now();
      if (left <= 0) return;
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    modaon_wait(timeout < 0 ? -1 : static_cast<int>(timeout + 0.999));
    last_turn_ms_ = emscripten_get_now();
    got_key = DrainKeys();
    due_ms = PresentIfDue();
    if (got_key) return;
  }
}

}  // namespace

std::unique_ptr<Frontend> MakeWebFrontend() {
  return std::make_unique<WebFrontend>();
}

void ProgramEnded() {
  modaon_program_ended();
}

void ShowPrintedPage(int width, int height, int row_bytes, const std::uint8_t* bits) {
  modaon_printed_page(bits, width, height, row_bytes);
}

}  // namespace platform::web
