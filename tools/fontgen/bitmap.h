// A small 1-bit image (one byte per pixel, 0 or 1) and its packing into the
// glyph layout of the font files: rows top to bottom, whole bytes per row,
// the most significant bit leftmost.
#pragma once

#include <cstdint>
#include <vector>

namespace fontgen {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // row-major, 0 or 1

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Appends the packed rows of b to out.
inline void AppendPacked(const Bitmap& b, std::vector<std::uint8_t>& out) {
  const int row_bytes = (b.width + 7) / 8;
  for (int y = 0; y < b.height; ++y)
    for (int k = 0; k < row_bytes; ++k) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = k * 8 + bit;
        if (x < b.width && b.at(x, y)) byte |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      out.push_back(byte);
    }
}

inline Bitmap Or(const Bitmap& a, const Bitmap& b) {
  Bitmap r = a;
  for (std::size_t k = 0; k < r.pixels.size(); ++k) r.pixels[k] |= b.pixels[k];
  return r;
}

}  // namespace fontgen
