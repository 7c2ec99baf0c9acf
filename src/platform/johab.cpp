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

// A syllable code with a final after a fill initial or medial: Unicode has
// no one character for it (DecodeCode and the tables give none), so it is
// the conjoining initial (or U+115F), medial (or U+1160) and final. count
// is 0 for any other code.
struct Conjoining {
  std::array<char32_t, 3> jamo{};
  int count = 0;
};

Conjoining ConjoiningJamo(std::uint16_t code) {
  const int i = (code >> 10) & 31, m = (code >> 5) & 31, f = code & 31;
  const int ii = IndexOf(kInitialCodes, i), mi = IndexOf(kMedialCodes, m),
            fi = IndexOf(kFinalCodes, f);
  if ((code & 0x8000) == 0 || (ii < 0 && i != kInitialFill) || (mi < 0 && m != kMedialFill) ||
      fi <= 0)
    return {};
  return {{ii >= 0 ? 0x1100 + static_cast<char32_t>(ii) : 0x115F,
           mi >= 0 ? 0x1161 + static_cast<char32_t>(mi) : 0x1160,
           0x11A7 + static_cast<char32_t>(fi)},
          3};
}

// Reads, at utf8[pos] (just after `first`, a conjoining initial or the
// initial filler), a conjoining medial (or the medial filler) and an
// optional final, and yields their syllable code, advancing pos; nullopt
// when they are not there or make no jamo at all (the two fillers alone).
std::optional<std::uint16_t> ConjoiningSyllable(char32_t first, std::string_view utf8,
                                                std::size_t& pos) {
  std::size_t at = pos;
  if (at >= utf8.size()) return std::nullopt;
  const std::optional<char32_t> medial = NextUtf8(utf8, at);
  if (!medial || *medial < 0x1160 || *medial > 0x1175) return std::nullopt;
  int final = kFinalFill;
  std::size_t after = at;
  if (at < utf8.size())
    if (const auto c = NextUtf8(utf8, after); c && *c >= 0x11A8 && *c <= 0x11C2) {
      final = kFinalCodes[*c - 0x11A7];
      at = after;
    }
  if (first == 0x115F && *medial == 0x1160 && final == kFinalFill) return std::nullopt;
  pos = at;
  return Pack(first == 0x115F ? kInitialFill : kInitialCodes[first - 0x1100],
              *medial == 0x1160 ? kMedialFill : kMedialCodes[*medial - 0x1161], final);
}

}  // namespace

std::optional<std::size_t> FirstCodeWithoutCharacter(std::string_view johab) {
  for (std::size_t i = 0; i < johab.size(); ++i) {
    if (!IsLeadByte(johab[i])) continue;
    if (i + 1 >= johab.size()) return i;
    const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(johab[i]) << 8 |
                                                 static_cast<unsigned char>(johab[i + 1]));
    if (!DecodeCode(code) && !TableCharacter(code) && ConjoiningJamo(code).count == 0) return i;
    ++i;
  }
  return std::nullopt;
}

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
    } else if (const Conjoining jamo = ConjoiningJamo(code); jamo.count > 0) {
      for (int k = 0; k < jamo.count; ++k) AppendUtf8(out, jamo.jamo[static_cast<std::size_t>(k)]);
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
    if (!code && ((*c >= 0x1100 && *c <= 0x1112) || *c == 0x115F))
      code = ConjoiningSyllable(*c, utf8, pos);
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
