#include "platform/host_names.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/johab.h"

namespace platform::dos {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// What Johab to UTF-8 gives for a code that stands for no character.
constexpr std::string_view kNoCharacter = "\xEF\xBF\xBD";
// The UTF-8 bytes of one character of a Johab code (all are in the basic
// plane); more are conjoining jamo.
constexpr std::size_t kLongestCharacter = 3;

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
      // A code with no one character (a vowel and a final without an
      // initial, which UTF-8 writes as conjoining jamo) keeps its own two
      // bytes, so that it names a file of its own and is listed escaped;
      // U+FFFD would make every such code one name. A lone final is its
      // compatibility jamo, as host names have always had it.
      const std::string_view code = dos_name.substr(i, 2);
      const std::string utf8 = johab::ToUtf8(code);
      const auto lone_final = code.size() == 2
                                  ? johab::LoneFinalJamo(static_cast<std::uint16_t>(
                                        static_cast<unsigned char>(code[0]) << 8 |
                                        static_cast<unsigned char>(code[1])))
                                  : std::nullopt;
      if (lone_final)
        johab::AppendUtf8(out, *lone_final);
      else if (utf8 == kNoCharacter || utf8.size() > kLongestCharacter)
        out += code;
      else
        out += utf8;
      i += 2;
    } else {
      out += static_cast<char>(b);
      ++i;
    }
  }
  return out;
}

bool IsShortDosName(std::string_view name) {
  if (name == "." || name == "..") return true;
  static constexpr std::string_view kRefused = " \"*+,/:;<=>?[]|";
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos && name.find('.', dot + 1) != std::string_view::npos)
    return false;
  const std::size_t base = dot == std::string_view::npos ? name.size() : dot;
  const std::size_t ext = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
  if (base < 1 || base > 8 || ext > 3 || (dot != std::string_view::npos && ext == 0)) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (johab::IsLeadByte(b)) {
      ++i;  // a syllable's second byte is no mark
      continue;
    }
    if (b < 0x20 || kRefused.find(name[i]) != std::string_view::npos) return false;
  }
  return true;
}

namespace {

// The letters (capitals), digits, '_', '-' and Hangul syllables of `part`
// (a DOS form), at most `most` bytes, a syllable kept or dropped whole;
// escaped bytes and other marks are dropped.
std::string ShortPart(std::string_view part, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    const auto b = static_cast<unsigned char>(c);
    if (johab::IsLeadByte(b) && i + 1 < part.size()) {
      if (out.size() + 2 > most) break;
      out.append(part.substr(i, 2));
      ++i;
      continue;
    }
    if (out.size() >= most) break;
    if (c == '%' && EscapeAt(part, i) >= 0) {
      i += 2;
    } else if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || c == '_' || c == '-') {
      out += c;
    } else if (b >= 'a' && b <= 'z') {
      out += static_cast<char>(b - 'a' + 'A');
    }
  }
  return out;
}

// The name with its ASCII letters in capitals, second bytes as they are:
// names equal by DosNamesEqual fold alike.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  bool second_byte = false;
  for (char& c : folded) {
    if (!second_byte) c = FoldAscii(c);
    second_byte = !second_byte && johab::IsLeadByte(static_cast<unsigned char>(c));
  }
  return folded;
}

// The bytes of `text` up to `most`, never half a syllable.
std::size_t ShortPrefix(std::string_view text, std::size_t most) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = johab::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + n > most) break;
    i += n;
  }
  return i;
}

}  // namespace

std::vector<std::string> DosNamesOfDirectory(const std::vector<std::string>& sorted_host_names) {
  std::vector<std::string> names(sorted_host_names.size());
  // The names taken, folded as DosNamesEqual compares them, and for each
  // short base and extension the next number to try: a directory of many
  // long names alike is named in one pass.
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, unsigned> next_number;
  std::vector<std::size_t> long_ones;
  for (std::size_t i = 0; i < sorted_host_names.size(); ++i) {
    names[i] = HostNameToDos(sorted_host_names[i]);
    if (IsShortDosName(names[i]))
      taken.insert(FoldedName(names[i]));
    else
      long_ones.push_back(i);
  }
  for (const std::size_t i : long_ones) {
    const std::string dos = names[i];
    const std::size_t dot = dos.rfind('.');
    const bool has_ext = dot != std::string::npos && dot > 0;
    const std::string_view form = dos;
    std::string base = ShortPart(has_ext ? form.substr(0, dot) : form, 6);
    const std::string ext = has_ext ? ShortPart(form.substr(dot + 1), 3) : std::string();
    if (base.empty()) base = "_";
    unsigned& n = next_number.try_emplace(base + "." + ext, 1).first->second;
    std::string name;
    for (;; ++n) {
      const std::string tail = "~" + std::to_string(n);
      name = base.substr(0, ShortPrefix(base, 8 - tail.size())) + tail;
      if (!ext.empty()) name += "." + ext;
      if (taken.insert(FoldedName(name)).second) break;
    }
    ++n;
    names[i] = std::move(name);
  }
  return names;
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
