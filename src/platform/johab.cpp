#include "platform/johab.h"

#include "platform/code_tables.h"

namespace platform::johab {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// The Unicode code point of a two-byte Johab code outside the syllables and
// jamo (a symbol, a Hanja), from the code tables.
std::optional<char32_t> TableCharacter(std::uint16_t code) {
  const std::uint16_t c = code_tables::TheLookups().johab_to_unicode[code];
  if (c == 0) return std::nullopt;
  return c;
}

// The two-byte Johab code of a character outside ASCII, the
// syllables and jamo, from the code tables.
std::optional<std::uint16_t> TableCode(char32_t c) {
  if (c >= 0x10000) return std::nullopt;
  // The won sign's one-byte form (5C) reads back as the backslash: it is
  // kept as the full-width won sign of KS X 1001 instead.
  if (c == 0x20A9) c = 0xFFE6;
  if (const std::uint16_t code = code_tables::TheLookups().unicode_to_johab[c]; code != 0)
    return code;
  return std::nullopt;
}

}  // namespace

std::string ToUtf8(std::string_view johab) {
  std::string out;
  AppendAsUtf8(out, johab);
  return out;
}

void AppendAsUtf8(std::string& out, std::string_view johab) {
  for (std::size_t i = 0; i < johab.size(); ++i) {
    const auto b = static_cast<unsigned char>(johab[i]);
    if (b < 0x80) {
      // A run of ASCII is the same in both.
      std::size_t end = i + 1;
      while (end < johab.size() && static_cast<unsigned char>(johab[end]) < 0x80) ++end;
      out.append(johab.data() + i, end - i);
      i = end - 1;
      continue;
    }
    if (i + 1 >= johab.size()) break;
    const auto code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(johab[i + 1]));
    ++i;
    if (const auto c = DecodeCode(code)) {
      AppendUtf8(out, *c);
    } else if (const auto other = TableCharacter(code)) {
      AppendUtf8(out, *other);
    } else {
      AppendUtf8(out, 0xFFFD);
    }
  }
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto c = NextUtf8(utf8, pos);
    if (!c) return std::nullopt;
    std::optional<std::uint16_t> code = EncodeCodePoint(*c);
    if (!code) code = TableCode(*c);
    if (!code) return std::nullopt;
    if (*code < 0x100) {
      out += static_cast<char>(*code);
    } else {
      out += static_cast<char>(*code >> 8);
      out += static_cast<char>(*code & 0xFF);
    }
  }
  return out;
}

}  // namespace platform::johab
