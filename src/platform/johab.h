// Johab, the program's text code: a byte below 128 is ASCII; a byte with the
// high bit set starts a two-byte code, bit 15 set and then three 5-bit
// fields: initial (bits 14-10), medial (9-5), final (4-0).
//
// Program texts are written in UTF-8 in the source and turned into Johab at
// compile time by the literal "모다온"_jb (a NUL-terminated const char*).
// Run-time conversion between Johab and UTF-8 covers ASCII, the 11,172 modern
// syllables and the 51 compatibility jamo through the tables below, and the
// fixed code tables (platform/code_tables.h) for everything else (symbols,
// Hanja). A lone initial or medial is its compatibility jamo. The syllables
// the input automata store with a fill part that Unicode has no one
// character for (a final after a fill initial or a fill medial, as in the
// fill-ㅡ-ㄹ of 2-beolsik's "m f", and a lone final whose compatibility jamo
// would read back as an initial) are written as conjoining jamo: the
// initial or HANGUL CHOSEONG FILLER U+115F, the medial or HANGUL JUNGSEONG
// FILLER U+1160, then the final, and read back to the same code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::johab {

// A byte that starts a two-byte Johab code (the high bit set). Its second
// byte may look like a backslash or a letter: it is never taken for a separator nor
// case-folded.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte & 0x80) != 0;
}
// The same for a byte of a text held in chars.
constexpr bool IsLeadByte(char byte) {
  return IsLeadByte(static_cast<unsigned char>(byte));
}

// Fill codes: a part of a syllable code that holds no jamo.
inline constexpr std::uint8_t kInitialFill = 1;
inline constexpr std::uint8_t kMedialFill = 2;
inline constexpr std::uint8_t kFinalFill = 1;

// Unicode order (ㄱ ㄲ ㄴ ...) -> 5-bit Johab code.
inline constexpr std::array<std::uint8_t, 19> kInitialCodes = {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr std::array<std::uint8_t, 21> kMedialCodes = {
    3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
// Index 0 is "no final".
inline constexpr std::array<std::uint8_t, 28> kFinalCodes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                             11, 12, 13, 14, 15, 16, 17, 19, 20, 21,
                                                             22, 23, 24, 25, 26, 27, 28, 29};

// Compatibility jamo U+3131..U+3163 -> Johab code.
inline constexpr std::uint16_t Pack(int initial, int medial, int final) {
  return static_cast<std::uint16_t>(0x8000 | (initial << 10) | (medial << 5) | final);
}
inline constexpr std::array<std::uint16_t, 51> kCompatibilityJamo = {
    Pack(2, 2, 1), Pack(3, 2, 1), Pack(1, 2, 4), Pack(4, 2, 1), Pack(1, 2, 6), Pack(1, 2, 7),
    Pack(5, 2, 1), Pack(6, 2, 1), Pack(7, 2, 1), Pack(1, 2, 10), Pack(1, 2, 11), Pack(1, 2, 12),
    Pack(1, 2, 13), Pack(1, 2, 14), Pack(1, 2, 15), Pack(1, 2, 16), Pack(8, 2, 1), Pack(9, 2, 1),
    Pack(10, 2, 1), Pack(1, 2, 20), Pack(11, 2, 1), Pack(12, 2, 1), Pack(13, 2, 1), Pack(14, 2, 1),
    Pack(15, 2, 1), Pack(16, 2, 1), Pack(17, 2, 1), Pack(18, 2, 1), Pack(19, 2, 1), Pack(20, 2, 1),
    // vowels ㅏ .. ㅣ
    Pack(1, 3, 1), Pack(1, 4, 1), Pack(1, 5, 1), Pack(1, 6, 1), Pack(1, 7, 1), Pack(1, 10, 1),
    Pack(1, 11, 1), Pack(1, 12, 1), Pack(1, 13, 1), Pack(1, 14, 1), Pack(1, 15, 1), Pack(1, 18, 1),
    Pack(1, 19, 1), Pack(1, 20, 1), Pack(1, 21, 1), Pack(1, 22, 1), Pack(1, 23, 1), Pack(1, 26, 1),
    Pack(1, 27, 1), Pack(1, 28, 1), Pack(1, 29, 1)};

// Final index (Unicode order, 0 = none) -> its compatibility jamo.
inline constexpr std::array<char32_t, 28> kFinalJamo = {
    0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A,
    0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145,
    0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

template <std::size_t N>
constexpr int IndexOf(const std::array<std::uint8_t, N>& table, int code) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == code) return static_cast<int>(i);
  return -1;
}

// A Unicode code point -> Johab code (0..127 for ASCII), or nullopt when it
// is neither ASCII, a modern syllable nor a compatibility jamo.
constexpr std::optional<std::uint16_t> EncodeCodePoint(char32_t c) {
  if (c < 0x80) return static_cast<std::uint16_t>(c);
  if (c >= 0xAC00 && c <= 0xD7A3) {
    const int s = static_cast<int>(c - 0xAC00);
    return Pack(kInitialCodes[s / 588], kMedialCodes[(s % 588) / 28], kFinalCodes[s % 28]);
  }
  if (c >= 0x3131 && c <= 0x3163) return kCompatibilityJamo[c - 0x3131];
  return std::nullopt;
}

// A Johab code -> Unicode code point, or nullopt for codes outside the
// syllables and compatibility jamo.
constexpr std::optional<char32_t> DecodeCode(std::uint16_t code) {
  if (code < 0x80) return static_cast<char32_t>(code);
  if ((code & 0x8000) == 0) return std::nullopt;
  const int i = (code >> 10) & 31, m = (code >> 5) & 31, f = code & 31;
  const int ii = IndexOf(kInitialCodes, i), mi = IndexOf(kMedialCodes, m),
            fi = IndexOf(kFinalCodes, f);
  if (ii >= 0 && mi >= 0 && fi >= 0) return static_cast<char32_t>(0xAC00 + ii * 588 + mi * 28 + fi);
  for (std::size_t k = 0; k < kCompatibilityJamo.size(); ++k)
    if (kCompatibilityJamo[k] == code) return static_cast<char32_t>(0x3131 + k);
  return std::nullopt;
}

// The compatibility jamo of a lone final (fill initial and medial) that
// DecodeCode has none for, being a consonant an initial can be too: ToUtf8
// writes such a final as conjoining jamo, which read back to it, and host
// file names, which have always named it by this jamo, keep it.
constexpr std::optional<char32_t> LoneFinalJamo(std::uint16_t code) {
  const int fi = IndexOf(kFinalCodes, code & 31);
  if ((code >> 10) != (0x20 | kInitialFill) || ((code >> 5) & 31) != kMedialFill || fi <= 0 ||
      DecodeCode(code))
    return std::nullopt;
  return kFinalJamo[static_cast<std::size_t>(fi)];
}

// Decodes one UTF-8 sequence at s[pos], advancing pos; nullopt on a bad one
// (pos then stays).
constexpr std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + extra >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[pos + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  pos += extra + 1;
  return c;
}

// ---- compile-time literal ------------------------------------------------

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
consteval std::array<char, N> EncodeLiteral(const char (&utf8)[N]) {
  std::array<char, N> out{};
  const std::string_view s(utf8, N - 1);
  std::size_t pos = 0, n = 0;
  while (pos < s.size()) {
    const auto c = NextUtf8(s, pos);
    if (!c) throw "bad UTF-8 in a Johab literal";
    const auto code = EncodeCodePoint(*c);
    if (!code) throw "character with no Johab form in a Johab literal";
    if (*code < 0x80) {
      out[n++] = static_cast<char>(*code);
    } else {
      out[n++] = static_cast<char>(*code >> 8);
      out[n++] = static_cast<char>(*code & 0xFF);
    }
  }
  out[n] = '\0';
  return out;
}

template <Utf8Literal S>
struct JohabStorage {
  static constexpr std::array<char, sizeof(S.bytes)> value = EncodeLiteral(S.bytes);
};

// ---- run-time conversion -------------------------------------------------

// Johab -> UTF-8. Codes with no character become U+FFFD; a lone lead byte at
// the end is dropped (FirstCodeWithoutCharacter finds both beforehand).
std::string ToUtf8(std::string_view johab);
// The byte offset of the first two-byte code of `johab` that has no Unicode
// form (or of a lone lead byte at its end), nullopt when ToUtf8 writes the
// whole text as it is.
std::optional<std::size_t> FirstCodeWithoutCharacter(std::string_view johab);
// The same, appended to `out` (for long runs of text without a copy each).
void AppendAsUtf8(std::string& out, std::string_view johab);
// Appends code point c as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// UTF-8 -> Johab (the won sign U+20A9 as the full-width won sign, whose
// Johab form reads back as U+FFE6; a run of conjoining jamo with a filler or
// a final as the one syllable code ToUtf8 writes it from); nullopt when some character has no Johab form or the
// UTF-8 is malformed.
std::optional<std::string> FromUtf8(std::string_view utf8);

}  // namespace platform::johab

// "모다온"_jb: the Johab bytes of a UTF-8 literal, NUL-terminated.
template <platform::johab::Utf8Literal S>
consteval const char* operator""_jb() {
  return platform::johab::JohabStorage<S>::value.data();
}
