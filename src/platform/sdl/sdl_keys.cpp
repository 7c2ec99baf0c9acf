/*
 * Turns an SDL key press into a BIOS key in two steps: KeyOf finds the PcKey for the scancode in a
 * fixed table, then TranslateKey hands that key and the state of the shift, control, alt and lock
 * keys to PressKey, whose answer it returns. Everything is taken from the SDL_Keysym passed in,
 * and nothing is kept here between calls. A key without a row ends the work after the first step.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/pc_keys.h"

namespace platform::sdl {
namespace {

// One scancode and the key it stands for. Several scancodes may share a PcKey, as both backslash
// keys do, but a scancode listed twice would only ever use its first row.
struct ScancodeRow {
  SDL_Scancode scancode;
  PcKey key;
};

// Scancodes name positions on the keyboard, not the letters the host's layout puts there: on a
// French layout the key labelled A reports SDL_SCANCODE_Q and so gives PcKey::Q. The shift,
// control, alt and lock keys have no rows, so pressing one alone yields no key; they count only
// through keysym.mod. F11 has none either, as the front end takes it for full screen before
// translating.
constexpr ScancodeRow kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, PcKey::Esc},
    {SDL_SCANCODE_1, PcKey::Digit1},
    {SDL_SCANCODE_2, PcKey::Digit2},
    {SDL_SCANCODE_3, PcKey::Digit3},
    {SDL_SCANCODE_4, PcKey::Digit4},
    {SDL_SCANCODE_5, PcKey::Digit5},
    {SDL_SCANCODE_6, PcKey::Digit6},
    {SDL_SCANCODE_7, PcKey::Digit7},
    {SDL_SCANCODE_8, PcKey::Digit8},
    {SDL_SCANCODE_9, PcKey::Digit9},
    {SDL_SCANCODE_0, PcKey::Digit0},
    {SDL_SCANCODE_MINUS, PcKey::Minus},
    {SDL_SCANCODE_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_Q, PcKey::Q},
    {SDL_SCANCODE_W, PcKey::W},
    {SDL_SCANCODE_E, PcKey::E},
    {SDL_SCANCODE_R, PcKey::R},
    {SDL_SCANCODE_T, PcKey::T},
    {SDL_SCANCODE_Y, PcKey::Y},
    {SDL_SCANCODE_U, PcKey::U},
    {SDL_SCANCODE_I, PcKey::I},
    {SDL_SCANCODE_O, PcKey::O},
    {SDL_SCANCODE_P, PcKey::P},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_A, PcKey::A},
    {SDL_SCANCODE_S, PcKey::S},
    {SDL_SCANCODE_D, PcKey::D},
    {SDL_SCANCODE_F, PcKey::F},
    {SDL_SCANCODE_G, PcKey::G},
    {SDL_SCANCODE_H, PcKey::H},
    {SDL_SCANCODE_J, PcKey::J},
    {SDL_SCANCODE_K, PcKey::K},
    {SDL_SCANCODE_L, PcKey::L},
    {SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::Apostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::Grave},
    {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_Z, PcKey::Z},
    {SDL_SCANCODE_X, PcKey::X},
    {SDL_SCANCODE_C, PcKey::C},
    {SDL_SCANCODE_V, PcKey::V},
    {SDL_SCANCODE_B, PcKey::B},
    {SDL_SCANCODE_N, PcKey::N},
    {SDL_SCANCODE_M, PcKey::M},
    {SDL_SCANCODE_COMMA, PcKey::Comma},
    {SDL_SCANCODE_PERIOD, PcKey::Period},
    {SDL_SCANCODE_SLASH, PcKey::Slash},
    {SDL_SCANCODE_SPACE, PcKey::Space},
    {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_PAGEUP, PcKey::PgUp},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PgDn},
    {SDL_SCANCODE_INSERT, PcKey::Insert},
    {SDL_SCANCODE_DELETE, PcKey::Delete},
    {SDL_SCANCODE_KP_0, PcKey::Kp0},
    {SDL_SCANCODE_KP_1, PcKey::Kp1},
    {SDL_SCANCODE_KP_2, PcKey::Kp2},
    {SDL_SCANCODE_KP_3, PcKey::Kp3},
    {SDL_SCANCODE_KP_4, PcKey::Kp4},
    {SDL_SCANCODE_KP_5, PcKey::Kp5},
    {SDL_SCANCODE_KP_6, PcKey::Kp6},
    {SDL_SCANCODE_KP_7, PcKey::Kp7},
    {SDL_SCANCODE_KP_8, PcKey::Kp8},
    {SDL_SCANCODE_KP_9, PcKey::Kp9},
    {SDL_SCANCODE_KP_PERIOD, PcKey::KpPeriod},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::KpDivide},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::KpMultiply},
    {SDL_SCANCODE_KP_MINUS, PcKey::KpMinus},
    {SDL_SCANCODE_KP_PLUS, PcKey::KpPlus},
    {SDL_SCANCODE_KP_ENTER, PcKey::KpEnter},
    {SDL_SCANCODE_LANG1, PcKey::Hangul},
    // Keys some keyboards have in other places.
    {SDL_SCANCODE_KP_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_RETURN2, PcKey::Enter},
    {SDL_SCANCODE_KP_COMMA, PcKey::Comma},
    {SDL_SCANCODE_KP_TAB, PcKey::Tab},
    {SDL_SCANCODE_KP_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_KP_SPACE, PcKey::Space},
};

// Searches the table from the top and stops at the first match; a scancode with no row gives
// nullopt.
std::optional<PcKey> KeyOf(SDL_Scancode scancode) {
  for (const ScancodeRow& row : kScancodes)
    if (row.scancode == scancode) return row.key;
  return std::nullopt;
}

}  // namespace

// The modifiers come from the event's own keysym, not from the keyboard's present state, so a
// press that waited in SDL's queue keeps the modifiers it was made with.
std::optional<BiosKey> TranslateKey(const SDL_Keysym& keysym) {
  const auto key = KeyOf(keysym.scancode);
  if (!key) return std::nullopt;
  const Uint16 mod = keysym.mod;
  // The two shifts are passed on separately, while KMOD_CTRL and KMOD_ALT are masks of the left
  // and right bits together: right control alone, 0x0080, tested against 0x00C0 is not zero, so
  // ctrl is true.
  return PressKey(*key, KeyState{.left_shift = (mod & KMOD_LSHIFT) != 0,
                                 .right_shift = (mod & KMOD_RSHIFT) != 0,
                                 .ctrl = (mod & KMOD_CTRL) != 0,
                                 .alt = (mod & KMOD_ALT) != 0,
                                 .num_lock = (mod & KMOD_NUM) != 0,
                                 .caps_lock = (mod & KMOD_CAPS) != 0});
}

}  // namespace platform::sdl
