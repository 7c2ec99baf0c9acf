// The test harness: runs the program, or one widget, on the headless front
// end with a key script, then lets a test look at the screen, the trace and
// the beeps.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_frontend.h"
#include "platform/keyboard_layout.h"
#include "platform/video.h"

namespace harness {

// Power-on machine with the adapter: video, keys, drives (C: = the current
// directory), printers, free memory; the screen state of the drawing layer;
// a fresh headless front end with no keys; the trace recorded.
// The keyboard layout by its name's number: 3 is 3-beolsik, anything else
// 2-beolsik (test tables name the layouts as users do).
inline platform::KeyboardLayout Beolsik(int n) {
  return n == 3 ? platform::KeyboardLayout::kThreeBeolsik : platform::KeyboardLayout::kTwoBeolsik;
}

void ResetMachine(platform::Adapter adapter = platform::Adapter::Vga);
// ResetMachine, then every record of the program at its start (what every
// test fixture calls first).
void ResetAll(platform::Adapter adapter = platform::Adapter::Vga);
// ResetAll, then the graphics screen up and cleared to the colour, with
// the text writer, the input mode and the line editor at their start.
void StartScreen(platform::Adapter adapter = platform::Adapter::Vga, int clear_colour = 0);

// A fresh temporary directory made the current one (and drive C:) for the
// lifetime of the object; removed with its contents afterwards.
class TempCwd {
 public:
  TempCwd();
  ~TempCwd();
  TempCwd(const TempCwd&) = delete;
  TempCwd& operator=(const TempCwd&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file (bytes as given) below the directory; returns its path.
  std::string WriteFile(const std::string& relative, std::string_view bytes) const;
  // The bytes of a file below the directory ("" when missing).
  std::string ReadFile(const std::string& relative) const;

 private:
  std::string path_;
  std::string previous_;
};

// Runs `body` as a user other than root (in a child process that drops to
// nobody when the tests run as root, so that file permissions hold) → its
// result, or -1 when the child did not end normally.
int AsUnprivilegedUser(const std::function<int()>& body);

// Runs the program args[0] with the arguments `args`, its file descriptor
// `fd` written to `path` (created or emptied) → its exit status, or -1 when
// it could not start or did not exit.
int RunProgramWritingTo(std::vector<std::string> args, int fd, const std::string& path);

// Appends keys in the driver's script syntax; a bad script fails the test.
void QueueKeys(std::string_view script);
bool ScriptDone();

struct RunResult {
  bool stopped = false;  // the script ran out while the body waited for a key
  int status = 0;        // the body's result when it returned
};
// Runs the body until it returns or the script has run out. To stop at
// each wait for a key and go on with more keys, see session.h.
RunResult Run(const std::function<int()>& body);
// `keys` queued, then Run(body) → the body's result, or -1 when the keys ran
// out while it waited for one.
int ResultOnKeys(std::string_view keys, const std::function<int()>& body);

// After a run that the end of the script stopped, the two calls below see
// the screen as it was at that moment (before any shut-down); else as it is.
// Colour number of a pixel: 0..15 on VGA, 0 or 15 on the monochrome screen.
int Pixel(int x, int y);
// The screen as the monitor shows it, as a PNG.
bool WriteShot(const std::string& path);

const std::vector<std::string>& TraceLines();
// How many trace lines hold `utf8`, and whether one does.
int TraceCount(std::string_view utf8);
bool TraceHas(std::string_view utf8);
void ClearTrace();
const std::vector<platform::headless::BeepRecord>& Beeps();

}  // namespace harness
