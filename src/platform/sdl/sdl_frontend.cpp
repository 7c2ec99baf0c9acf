#include "platform/sdl/sdl_frontend.h"

#include <SDL.h>
#include <unistd.h>
#ifdef MODAON_X11
#include <SDL_syswm.h>
#endif

#include <algorithm>
#include <bitset>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/bios_keyboard.h"
#include "platform/host_process.h"
#include "platform/render.h"
#include "platform/sdl/sdl_beeper.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/video.h"
#include "platform/window_scale.h"

namespace platform::sdl {
namespace {

constexpr int kWidth = kScreenWidth;
constexpr Uint64 kFrameIntervalMs = 1000 / 60 + 1;  // at most 60 frames a second
constexpr int kMaxScale = kMaxWindowScale;
// How often the window is served while a child program runs.
constexpr int kChildPollMs = 50;
// Room for the window's title bar and borders when choosing a scale.
constexpr int kDecorationPixels = 48;

// SDL's video drivers that draw into memory only. When no display can be
// reached (no DISPLAY, an X server restarting) SDL falls back to one of
// them, and the program would run on in a window nobody sees until killed;
// it refuses them unless SDL_VIDEODRIVER asks for one by name.
bool ShowsNothing(const char* driver) {
  if (driver == nullptr) return true;
  for (const char* invisible : {"offscreen", "dummy", "evdev"})
    if (SDL_strcmp(driver, invisible) == 0) return true;
  return false;
}

bool DriverAskedFor(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && driver != nullptr && SDL_strstr(asked, driver) != nullptr;
}

int ScreenHeight() {
  return InstalledAdapter() == Adapter::Mono ? kMonoRows : kVgaRows;
}

// MODAON_SCALE, else the largest whole scale at which the window fits the display.
int ChooseScale(int height) {
  const ScaleSetting setting = ReadScaleSetting(std::getenv("MODAON_SCALE"));
  if (setting.scale) return *setting.scale;
  if (!setting.complaint.empty()) std::fputs(setting.complaint.c_str(), stderr);
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
  int scale = 1;
  while (scale < kMaxScale && kWidth * (scale + 1) <= bounds.w &&
         height * (scale + 1) + kDecorationPixels <= bounds.h)
    ++scale;
  return scale;
}

class SdlFrontend final : public Frontend {
 public:
  ~SdlFrontend() override;
  bool Start();

  void Pump(int wait_ms) override;
  std::uint64_t NowMs() override { return SDL_GetTicks64(); }
  void Beep(int frequency_hz, int duration_ms) override { beeper_.Beep(frequency_hz, duration_ms); }
  void DisplayChanged() override { force_present_ = true; }
  void SuspendForChild() override;
  void ResumeAfterChild() override;
  bool HasTerminal() override {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
  }
  int WaitForChild(pid_t pid) override;
  void SetTitle(std::string_view utf8) override;

 private:
  // Returns true when the event queued a key.
  bool Handle(const SDL_Event& event);
  // The keys held down as the window gets the focus: they were pressed for
  // another window, and their presses and repeats are not keystrokes here
  // until they have been let go.
  void NoteKeysHeldAtFocus();
  bool HeldSinceFocus(const SDL_KeyboardEvent& key);
#ifdef MODAON_X11
  // SDL learns of a key held down as the focus comes only when it repeats,
  // as if it had just been pressed: the X server's own record of the keys
  // down tells such a press from a new one.
  void HandleX11(const XEvent& event);
  Display* display_ = nullptr;
  std::bitset<256> x_keys_held_;  // X key codes down when the focus came
  bool next_press_held_ = false;  // the next key press is one of them
#endif
  bool DrainEvents();
  // The window was closed: the program is asked to stop (the request may
  // come back as a key, which ends the wait).
  void RequestClosedStop() {
    closed_ = false;
    RequestStop();
  }
  // Presents when the screen changed and the last frame is old enough;
  // returns how many ms to wait before a due frame can go out (-1: none due).
  // The drawing layer marks every change of video memory or palette.
  int PresentIfDue();
  // Renders the screen into frame_ and sends the part that changed (all of
  // it after the window was resized or uncovered) to the window.
  void Present();

  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;  // the screen at 1:1, in the window's pixel format
  ScreenSnapshot shown_;          // what frame_ holds
  Frame rgb_;
  int height_ = kVgaRows;
  Beeper beeper_;
  Uint64 last_present_ms_ = 0;
  bool force_present_ = true;
  bool repaint_all_ = true;
  bool closed_ = false;
  std::set<SDL_Scancode> held_at_focus_;
};

SdlFrontend::~SdlFrontend() {
  if (frame_ != nullptr) SDL_FreeSurface(frame_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// A hang-up (the terminal the program was started from closed, a logout)
// is a request to end, as SIGTERM is: SDL turns SIGTERM into a quit event,
// and the program ends through its shut-down (the work file closed, the
// settings saved) instead of dying with its files half done.
void OnHangUp(int) {
  ::raise(SIGTERM);
}

void EndOnHangUp() {
  struct sigaction action {
  }, old{};
  ::sigaction(SIGHUP, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // started under nohup: stays ignored
  action.sa_handler = OnHangUp;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(SIGHUP, &action, nullptr);
}

bool SdlFrontend::Start() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  if (const char* driver = SDL_GetCurrentVideoDriver();
      ShowsNothing(driver) && !DriverAskedFor(driver)) {
    SDL_SetError("no display to show it on (DISPLAY or WAYLAND_DISPLAY)");
    return false;
  }
  EndOnHangUp();
  height_ = ScreenHeight();
  const int scale = ChooseScale(height_);
  window_ = SDL_CreateWindow("\xEB\xAA\xA8\xEB\x8B\xA4\xEC\x98\xA8" /* 모다온 */,
                             SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                             height_ * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  // On X11 the window surface goes straight to the X server (shared memory)
  // instead of through a GL renderer, so a blinking cursor costs next to
  // nothing, also without a graphics card.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver != nullptr && SDL_strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  const Uint32 format = surface->format->BytesPerPixel == 4
                            ? surface->format->format
                            : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, height_, 32, format);
  if (frame_ == nullptr) return false;
  rgb_.height = height_;
  rgb_.pixels.assign(static_cast<std::size_t>(kWidth) * height_, Rgb{});
  SDL_FillRect(frame_, nullptr, SDL_MapRGB(frame_->format, 0, 0, 0));
  // The program composes Hangul itself: no text input, no input method.
  SDL_StopTextInput();
#ifdef MODAON_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
#endif
  Present();
  return true;
}

#ifdef MODAON_X11
void SdlFrontend::HandleX11(const XEvent& event) {
  switch (event.type) {
    case FocusIn: {
      char keys[32];
      XQueryKeymap(display_, keys);
      x_keys_held_.reset();
      for (int code = 0; code < 256; ++code)
        if ((keys[code / 8] >> (code % 8)) & 1) x_keys_held_.set(static_cast<std::size_t>(code));
      break;
    }
    case KeyPress:
      // SDL turns this press into the key-down event that follows.
      next_press_held_ = x_keys_held_.test(event.xkey.keycode & 0xFF);
      break;
    case KeyRelease:
      x_keys_held_.reset(event.xkey.keycode & 0xFF);
      break;
    default:
      break;
  }
}
#endif

bool SdlFrontend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) NoteKeysHeldAtFocus();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        force_present_ = repaint_all_ = true;
      return false;
    case SDL_KEYUP:
      held_at_focus_.erase(event.key.keysym.scancode);
      return false;
#ifdef MODAON_X11
    case SDL_SYSWMEVENT:
      if (display_ != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11)
        HandleX11(event.syswm.msg->msg.x11.event);
      return false;
#endif
    case SDL_KEYDOWN: {
      if (HeldSinceFocus(event.key)) return false;
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        force_present_ = repaint_all_ = true;
        return false;
      }
      const auto key = TranslateKey(event.key.keysym);
      if (!key) return false;
      PushBiosKey(*key);
      return true;
    }
    default:
      return false;
  }
}

void SdlFrontend::NoteKeysHeldAtFocus() {
  // The keyboard state is brought up to date as the focus arrives, in the
  // same round of events: pump them first.
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  held_at_focus_.clear();
  for (int code = 0; code < count; ++code)
    if (state[code] != 0) held_at_focus_.insert(static_cast<SDL_Scancode>(code));
}

bool SdlFrontend::HeldSinceFocus(const SDL_KeyboardEvent& key) {
  // A key that comes before the window has the focus (SDL gives it no
  // window) is the repeat of one held down elsewhere.
  if (key.windowID == 0) held_at_focus_.insert(key.keysym.scancode);
#ifdef MODAON_X11
  if (next_press_held_) held_at_focus_.insert(key.keysym.scancode);
  next_press_held_ = false;
#endif
  return held_at_focus_.count(key.keysym.scancode) != 0;
}

bool SdlFrontend::DrainEvents() {
  bool got_key = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) got_key = Handle(event) || got_key;
  return got_key;
}

void SdlFrontend::Present() {
  ScreenSnapshot screen = TakeSnapshot();
  const auto rows = repaint_all_ ? std::optional<RowRange>(RowRange{0, height_ - 1})
                                 : ChangedRows(shown_, screen);
  last_present_ms_ = SDL_GetTicks64();
  force_present_ = false;
  if (!rows) return;
  RenderRows(screen, rows->first, rows->last, rgb_);
  shown_ = std::move(screen);

  // The columns that differ from what the window shows.
  int left = kWidth, right = -1;
  auto* pixels = static_cast<Uint8*>(frame_->pixels);
  for (int y = rows->first; y <= rows->last; ++y) {
    auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * frame_->pitch);
    const Rgb* source = &rgb_.pixels[static_cast<std::size_t>(y) * kWidth];
    for (int x = 0; x < kWidth; ++x) {
      const Uint32 value =
          SDL_MapRGB(frame_->format, source[x].red, source[x].green, source[x].blue);
      if (row[x] == value) continue;
      row[x] = value;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }

  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  // Whole-pixel scale, centred, the rest black: the picture keeps its shape.
  const int scale = std::max(1, std::min(surface->w / kWidth, surface->h / height_));
  const int x0 = (surface->w - kWidth * scale) / 2, y0 = (surface->h - height_ * scale) / 2;
  int top = rows->first, bottom = rows->last;
  if (repaint_all_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    left = 0, right = kWidth - 1, top = 0, bottom = height_ - 1;
  } else if (right < 0) {
    return;
  }
  SDL_Rect source{left, top, right - left + 1, bottom - top + 1};
  SDL_Rect target{x0 + left * scale, y0 + top * scale, source.w * scale, source.h * scale};
  SDL_BlitScaled(frame_, &source, surface, &target);
  if (repaint_all_) {
    SDL_UpdateWindowSurface(window_);
    repaint_all_ = false;
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &target, 1);
  }
}

int SdlFrontend::PresentIfDue() {
  if (TakeScreenChanged()) force_present_ = true;
  if (!force_present_) return -1;
  const Uint64 since = SDL_GetTicks64() - last_present_ms_;
  // Too soon for another frame: it goes out when the interval is over.
  if (since < kFrameIntervalMs) return static_cast<int>(kFrameIntervalMs - since);
  Present();
  return -1;
}

void SdlFrontend::Pump(int wait_ms) {
  bool got_key = DrainEvents();
  if (closed_) return RequestClosedStop();
  int due_ms = PresentIfDue();
  if (got_key || wait_ms == 0) return;
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(wait_ms < 0 ? 0 : wait_ms);
  for (;;) {
    int timeout = due_ms;
    if (wait_ms >= 0) {
      const Uint64 now = SDL_GetTicks64();
      if (now >= deadline) return;
      const int left = static_cast<int>(deadline - now);
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    SDL_Event event;
    const bool have_event =
        timeout < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeout) != 0;
    if (have_event) got_key = Handle(event) || got_key;
    got_key = DrainEvents() || got_key;
    if (closed_) return RequestClosedStop();
    due_ms = PresentIfDue();
    if (got_key) return;
  }
}

int SdlFrontend::WaitForChild(pid_t pid) {
  for (;;) {
    if (const std::optional<int> status = PollProcess(pid)) return *status;
    SDL_Event event;
    bool have_event = SDL_WaitEventTimeout(&event, kChildPollMs) != 0;
    while (have_event) {
      // Keys belong to the child; a close request waits until it has ended.
      if (event.type != SDL_KEYDOWN && event.type != SDL_TEXTINPUT) Handle(event);
      have_event = SDL_PollEvent(&event) != 0;
    }
    PresentIfDue();
  }
}

void SdlFrontend::SetTitle(std::string_view utf8) {
  if (utf8 == Title()) return;
  Frontend::SetTitle(utf8);
  SDL_SetWindowTitle(window_, Title().c_str());
}

void SdlFrontend::SuspendForChild() {
  SDL_HideWindow(window_);
}

void SdlFrontend::ResumeAfterChild() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  force_present_ = repaint_all_ = true;
}

}  // namespace

std::unique_ptr<Frontend> MakeSdlFrontend() {
  auto frontend = std::make_unique<SdlFrontend>();
  if (!frontend->Start()) {
    std::fprintf(stderr, "modaon: cannot open the window: %s\n", SDL_GetError());
    return nullptr;
  }
  return frontend;
}

}  // namespace platform::sdl
