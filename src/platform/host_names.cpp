#include "platform/host_names.h"

#include "platform/johab.h"

namespace platform::dos {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// What Johab to UTF-8 gives for a code that stands for no character.
constexpr std::string_view kNoCharacter = "\xEF\xBF\xBD";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += '%';
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
}

// The bytes a %XX escape stands for: those of characters with no Johab form
// of their own (80 and above), the backslash, which would be a separator,
// and the percent sign, so that a name's own "%XX" is never read as one.
bool IsEscapedByte(int byte) {
  return byte >= 0x80 || byte == '\\' || byte == '%';
}

// The byte of a %XX escape at `pos`, or -1 when there is none.
int EscapeAt(std::string_view text, std::size_t pos) {
  if (pos + 2 >= text.size() || text[pos] != '%') return -1;
  const int high = HexValue(text[pos + 1]), low = HexValue(text[pos + 2]);
  if (high < 0 || low < 0 || !IsEscapedByte(high * 16 + low)) return -1;
  return high * 16 + low;
}

char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Splits a name at its last dot; "." and ".." have no extension.
void SplitName(std::string_view name, std::string_view& base, std::string_view& ext) {
  const auto dot = name.rfind('.');
  if (name == "." || name == ".." || dot == std::string_view::npos) {
    base = name;
    ext = {};
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

bool MatchPart(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  bool second_byte = false;  // part[i] is the second byte of a two-byte code
  for (const char p : pattern) {
    if (p == '*') return true;
    if (i >= part.size()) {
      if (p == '?') continue;
      return false;
    }
    const char c = part[i++];
    if (p != '?' && (second_byte ? c != p : FoldAscii(c) != FoldAscii(p))) return false;
    second_byte = !second_byte && johab::IsLeadByte(static_cast<unsigned char>(c));
  }
  return i == part.size();
}

}  // namespace

std::string HostNameToDos(std::string_view host_name) {
  std::string out;
  std::size_t pos = 0;
  while (pos < host_name.size()) {
    const std::size_t start = pos;
    const auto c = johab::NextUtf8(host_name, pos);
    if (!c) {
      AppendEscaped(out, host_name.substr(start, 1));
      pos = start + 1;
      continue;
    }
    const std::string_view utf8 = host_name.substr(start, pos - start);
    if (*c == '%') {
      // Only where it would read as an escape: "100%" stays as it is.
      if (EscapeAt(host_name, start) >= 0)
        AppendEscaped(out, utf8);
      else
        out += '%';
      continue;
    }
    // A character is shown in Johab only when that Johab stands for it alone
    // (the won sign is Johab 5C, which reads back as the backslash).
    const auto johab = johab::FromUtf8(utf8);
    if (johab && !johab->empty() && *johab != "\\" && johab::ToUtf8(*johab) == utf8) {
      out += *johab;
    } else {
      AppendEscaped(out, utf8);
    }
  }
  return out;
}

std::string DosNameToHost(std::string_view dos_name) {
  std::string out;
  std::size_t i = 0;
  while (i < dos_name.size()) {
    const auto b = static_cast<unsigned char>(dos_name[i]);
    if (const int escaped = EscapeAt(dos_name, i); escaped >= 0) {
      out += static_cast<char>(escaped);
      i += 3;
    } else if (johab::IsLeadByte(b)) {
      // A code with no character (a vowel and a final without an initial)
      // keeps its own two bytes, so that it names a file of its own and is
      // listed escaped; U+FFFD would make every such code one name.
      const std::string_view code = dos_name.substr(i, 2);
      const std::string utf8 = johab::ToUtf8(code);
      out += utf8 == kNoCharacter ? std::string(code) : utf8;
      i += 2;
    } else {
      out += static_cast<char>(b);
      ++i;
    }
  }
  return out;
}

bool DosNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool second_byte = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (second_byte ? a[i] != b[i] : FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    second_byte = !second_byte && johab::IsLeadByte(static_cast<unsigned char>(a[i]));
  }
  return true;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, base, ext;
  SplitName(pattern, pattern_base, pattern_ext);
  SplitName(name, base, ext);
  return MatchPart(pattern_base, base) && MatchPart(pattern_ext, ext);
}

}  // namespace platform::dos
