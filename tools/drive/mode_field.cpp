// --field N: the line editor alone. An empty field of N bytes on a cleared
// white screen, insert mode, Hangul input on, 2-beolsik (3-beolsik with
// --layout 3), edited with the script's keys; then the field's text in
// UTF-8 on one line and the key that ended editing on the next.
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "drive_modes.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/input/screen_start.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "platform/bios_keyboard.h"
#include "platform/johab.h"

namespace drive {
namespace {

constexpr int kFieldX = 40, kFieldY = 232;
constexpr int kMaxField = (640 - kFieldX) / 8;

}  // namespace

int RunFieldMode(const DriveOptions& options) {
  const std::string& arg = options.mode_argument;
  int n = 0;
  const auto [end, failed] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
  if (failed != std::errc() || end != arg.data() + arg.size() || n < 1 || n > kMaxField) {
    std::cerr << "modaon-drive: --field needs a length from 1 to " << kMaxField << "\n";
    return 2;
  }
  hangul::ResetScreenState();
  hangul::StartGraphicsScreen(15);
  hangul::ResetTextAndInput();
  hangul::SetKeyboardLayout(options.layout);
  hangul::SetHangulInput();

  std::vector<char> text(static_cast<std::size_t>(n) + 4, '\0');
  hangul::KeyCode key = 0;
  try {
    key = hangul::EditField(kFieldX, kFieldY, text, n);
  } catch (const platform::ProgramStop&) {
    std::cerr << "modaon-drive: the keys ran out before editing ended\n";
    return 1;
  }
  std::cout << platform::johab::ToUtf8(text.data()) << "\n" << key << "\n";
  return 0;
}

}  // namespace drive
