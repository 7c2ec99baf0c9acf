#include "platform/host_names.h"

#include "platform/johab.h"

namespace platform::dos {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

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
    if (const auto johab = johab::FromUtf8(utf8); johab && !johab->empty()) {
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
    if (b == '%' && i + 2 < dos_name.size() && HexValue(dos_name[i + 1]) >= 8 &&
        HexValue(dos_name[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(dos_name[i + 1]) * 16 + HexValue(dos_name[i + 2]));
      i += 3;
    } else if (johab::IsLeadByte(b)) {
      out += johab::ToUtf8(dos_name.substr(i, 2));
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
