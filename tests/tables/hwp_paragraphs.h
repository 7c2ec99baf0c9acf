// The bytes of documents as the generated template makes them, for
// byte-exact tests: its first 158 bytes and paragraph records whose P and Q
// bytes are all 0.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace tables::test_support {

using Bytes = std::vector<std::uint8_t>;

inline Bytes GeneratedTemplate() {
  std::ifstream in(MODAON_BUILD_DIR "/data/hwp.dat", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One paragraph record: the codes (the closing 13 added), the right end w,
// the paragraph number.
inline Bytes Paragraph(std::vector<std::uint16_t> codes, int w, int number) {
  codes.push_back(13);
  const auto n = static_cast<std::uint8_t>(codes.size());
  Bytes out = {0, n,
               0, 0,
               0, 0,
               0, 0,
               0, static_cast<std::uint8_t>(w),
               0, static_cast<std::uint8_t>(number)};
  out.insert(out.end(), 8, 0);
  out.push_back(static_cast<std::uint8_t>(n - 1));
  out.insert(out.end(), 6, 0);
  for (std::uint16_t c : codes) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

// The code of one Johab syllable given as its two bytes.
inline std::uint16_t Syllable(std::string_view johab) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(johab[0]) << 8 |
                                    static_cast<unsigned char>(johab[1]));
}

}  // namespace tables::test_support
