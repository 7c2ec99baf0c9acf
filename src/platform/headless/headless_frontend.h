// The scripted front end: no window, a virtual clock that moves only when
// the script waits, keys from a script. When the program waits for a key
// and the script has run out, the key read throws ProgramStop. Appending
// keys after a stop starts a new run. With MODAON_HEADLESS_FRAMES=1 in the
// environment it turns the screen into a picture before each key as the
// browser's page does, so a timed run counts each key's frame too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/frontend.h"
#include "platform/headless/key_script.h"
#include "platform/render.h"
#include "platform/screen_picture.h"

namespace platform::headless {

struct BeepRecord {
  int frequency_hz = 0;
  int duration_ms = 0;
};

class HeadlessFrontend final : public Frontend {
 public:
  explicit HeadlessFrontend(std::vector<ScriptStep> steps = {});

  // More keys after the ones still waiting.
  void Append(const std::vector<ScriptStep>& steps);
  bool ScriptDone() const { return next_ >= steps_.size(); }
  const std::vector<BeepRecord>& Beeps() const { return beeps_; }
  // The screen as it was when the script ran out and the program was
  // stopped (its shut-down may leave graphics afterwards); null before.
  const ScreenSnapshot* StopScreen() const { return stop_screen_.get(); }

  void Pump(int wait_ms) override;
  std::uint64_t NowMs() override { return now_ms_; }
  void Beep(int frequency_hz, int duration_ms) override;
  // Called when the program waits for a key and the script has run out:
  // returning true means keys were appended and the program goes on;
  // false (or no hook) stops it with ProgramStop.
  void SetScriptEndHook(std::function<bool()> hook) { script_end_hook_ = std::move(hook); }

  // Whether child programs run directly on the terminal the driver was
  // started from; without one (the default) they get a terminal emulator.
  void SetHasTerminal(bool has_terminal) { has_terminal_ = has_terminal; }
  bool HasTerminal() override { return has_terminal_; }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  std::uint64_t now_ms_ = 0;
  long idle_polls_ = 0;
  std::vector<BeepRecord> beeps_;
  std::unique_ptr<ScreenSnapshot> stop_screen_;
  bool has_terminal_ = false;
  std::function<bool()> script_end_hook_;
  std::unique_ptr<ScreenPicture> frames_;
};

}  // namespace platform::headless
