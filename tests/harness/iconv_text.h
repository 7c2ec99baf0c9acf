// Texts converted by glibc's iconv, the reference the tests hold the
// program's own code tables against and the way they write files in the
// encodings other software uses.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace harness {

// `text` from charset `from` into charset `to` → nullopt when iconv does not
// know the pair or cannot convert all of the text.
inline std::optional<std::string> Iconv(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(text), out(text.size() * 4 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size(), dst_left = out.size();
  const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace harness
