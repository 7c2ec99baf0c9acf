/*
 * Turns BIOS key reads into single KeyCode numbers and keeps the input mode in one static record
 * shared by its setters and getters.
 */
#include "hangul/input/keys.h"

#include "platform/bios_keyboard.h"

namespace hangul {

KeyCode GetKey(int poll) {
  // A polling call must leave here, because the read below waits for a key.
  if (poll != 0 && !platform::BiosKeyAvailable()) return key::kNone;
  const platform::BiosKey k = platform::BiosReadKey();
  // The offset keeps scan codes clear of ASCII: scan 72 gives 328, key::kUp.
  if (k.ascii == 0) return static_cast<KeyCode>(256 + k.scan);
  return static_cast<KeyCode>(k.ascii);
}

bool IsShiftDown() {
  return (platform::BiosShiftFlags() & (platform::kRightShiftFlag | platform::kLeftShiftFlag)) != 0;
}

InputMode& Input() {
  static InputMode mode;
  return mode;
}

void ResetInputMode() {
  Input() = InputMode{};
}

void SetHangulInput() {
  Input().hangul_input = 1;
}
void SetEnglishInput() {
  Input().hangul_input = 0;
}
int IsHangulInput() {
  return Input().hangul_input != 0 ? 1 : 0;
}
void SetKeyboardLayout(platform::KeyboardLayout layout) {
  Input().keyboard_layout = layout;
}
platform::KeyboardLayout CurrentKeyboardLayout() {
  return Input().keyboard_layout;
}

}  // namespace hangul
