/*
 * Parses the hex font text line by line into a map from code point to bitmap, giving up the whole
 * load at the first malformed line, and answers lookups from that map.
 */
#include "unifont.h"

#include <fstream>

namespace fontgen {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<Unifont> Unifont::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  Unifont font;
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty()) continue;
    const auto colon = line.find(':');
    const std::string digits = colon == std::string::npos ? "" : line.substr(colon + 1);
    // At most eight digits before the colon, so the code point built below cannot overflow 32
    // bits.
    if (colon == std::string::npos || colon == 0 || colon > 8 ||
        (digits.size() != 32 && digits.size() != 64)) {
      error = path + ":" + std::to_string(line_number) + ": not a glyph line";
      return std::nullopt;
    }
    char32_t code = 0;
    for (std::size_t k = 0; k < colon; ++k) {
      const int d = HexDigit(line[k]);
      if (d < 0) {
        error = path + ":" + std::to_string(line_number) + ": bad code point";
        return std::nullopt;
      }
      code = code * 16 + static_cast<char32_t>(d);
    }
    const int width = digits.size() == 32 ? 8 : 16;
    Bitmap b(width, 16);
    for (std::size_t k = 0; k < digits.size(); ++k) {
      const int d = HexDigit(digits[k]);
      if (d < 0) {
        error = path + ":" + std::to_string(line_number) + ": bad glyph digits";
        return std::nullopt;
      }
      const int bit_base = static_cast<int>(k) * 4;
      // The digits form one run of bits, highest first, wrapped at the glyph's width: in a 16-wide
      // glyph digit 5 starts at bit 20, so its 8 bit lands at x 4, y 1.
      for (int bit = 0; bit < 4; ++bit)
        if (d & (8 >> bit)) b.at((bit_base + bit) % width, (bit_base + bit) / width) = 1;
    }
    // A code point listed twice keeps its later glyph.
    font.glyphs_[code] = std::move(b);
  }
  return font;
}

// The pointer refers into this font's own map, so it must not outlive the font.
const Bitmap* Unifont::Find(char32_t c) const {
  const auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

}  // namespace fontgen
