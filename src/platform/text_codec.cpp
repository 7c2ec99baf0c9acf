#include "platform/text_codec.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/johab.h"

namespace platform::text_codec {

namespace {

constexpr std::size_t kCodes = 0x10000;

// Two-byte codes both ways between CP949, Johab and Unicode (basic plane);
// 0 = no such character.
struct Tables {
  std::vector<std::uint16_t> cp949_to_johab = std::vector<std::uint16_t>(kCodes);
  std::vector<std::uint16_t> johab_to_cp949 = std::vector<std::uint16_t>(kCodes);
  std::vector<std::uint16_t> johab_to_unicode = std::vector<std::uint16_t>(kCodes);
  std::vector<std::uint16_t> unicode_to_johab = std::vector<std::uint16_t>(kCodes);
};

// One two-byte CP949 code through an open converter → the code it gives
// in the target (two bytes, big-endian order as they stand), or 0.
std::uint16_t ConvertPair(iconv_t cd, std::uint8_t lead, std::uint8_t trail) {
  std::array<char, 2> in = {static_cast<char>(lead), static_cast<char>(trail)};
  std::array<char, 8> out{};
  char* src = in.data();
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  if (r == static_cast<std::size_t>(-1) || src_left != 0 || out.size() - dst_left != 2) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(out[0]) << 8 |
                                    static_cast<std::uint8_t>(out[1]));
}

Tables BuildTables() {
  Tables t;
  const iconv_t to_johab = iconv_open("JOHAB", "CP949");
  const iconv_t to_unicode = iconv_open("UTF-16BE", "CP949");
  const auto failed = reinterpret_cast<iconv_t>(-1);
  if (to_johab != failed && to_unicode != failed) {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x41; trail <= 0xFE; ++trail) {
        const auto l = static_cast<std::uint8_t>(lead), r = static_cast<std::uint8_t>(trail);
        const std::uint16_t johab = ConvertPair(to_johab, l, r);
        const std::uint16_t unicode = ConvertPair(to_unicode, l, r);
        if (johab < 0x8000 || unicode < 0x80) continue;
        const auto cp949 = static_cast<std::uint16_t>(lead << 8 | trail);
        t.cp949_to_johab[cp949] = johab;
        t.johab_to_cp949[johab] = cp949;
        t.johab_to_unicode[johab] = unicode;
        t.unicode_to_johab[unicode] = johab;
      }
    }
  }
  if (to_johab != failed) iconv_close(to_johab);
  if (to_unicode != failed) iconv_close(to_unicode);
  return t;
}

const Tables& TheTables() {
  static const Tables tables = BuildTables();
  return tables;
}

void PutCode(char*& out, std::uint16_t code) {
  *out++ = static_cast<char>(code >> 8);
  *out++ = static_cast<char>(code & 0xFF);
}

// The Johab code of the character at text[i] and its length in bytes, or
// {0, 1} when no valid character starts there. text[i] is not ASCII.
struct Character {
  std::uint16_t johab = 0;
  std::size_t length = 1;
};

Character NextCharacter(const Tables& t, TextEncoding encoding, std::string_view text,
                        std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  switch (encoding) {
    case TextEncoding::kJohab:
    case TextEncoding::kCp949: {
      if (i + 1 >= text.size()) return {};
      const auto code =
          static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(text[i + 1]));
      const std::uint16_t johab =
          encoding == TextEncoding::kCp949 ? t.cp949_to_johab[code]
                                           : (t.johab_to_unicode[code] != 0 ? code : 0);
      return johab != 0 ? Character{johab, 2} : Character{};
    }
    case TextEncoding::kUtf8: {
      std::size_t pos = i;
      const std::optional<char32_t> c = johab::NextUtf8(text, pos);
      if (!c) return {};
      const std::uint16_t johab = *c < kCodes ? t.unicode_to_johab[*c] : 0;
      // A character with no Johab form still counts as one character.
      return {johab, pos - i};
    }
    case TextEncoding::kAscii:
      return {};
  }
  return {};
}

// The length of the run of ASCII bytes at the start of `text`, eight bytes
// at a time: most table text is ASCII.
std::size_t AsciiRun(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (i < text.size() && static_cast<std::uint8_t>(text[i]) < 0x80) ++i;
  return i;
}

// Walks `text`: ASCII runs and each character's Johab code go to `out`
// (when not null), each invalid start to '?'. → whether all was valid.
bool Walk(TextEncoding encoding, std::string_view text, char* out, std::size_t& written) {
  const Tables* t = nullptr;
  char* const start = out;
  bool valid = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t run = AsciiRun(text.substr(i));
    if (out != nullptr) {
      std::memcpy(out, text.data() + i, run);
      out += run;
    }
    i += run;
    if (i == text.size()) break;
    if (t == nullptr) t = &TheTables();
    const Character ch = NextCharacter(*t, encoding, text, i);
    i += ch.length;
    if (ch.johab == 0) {
      valid = false;
      if (out == nullptr) break;
      *out++ = '?';
    } else if (out != nullptr) {
      PutCode(out, ch.johab);
    }
  }
  written = out == nullptr ? 0 : static_cast<std::size_t>(out - start);
  return valid;
}

void AppendUtf8(std::string& out, std::uint16_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

bool IsValid(TextEncoding encoding, std::string_view text) {
  std::size_t written = 0;
  return Walk(encoding, text, nullptr, written);
}

std::size_t ToJohab(TextEncoding encoding, std::string_view text, char* out) {
  std::size_t written = 0;
  Walk(encoding, text, out, written);
  return written;
}

std::string ToJohab(TextEncoding encoding, std::string_view text) {
  std::string out(text.size(), '\0');
  out.resize(ToJohab(encoding, text, out.data()));
  return out;
}

std::optional<std::string> FromJohab(TextEncoding encoding, std::string_view johab) {
  std::string out;
  out.reserve(johab.size() + johab.size() / 2);
  const Tables* t = nullptr;
  for (std::size_t i = 0; i < johab.size(); ++i) {
    const char c = johab[i];
    if (static_cast<std::uint8_t>(c) < 0x80) {
      out += c;
      continue;
    }
    if (encoding == TextEncoding::kAscii || i + 1 >= johab.size()) return std::nullopt;
    if (t == nullptr) t = &TheTables();
    const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(c) << 8 |
                                                 static_cast<std::uint8_t>(johab[i + 1]));
    ++i;
    const std::uint16_t unicode = t->johab_to_unicode[code];
    if (unicode == 0) return std::nullopt;
    switch (encoding) {
      case TextEncoding::kJohab:
        out += c;
        out += johab[i];
        break;
      case TextEncoding::kCp949: {
        const std::uint16_t cp949 = t->johab_to_cp949[code];
        out += static_cast<char>(cp949 >> 8);
        out += static_cast<char>(cp949 & 0xFF);
        break;
      }
      case TextEncoding::kUtf8:
        AppendUtf8(out, unicode);
        break;
      case TextEncoding::kAscii:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace platform::text_codec
