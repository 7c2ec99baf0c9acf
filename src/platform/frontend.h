// The front end: the host window (SDL) or the scripted headless screen.
// Only the platform talks to it; the program sees video memory, the key
// queue, the tick and the speaker.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Handles host events and fills the key queue. wait_ms: how long to wait
  // for a key when none is queued (0 = do not wait, -1 = until one comes).
  // Presents a frame first when the screen changed. May throw ProgramStop.
  virtual void Pump(int wait_ms) = 0;
  // Milliseconds since the front end started (virtual on the headless one).
  virtual std::uint64_t NowMs() = 0;
  virtual void Beep(int frequency_hz, int duration_ms) = 0;
  // The display mode changed (graphics entered or left).
  virtual void DisplayChanged() {}
  // Around a child program on the console: the window is hidden meanwhile.
  virtual void SuspendForChild() {}
  virtual void ResumeAfterChild() {}
  // True when a child can use the program's own standard streams: it was
  // started from a terminal (or is the headless driver, whose children run
  // on its streams).
  virtual bool HasTerminal() { return false; }
};

void SetFrontend(std::unique_ptr<Frontend> frontend);
Frontend& CurrentFrontend();  // a do-nothing front end until one is set

}  // namespace platform
