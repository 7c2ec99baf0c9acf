/*
 * Converts text between Johab and the other encodings by table lookups. IsValid and both ToJohab
 * forms share Walk, which copies ASCII runs whole and asks NextCharacter for everything else.
 * FromJohab goes the other way, one two-byte code at a time, through an Output that counts what
 * does not fit. Both directions fetch the tables at the first non-ASCII byte, so plain ASCII text
 * never needs them.
 */
#include "platform/text_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/code_tables.h"
#include "platform/johab.h"

namespace platform::text_codec {

namespace {

using Tables = code_tables::Lookups;

// High byte first: 0x8861 goes out as 0x88, 0x61. The caller's pointer moves on by two.
void PutCode(char*& out, std::uint16_t code) {
  *out++ = static_cast<char>(code >> 8);
  *out++ = static_cast<char>(code & 0xFF);
}

// The Johab code of the character at text[i] and its length in bytes, or
// {0, 1} when no valid character starts there. text[i] is not ASCII.
struct Character {
  // 0 marks failure; the default length of 1 lets the walk resume at the very next byte.
  std::uint16_t johab = 0;
  std::size_t length = 1;
};

Character NextCharacter(const Tables& t, TextEncoding encoding, std::string_view text,
                        std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  switch (encoding) {
    case TextEncoding::kJohab:
    case TextEncoding::kCp949: {
      // A lead byte at the very end has no second byte to read.
      if (i + 1 >= text.size()) return {};
      const auto code =
          static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(text[i + 1]));
      // A CP949 code is looked up, with 0 for none; a Johab code stands for itself, provided the
      // table knows a Unicode value for it.
      const std::uint16_t johab = encoding == TextEncoding::kCp949
                                      ? t.cp949_to_johab[code]
                                      : (t.johab_to_unicode[code] != 0 ? code : 0);
      return johab != 0 ? Character{johab, 2} : Character{};
    }
    case TextEncoding::kUtf8: {
      std::size_t pos = i;
      // NextUtf8 moves pos past the character, so pos - i below is its length.
      const std::optional<char32_t> c = johab::NextUtf8(text, pos);
      if (!c) return {};
      // Code points past the end of the table must not index it; they count as having no Johab
      // form.
      const std::uint16_t johab = *c < t.unicode_to_johab.size() ? t.unicode_to_johab[*c] : 0;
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
    // A set top bit in any of the eight bytes stops the word loop, whatever the machine's byte
    // order. The byte loop then finds the exact end: with 11 ASCII bytes before a Hangul one, the
    // words stop at 8 and the bytes go on to 11.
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
    if (t == nullptr) t = &code_tables::TheLookups();
    const Character ch = NextCharacter(*t, encoding, text, i);
    i += ch.length;
    // Without output the first failure settles the answer. With output the walk goes on, and a
    // three-byte UTF-8 character that has no Johab form becomes a single '?'.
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

// Collects output bytes into a fixed room, counting those beyond it.
class Output {
 public:
  Output(char* out, std::size_t room) : out_(out), room_(room) {}
  void Put(char c) {
    if (n_ < room_) out_[n_] = c;
    ++n_;
  }
  void Put(std::string_view bytes) {
    // The test must come first: once n_ has passed room_, the unsigned room_ - n_ would wrap to a
    // huge length.
    if (n_ < room_) std::memcpy(out_ + n_, bytes.data(), std::min(bytes.size(), room_ - n_));
    n_ += bytes.size();
  }
  // Two or three bytes, with no one-byte case, so c must be 0x80 or more. 0xAC00 gives EA B0 80.
  void PutUtf8(std::uint16_t c) {
    if (c < 0x800) {
      Put(static_cast<char>(0xC0 | (c >> 6)));
    } else {
      Put(static_cast<char>(0xE0 | (c >> 12)));
      Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    }
    Put(static_cast<char>(0x80 | (c & 0x3F)));
  }
  std::size_t size() const { return n_; }

 private:
  char* out_;
  std::size_t room_;
  std::size_t n_ = 0;
};

}  // namespace

bool IsValid(TextEncoding encoding, std::string_view text) {
  std::size_t written = 0;
  return Walk(encoding, text, nullptr, written);
}

// `out` must not be null: Walk would then only check the text and report 0 bytes.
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

// On nullopt, `out` may already hold the part converted before the failure.
std::optional<std::size_t> FromJohab(TextEncoding encoding, std::string_view johab, char* out,
                                     std::size_t room) {
  Output o(out, room);
  const Tables* t = nullptr;
  for (std::size_t i = 0; i < johab.size(); ++i) {
    const char c = johab[i];
    if (static_cast<std::uint8_t>(c) < 0x80) {
      const std::size_t run = AsciiRun(johab.substr(i));
      o.Put(johab.substr(i, run));
      // The loop's own ++i adds the last step: a run of 5 from 0 sets i to 4, then 5.
      i += run - 1;
      continue;
    }
    if (encoding == TextEncoding::kAscii || i + 1 >= johab.size()) return std::nullopt;
    if (t == nullptr) t = &code_tables::TheLookups();
    const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(c) << 8 |
                                                 static_cast<std::uint8_t>(johab[i + 1]));
    // From here i is at the second byte, which the Johab case copies as johab[i].
    ++i;
    const std::uint16_t unicode = t->johab_to_unicode[code];
    // Checked for every target, so even Johab to Johab refuses unknown codes.
    if (unicode == 0) return std::nullopt;
    switch (encoding) {
      case TextEncoding::kJohab:
        o.Put(c);
        o.Put(johab[i]);
        break;
      case TextEncoding::kCp949: {
        const std::uint16_t cp949 = t->johab_to_cp949[code];
        if (cp949 == 0) return std::nullopt;
        o.Put(static_cast<char>(cp949 >> 8));
        o.Put(static_cast<char>(cp949 & 0xFF));
        break;
      }
      case TextEncoding::kUtf8:
        o.PutUtf8(unicode);
        break;
      case TextEncoding::kAscii:
        return std::nullopt;
    }
  }
  return o.size();
}

std::optional<std::string> FromJohab(TextEncoding encoding, std::string_view johab) {
  // A two-byte Johab character takes at most three bytes in any encoding.
  std::string out(johab.size() + johab.size() / 2, '\0');
  // The count cannot exceed the room, so the resize below only shrinks: 3 bytes, one ASCII and one
  // Hangul, get room for 4 and take at most 1 + 3.
  const std::optional<std::size_t> n = FromJohab(encoding, johab, out.data(), out.size());
  if (!n) return std::nullopt;
  out.resize(*n);
  return out;
}

}  // namespace platform::text_codec
