/*
 * Turns a key and its modifiers into the ASCII and scan code pair a PC BIOS would queue. One
 * constant table, indexed by the key enum, holds a row per key with a stroke for each modifier.
 * PressKey reduces the physical Shift and lock state to plain modifiers, takes the stroke from
 * TypeKey, then corrects letter case and flags. KeyForChar searches the same table backwards, from
 * character to key, while KeyForName uses a separate list of names. Nothing here changes at run
 * time, so calls may come in any order.
 */
#include "platform/pc_keys.h"

#include <array>

namespace platform {
namespace {

// One BIOS keystroke: ASCII code and scan code. {0, 0}: the BIOS stores nothing.
struct Stroke {
  // ASCII 0 with a nonzero scan code is a real keystroke, such as an arrow or function key, so
  // both fields must be zero to mean nothing.
  std::uint8_t ascii = 0, scan = 0;
};

// One stroke for each modifier; combinations have no column of their own, and TypeKey decides
// which one wins.
struct KeyRow {
  PcKey key;
  Stroke plain, shift, ctrl, alt;
};

constexpr Stroke None{};

// Letters: ASCII as typed, Ctrl gives 1..26, Alt gives the scan code alone.
constexpr KeyRow Letter(PcKey key, char lower, std::uint8_t scan) {
  // The arithmetic needs a lowercase ASCII letter: 'q' is 113, which gives 'Q' as 81 and Ctrl+Q as
  // 17.
  const auto a = static_cast<std::uint8_t>(lower);
  return {key,
          {a, scan},
          {static_cast<std::uint8_t>(a - 32), scan},
          {static_cast<std::uint8_t>(a - 'a' + 1), scan},
          {0, scan}};
}

// F1..F10: scan 0x3B.., Shift 0x54.., Ctrl 0x5E.., Alt 0x68...
constexpr KeyRow Function(PcKey key, int n) {
  // n counts from 1, so F10 adds 9 to each base: 0x44 plain, 0x5D with Shift, 0x67 with Ctrl and
  // 0x71 with Alt.
  const auto i = static_cast<std::uint8_t>(n - 1);
  return {key,
          {0, static_cast<std::uint8_t>(0x3B + i)},
          {0, static_cast<std::uint8_t>(0x54 + i)},
          {0, static_cast<std::uint8_t>(0x5E + i)},
          {0, static_cast<std::uint8_t>(0x68 + i)}};
}

// Navigation keys: the same with and without Shift; their own Ctrl and Alt codes.
constexpr KeyRow Navigation(PcKey key, std::uint8_t scan, std::uint8_t ctrl, std::uint8_t alt) {
  return {key, {0, scan}, {0, scan}, {0, ctrl}, {0, alt}};
}

// Keypad digits: plain = the navigation key under it (Num Lock off), Shift =
// the digit (the front end swaps them when Num Lock is on).
constexpr KeyRow Keypad(PcKey key, char digit, std::uint8_t scan, std::uint8_t ctrl) {
  // The plain stroke equals that of the grey key with the same scan code: Kp7 and Home both give
  // 0, 0x47. With Alt the key stores nothing.
  return {key, {0, scan}, {static_cast<std::uint8_t>(digit), scan}, {0, ctrl}, None};
}

// The enum's Count fixes the number of rows, so a new key needs both an enum value and a row at
// the same position. Kp5 is written out because it has no navigation key under it and stores
// nothing when plain.
constexpr std::array<KeyRow, static_cast<int>(PcKey::Count)> kKeys = {{
    {PcKey::Esc, {27, 0x01}, {27, 0x01}, {27, 0x01}, {0, 0x01}},
    {PcKey::Digit1, {'1', 0x02}, {'!', 0x02}, None, {0, 0x78}},
    {PcKey::Digit2, {'2', 0x03}, {'@', 0x03}, {0, 0x03}, {0, 0x79}},
    {PcKey::Digit3, {'3', 0x04}, {'#', 0x04}, None, {0, 0x7A}},
    {PcKey::Digit4, {'4', 0x05}, {'$', 0x05}, None, {0, 0x7B}},
    {PcKey::Digit5, {'5', 0x06}, {'%', 0x06}, None, {0, 0x7C}},
    {PcKey::Digit6, {'6', 0x07}, {'^', 0x07}, {30, 0x07}, {0, 0x7D}},
    {PcKey::Digit7, {'7', 0x08}, {'&', 0x08}, None, {0, 0x7E}},
    {PcKey::Digit8, {'8', 0x09}, {'*', 0x09}, None, {0, 0x7F}},
    {PcKey::Digit9, {'9', 0x0A}, {'(', 0x0A}, None, {0, 0x80}},
    {PcKey::Digit0, {'0', 0x0B}, {')', 0x0B}, None, {0, 0x81}},
    {PcKey::Minus, {'-', 0x0C}, {'_', 0x0C}, {31, 0x0C}, {0, 0x82}},
    {PcKey::Equals, {'=', 0x0D}, {'+', 0x0D}, None, {0, 0x83}},
    {PcKey::Backspace, {8, 0x0E}, {8, 0x0E}, {127, 0x0E}, {0, 0x0E}},
    {PcKey::Tab, {9, 0x0F}, {0, 0x0F}, {0, 0x94}, {0, 0xA5}},
    Letter(PcKey::Q, 'q', 0x10),
    Letter(PcKey::W, 'w', 0x11),
    Letter(PcKey::E, 'e', 0x12),
    Letter(PcKey::R, 'r', 0x13),
    Letter(PcKey::T, 't', 0x14),
    Letter(PcKey::Y, 'y', 0x15),
    Letter(PcKey::U, 'u', 0x16),
    Letter(PcKey::I, 'i', 0x17),
    Letter(PcKey::O, 'o', 0x18),
    Letter(PcKey::P, 'p', 0x19),
    {PcKey::LeftBracket, {'[', 0x1A}, {'{', 0x1A}, {27, 0x1A}, {0, 0x1A}},
    {PcKey::RightBracket, {']', 0x1B}, {'}', 0x1B}, {29, 0x1B}, {0, 0x1B}},
    {PcKey::Enter, {13, 0x1C}, {13, 0x1C}, {10, 0x1C}, {0, 0x1C}},
    Letter(PcKey::A, 'a', 0x1E),
    Letter(PcKey::S, 's', 0x1F),
    Letter(PcKey::D, 'd', 0x20),
    Letter(PcKey::F, 'f', 0x21),
    Letter(PcKey::G, 'g', 0x22),
    Letter(PcKey::H, 'h', 0x23),
    Letter(PcKey::J, 'j', 0x24),
    Letter(PcKey::K, 'k', 0x25),
    Letter(PcKey::L, 'l', 0x26),
    {PcKey::Semicolon, {';', 0x27}, {':', 0x27}, None, {0, 0x27}},
    {PcKey::Apostrophe, {'\'', 0x28}, {'"', 0x28}, None, {0, 0x28}},
    {PcKey::Grave, {'`', 0x29}, {'~', 0x29}, None, {0, 0x29}},
    {PcKey::Backslash, {'\\', 0x2B}, {'|', 0x2B}, {28, 0x2B}, {0, 0x2B}},
    Letter(PcKey::Z, 'z', 0x2C),
    Letter(PcKey::X, 'x', 0x2D),
    Letter(PcKey::C, 'c', 0x2E),
    Letter(PcKey::V, 'v', 0x2F),
    Letter(PcKey::B, 'b', 0x30),
    Letter(PcKey::N, 'n', 0x31),
    Letter(PcKey::M, 'm', 0x32),
    {PcKey::Comma, {',', 0x33}, {'<', 0x33}, None, {0, 0x33}},
    {PcKey::Period, {'.', 0x34}, {'>', 0x34}, None, {0, 0x34}},
    {PcKey::Slash, {'/', 0x35}, {'?', 0x35}, None, {0, 0x35}},
    {PcKey::Space, {' ', 0x39}, {' ', 0x39}, {' ', 0x39}, {' ', 0x39}},
    Function(PcKey::F1, 1),
    Function(PcKey::F2, 2),
    Function(PcKey::F3, 3),
    Function(PcKey::F4, 4),
    Function(PcKey::F5, 5),
    Function(PcKey::F6, 6),
    Function(PcKey::F7, 7),
    Function(PcKey::F8, 8),
    Function(PcKey::F9, 9),
    Function(PcKey::F10, 10),
    Navigation(PcKey::Home, 0x47, 0x77, 0x97),
    Navigation(PcKey::Up, 0x48, 0x8D, 0x98),
    Navigation(PcKey::PgUp, 0x49, 0x84, 0x99),
    Navigation(PcKey::Left, 0x4B, 0x73, 0x9B),
    Navigation(PcKey::Right, 0x4D, 0x74, 0x9D),
    Navigation(PcKey::End, 0x4F, 0x75, 0x9F),
    Navigation(PcKey::Down, 0x50, 0x91, 0xA0),
    Navigation(PcKey::PgDn, 0x51, 0x76, 0xA1),
    Navigation(PcKey::Insert, 0x52, 0x92, 0xA2),
    Navigation(PcKey::Delete, 0x53, 0x93, 0xA3),
    Keypad(PcKey::Kp0, '0', 0x52, 0x92),
    Keypad(PcKey::Kp1, '1', 0x4F, 0x75),
    Keypad(PcKey::Kp2, '2', 0x50, 0x91),
    Keypad(PcKey::Kp3, '3', 0x51, 0x76),
    Keypad(PcKey::Kp4, '4', 0x4B, 0x73),
    {PcKey::Kp5, None, {'5', 0x4C}, {0, 0x8F}, None},
    Keypad(PcKey::Kp6, '6', 0x4D, 0x74),
    Keypad(PcKey::Kp7, '7', 0x47, 0x77),
    Keypad(PcKey::Kp8, '8', 0x48, 0x8D),
    Keypad(PcKey::Kp9, '9', 0x49, 0x84),
    Keypad(PcKey::KpPeriod, '.', 0x53, 0x93),
    {PcKey::KpDivide, {'/', 0x35}, {'/', 0x35}, {0, 0x95}, {0, 0xA4}},
    {PcKey::KpMultiply, {'*', 0x37}, {'*', 0x37}, {0, 0x96}, {0, 0x37}},
    {PcKey::KpMinus, {'-', 0x4A}, {'-', 0x4A}, {0, 0x8E}, {0, 0x4A}},
    {PcKey::KpPlus, {'+', 0x4E}, {'+', 0x4E}, {0, 0x90}, {0, 0x4E}},
    {PcKey::KpEnter, {13, 0x1C}, {13, 0x1C}, {10, 0x1C}, {0, 0xA6}},
    {PcKey::Hangul,
     {0, kHangulKeyScan},
     {0, kHangulKeyScan},
     {0, kHangulKeyScan},
     {0, kHangulKeyScan}},
}};

// The table is indexed by the enum: every row must sit at its own key's place.
constexpr bool RowsInOrder() {
  // A forgotten row is caught too: the array's tail is then zero-filled, and a zero key reads as
  // Esc, which fits index 0 only.
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    if (static_cast<std::size_t>(kKeys[i].key) != i) return false;
  return true;
}
// TypeKey indexes the table without comparing keys, and KeyForChar stops at the first row past
// Space; both rely on this order.
static_assert(RowsInOrder(), "key table out of order");

struct NamedKey {
  std::string_view name;
  PcKey key;
};
// Keys that type a printable character are mostly absent, since KeyForChar finds those; Space has
// a name as well.
constexpr NamedKey kNames[] = {
    {"Enter", PcKey::Enter},  {"Esc", PcKey::Esc},       {"Tab", PcKey::Tab},
    {"BS", PcKey::Backspace}, {"Space", PcKey::Space},   {"Up", PcKey::Up},
    {"Down", PcKey::Down},    {"Left", PcKey::Left},     {"Right", PcKey::Right},
    {"Home", PcKey::Home},    {"End", PcKey::End},       {"PgUp", PcKey::PgUp},
    {"PgDn", PcKey::PgDn},    {"Ins", PcKey::Insert},    {"Del", PcKey::Delete},
    {"F1", PcKey::F1},        {"F2", PcKey::F2},         {"F3", PcKey::F3},
    {"F4", PcKey::F4},        {"F5", PcKey::F5},         {"F6", PcKey::F6},
    {"F7", PcKey::F7},        {"F8", PcKey::F8},         {"F9", PcKey::F9},
    {"F10", PcKey::F10},      {"Hangul", PcKey::Hangul},
};

// A range test on enum order: Kp0 to Kp9 and the point must stay adjacent. The operator keys and
// KpEnter come after it and are left out, as Num Lock does not affect them.
bool IsKeypadDigit(PcKey key) {
  return key >= PcKey::Kp0 && key <= PcKey::KpPeriod;
}

bool IsLetter(std::uint8_t ascii) {
  return (ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z');
}

}  // namespace

// Alt wins over Ctrl and Ctrl over Shift when choosing the stroke, yet the flags record every
// modifier given: Ctrl+Alt+A yields 0, 0x1E with both flags set.
std::optional<BiosKey> TypeKey(PcKey key, Modifiers modifiers) {
  const auto index = static_cast<std::size_t>(key);
  // Count, or a number cast to the enum from beyond it, has no row.
  if (index >= kKeys.size()) return std::nullopt;
  const KeyRow& row = kKeys[index];
  const Stroke stroke = modifiers.alt     ? row.alt
                        : modifiers.ctrl  ? row.ctrl
                        : modifiers.shift ? row.shift
                                          : row.plain;
  // Testing ASCII alone would lose keys such as F1, which is 0, 0x3B.
  if (stroke.ascii == 0 && stroke.scan == 0) return std::nullopt;
  BiosKey bios;
  bios.ascii = stroke.ascii;
  bios.scan = stroke.scan;
  // Modifiers do not tell the two Shift keys apart, so Shift is reported as the left one; PressKey
  // replaces this with the real keys.
  if (modifiers.shift) bios.shift_flags |= kLeftShiftFlag;
  if (modifiers.ctrl) bios.shift_flags |= kCtrlFlag;
  if (modifiers.alt) bios.shift_flags |= kAltFlag;
  return bios;
}

std::optional<BiosKey> PressKey(PcKey key, KeyState state) {
  // Either Shift key counts. With Num Lock on, Kp7 alone becomes shifted and types '7'; with Shift
  // held it becomes plain and gives 0, 0x47, the Home stroke.
  Modifiers modifiers{state.left_shift || state.right_shift, state.ctrl, state.alt};
  // Num Lock turns the keypad into digits, and Shift back into the arrows.
  if (IsKeypadDigit(key) && state.num_lock && !modifiers.ctrl && !modifiers.alt)
    modifiers.shift = !modifiers.shift;
  auto bios = TypeKey(key, modifiers);
  if (!bios) return std::nullopt;
  // Flipping bit 0x20 swaps case after Shift has been applied, so Caps Lock with Shift types
  // lowercase: 'A' (0x41) becomes 'a' (0x61). Digits and punctuation stay as they are.
  if (state.caps_lock && !modifiers.ctrl && !modifiers.alt && IsLetter(bios->ascii))
    bios->ascii ^= 0x20;
  // The flags tell the physical keys, whatever Num Lock made of the stroke.
  bios->shift_flags = 0;
  // The flags are rebuilt from nothing because TypeKey saw the adjusted Shift: for Kp7 under Num
  // Lock it set the left Shift flag with no Shift key held.
  if (state.left_shift) bios->shift_flags |= kLeftShiftFlag;
  if (state.right_shift) bios->shift_flags |= kRightShiftFlag;
  if (state.ctrl) bios->shift_flags |= kCtrlFlag;
  if (state.alt) bios->shift_flags |= kAltFlag;
  return bios;
}

// Searches rows in key order and returns the first match: '*' gives Digit8 with Shift, 'a' gives A
// without it.
std::optional<TypedChar> KeyForChar(char c) {
  const auto ascii = static_cast<std::uint8_t>(c);
  // Control codes are refused even where a key types them, such as 13 for Enter; scripts reach
  // those keys by name. Bytes from 0x80 up are refused too.
  if (ascii < 0x20 || ascii >= 0x7F) return std::nullopt;
  // The typewriter keys only: the keypad repeats some characters.
  for (const KeyRow& row : kKeys) {
    if (row.key > PcKey::Space) break;
    // Plain is tried before Shift so that Space, which types the same in both, comes back without
    // Shift.
    if (row.plain.ascii == ascii) return TypedChar{row.key, false};
    if (row.shift.ascii == ascii) return TypedChar{row.key, true};
  }
  return std::nullopt;
}

// The match is exact, including case: "Esc" is found, while "esc" and an empty name give nullopt.
std::optional<PcKey> KeyForName(std::string_view name) {
  for (const NamedKey& named : kNames)
    if (named.name == name) return named.key;
  return std::nullopt;
}

}  // namespace platform
