#include "platform/johab.h"

#include <iconv.h>

#include <cerrno>

namespace platform::johab {
namespace {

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

// One conversion through glibc iconv; nullopt when it fails.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input(in);
  std::string out(input.size() * 4 + 8, '\0');
  char* src = input.data();
  std::size_t src_left = input.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || src_left != 0) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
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
    } else if (const auto other = Iconv("UTF-8", "JOHAB", johab.substr(i - 1, 2))) {
      out += *other;
    } else {
      AppendUtf8(out, 0xFFFD);
    }
  }
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const auto c = NextUtf8(utf8, pos);
    if (!c) return std::nullopt;
    if (const auto code = EncodeCodePoint(*c)) {
      if (*code < 0x80) {
        out += static_cast<char>(*code);
      } else {
        out += static_cast<char>(*code >> 8);
        out += static_cast<char>(*code & 0xFF);
      }
    } else if (const auto other = Iconv("JOHAB", "UTF-8", utf8.substr(start, pos - start))) {
      out += *other;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace platform::johab
