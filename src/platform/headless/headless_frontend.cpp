#include "platform/headless/headless_frontend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/bios_keyboard.h"

namespace platform::headless {
namespace {

// Idle polls of an empty queue after the script ended before the program
// counts as waiting for a key that will never come (a polling loop, such as
// the line editor's, would otherwise spin for ever).
constexpr long kMaxIdlePolls = 100000;

}  // namespace

HeadlessFrontend::HeadlessFrontend(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {
  const char* frames = std::getenv("MODAON_HEADLESS_FRAMES");
  if (frames != nullptr && std::strcmp(frames, "1") == 0) frames_ = std::make_unique<ScreenPicture>();
}

void HeadlessFrontend::Append(const std::vector<ScriptStep>& steps) {
  steps_.insert(steps_.end(), steps.begin(), steps.end());
  stop_screen_.reset();
  ResetStopRequest();
  idle_polls_ = 0;
}

void HeadlessFrontend::Pump(int wait_ms) {
  if (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_++];
    idle_polls_ = 0;
    if (!step.is_wait) {
      if (frames_ && TakeScreenChanged()) frames_->Update();
      PushBiosKey(step.key);
      return;
    }
    // The first millisecond at which the tick count has grown by the ticks.
    const std::uint64_t target_ticks =
        TicksAtMs(now_ms_) + static_cast<std::uint64_t>(step.wait_ticks);
    now_ms_ = std::max(now_ms_, (target_ticks * 10000 + 181) / 182);
    return;
  }
  // A poll right after printer or file work belongs to a loop that works
  // (printing checks the keyboard between lines): it runs to its end.
  if (wait_ms == 0) {
    idle_polls_ = 0;
    return;
  }
  if (wait_ms < 0 || ++idle_polls_ > kMaxIdlePolls) {
    idle_polls_ = 0;
    while (script_end_hook_ && script_end_hook_())
      if (next_ < steps_.size()) return;
    if (!stop_screen_) stop_screen_ = std::make_unique<ScreenSnapshot>(TakeSnapshot());
    RequestStop();
  }
}

void HeadlessFrontend::Beep(int frequency_hz, int duration_ms) {
  beeps_.push_back({frequency_hz, duration_ms});
}

}  // namespace platform::headless
