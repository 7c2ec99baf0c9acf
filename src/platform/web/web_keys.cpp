/*
 * Turns a browser key event into a BIOS key in two steps. KeyOf finds the PC key for the physical
 * key's code string in a fixed table, then PressKey works out what that key queues under the
 * modifier and lock state unpacked from the page's bits. Nothing is remembered between calls, so
 * each event has to bring its full state.
 */
#include "platform/web/web_keys.h"

#include <string_view>

#include "platform/pc_keys.h"

namespace platform::web {
namespace {

struct CodeRow {
  std::string_view code;  // KeyboardEvent.code: the physical key
  PcKey key;
};

// Codes must match exactly, including case. Several codes may share one PC key, as Backslash and
// IntlBackslash do, but a code should appear once, since the first match wins. Shift, Ctrl, Alt
// and the lock keys have no rows: they reach the program only as state bits sent with another key.
constexpr CodeRow kCodes[] = {
    {"Escape", PcKey::Esc},
    {"Digit1", PcKey::Digit1},
    {"Digit2", PcKey::Digit2},
    {"Digit3", PcKey::Digit3},
    {"Digit4", PcKey::Digit4},
    {"Digit5", PcKey::Digit5},
    {"Digit6", PcKey::Digit6},
    {"Digit7", PcKey::Digit7},
    {"Digit8", PcKey::Digit8},
    {"Digit9", PcKey::Digit9},
    {"Digit0", PcKey::Digit0},
    {"Minus", PcKey::Minus},
    {"Equal", PcKey::Equals},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"KeyQ", PcKey::Q},
    {"KeyW", PcKey::W},
    {"KeyE", PcKey::E},
    {"KeyR", PcKey::R},
    {"KeyT", PcKey::T},
    {"KeyY", PcKey::Y},
    {"KeyU", PcKey::U},
    {"KeyI", PcKey::I},
    {"KeyO", PcKey::O},
    {"KeyP", PcKey::P},
    {"BracketLeft", PcKey::LeftBracket},
    {"BracketRight", PcKey::RightBracket},
    {"Enter", PcKey::Enter},
    {"KeyA", PcKey::A},
    {"KeyS", PcKey::S},
    {"KeyD", PcKey::D},
    {"KeyF", PcKey::F},
    {"KeyG", PcKey::G},
    {"KeyH", PcKey::H},
    {"KeyJ", PcKey::J},
    {"KeyK", PcKey::K},
    {"KeyL", PcKey::L},
    {"Semicolon", PcKey::Semicolon},
    {"Quote", PcKey::Apostrophe},
    {"Backquote", PcKey::Grave},
    {"Backslash", PcKey::Backslash},
    {"IntlBackslash", PcKey::Backslash},
    {"KeyZ", PcKey::Z},
    {"KeyX", PcKey::X},
    {"KeyC", PcKey::C},
    {"KeyV", PcKey::V},
    {"KeyB", PcKey::B},
    {"KeyN", PcKey::N},
    {"KeyM", PcKey::M},
    {"Comma", PcKey::Comma},
    {"Period", PcKey::Period},
    {"Slash", PcKey::Slash},
    {"Space", PcKey::Space},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"Home", PcKey::Home},
    {"ArrowUp", PcKey::Up},
    {"PageUp", PcKey::PgUp},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},
    {"ArrowDown", PcKey::Down},
    {"PageDown", PcKey::PgDn},
    {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"Numpad0", PcKey::Kp0},
    {"Numpad1", PcKey::Kp1},
    {"Numpad2", PcKey::Kp2},
    {"Numpad3", PcKey::Kp3},
    {"Numpad4", PcKey::Kp4},
    {"Numpad5", PcKey::Kp5},
    {"Numpad6", PcKey::Kp6},
    {"Numpad7", PcKey::Kp7},
    {"Numpad8", PcKey::Kp8},
    {"Numpad9", PcKey::Kp9},
    {"NumpadDecimal", PcKey::KpPeriod},
    {"NumpadDivide", PcKey::KpDivide},
    {"NumpadMultiply", PcKey::KpMultiply},
    {"NumpadSubtract", PcKey::KpMinus},
    {"NumpadAdd", PcKey::KpPlus},
    {"NumpadEnter", PcKey::KpEnter},
    {"Lang1", PcKey::Hangul},
    // Keys some keyboards have in other places.
    {"NumpadEqual", PcKey::Equals},
    {"NumpadComma", PcKey::Comma},
};

// A linear scan from the top; the table is short and is searched once per key event.
std::optional<PcKey> KeyOf(std::string_view code) {
  for (const CodeRow& row : kCodes)
    if (row.code == code) return row.key;
  return std::nullopt;
}

}  // namespace

std::optional<BiosKey> TranslateKey(std::string_view code, unsigned state) {
  const auto key = KeyOf(code);
  // A key without a row ends here, whatever its state bits say.
  if (!key) return std::nullopt;
  // Designated initializers must keep the order in which KeyState declares its fields, which is
  // why num_lock precedes caps_lock although its bit is the higher one. For example, state 0x24
  // sets ctrl and num_lock and leaves the rest false.
  return PressKey(*key, KeyState{.left_shift = (state & kLeftShiftDown) != 0,
                                 .right_shift = (state & kRightShiftDown) != 0,
                                 .ctrl = (state & kCtrlDown) != 0,
                                 .alt = (state & kAltDown) != 0,
                                 .num_lock = (state & kNumLockOn) != 0,
                                 .caps_lock = (state & kCapsLockOn) != 0});
}

}  // namespace platform::web
