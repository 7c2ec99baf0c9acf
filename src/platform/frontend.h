// The front end: the host window (SDL), the page in a browser or the
// scripted headless screen.
// Only the platform talks to it; the program sees video memory, the key
// queue, the tick and the speaker.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
  // Waits for a started child to end → its exit status (as WaitProcess).
  // The window keeps being repainted meanwhile (a covered window must not
  // stay black), and keys typed into it are dropped: they were meant for
  // the child, not for what comes after it.
  virtual int WaitForChild(pid_t pid);
  // The host window's title, in UTF-8.
  virtual void SetTitle(std::string_view utf8) { title_ = utf8; }
  const std::string& Title() const { return title_; }
  // A file on a drive was closed, replaced, renamed or removed: a front end
  // that keeps the drives in storage of its own (the browser's) saves them.
  virtual void FilesChanged() {}
  // True when a child can use the program's own standard streams: it was
  // started from a terminal (or is the headless driver, whose children run
  // on its streams).
  virtual bool HasTerminal() { return false; }

 private:
  std::string title_;
};

void SetFrontend(std::unique_ptr<Frontend> frontend);
Frontend& CurrentFrontend();  // a do-nothing front end until one is set

}  // namespace platform
