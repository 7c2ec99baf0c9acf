// The keys of a US PC keyboard and what the BIOS stores for each of them
// (ASCII code and scan code) alone and with Shift, Ctrl or Alt. The SDL
// front end and the key scripts of the headless one both type through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bios_keyboard.h"

namespace platform {

// The 한/영 key of a Korean keyboard arrives as ASCII 0 with this scan code
// (KeyCode 256 + 0xF2 = 498); the keyboard module toggles Hangul input on it.
inline constexpr std::uint8_t kHangulKeyScan = 0xF2;
// The scan code of the key a stop request comes as (platform::RequestStop);
// no key of the keyboard has it.
inline constexpr std::uint8_t kStopRequestScan = 0xFF;

enum class PcKey : std::uint8_t {
  // Typewriter keys, in scan-code order.
  Esc,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Digit0,
  Minus,
  Equals,
  Backspace,
  Tab,
  Q,
  W,
  E,
  R,
  T,
  Y,
  U,
  I,
  O,
  P,
  LeftBracket,
  RightBracket,
  Enter,
  A,
  S,
  D,
  F,
  G,
  H,
  J,
  K,
  L,
  Semicolon,
  Apostrophe,
  Grave,
  Backslash,
  Z,
  X,
  C,
  V,
  B,
  N,
  M,
  Comma,
  Period,
  Slash,
  Space,
  // Function keys.
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  // The grey navigation keys.
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Insert,
  Delete,
  // The numeric keypad (digits and point as with Num Lock on).
  Kp0,
  Kp1,
  Kp2,
  Kp3,
  Kp4,
  Kp5,
  Kp6,
  Kp7,
  Kp8,
  Kp9,
  KpPeriod,
  KpDivide,
  KpMultiply,
  KpMinus,
  KpPlus,
  KpEnter,
  Hangul,
  Count
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// What the BIOS queues for a key pressed with these modifiers; nullopt when
// the BIOS ignores the combination.
std::optional<BiosKey> TypeKey(PcKey key, Modifiers modifiers);

// The physical modifier keys held and the lock states, as a front end reads
// them from its own events.
struct KeyState {
  bool left_shift = false, right_shift = false, ctrl = false, alt = false;
  bool num_lock = false, caps_lock = false;
};

// What the BIOS queues for a physical key pressed in this state: Num Lock
// makes the keypad type digits (Shift back the arrows), Caps Lock swaps a
// letter's case, and the shift flags tell the physical keys held.
std::optional<BiosKey> PressKey(PcKey key, KeyState state);

// The key and Shift state that type an ASCII character on a US keyboard.
struct TypedChar {
  PcKey key;
  bool shift;
};
std::optional<TypedChar> KeyForChar(char c);

// The names of the key scripts: "Enter", "Esc", "Tab", "BS", "Space", "Up",
// "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// "F1".."F10", "Hangul".
std::optional<PcKey> KeyForName(std::string_view name);

}  // namespace platform
