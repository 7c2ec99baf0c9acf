#include "scale.h"

#include <algorithm>

namespace fontgen {
namespace {

std::uint8_t PixelOrBlank(const Bitmap& b, int x, int y) {
  return x < 0 || y < 0 || x >= b.width || y >= b.height ? 0 : b.at(x, y);
}

// Doubles the bitmap, rounding off diagonal steps.
Bitmap Double(const Bitmap& s) {
  Bitmap d(s.width * 2, s.height * 2);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const auto p = s.at(x, y);
      const auto up = PixelOrBlank(s, x, y - 1), down = PixelOrBlank(s, x, y + 1);
      const auto left = PixelOrBlank(s, x - 1, y), right = PixelOrBlank(s, x + 1, y);
      d.at(2 * x, 2 * y) = (left == up && left != down && up != right) ? up : p;
      d.at(2 * x + 1, 2 * y) = (up == right && up != left && right != down) ? right : p;
      d.at(2 * x, 2 * y + 1) = (down == left && down != right && left != up) ? left : p;
      d.at(2 * x + 1, 2 * y + 1) = (right == down && right != up && down != left) ? down : p;
    }
  return d;
}

}  // namespace

Bitmap SmoothScale(const Bitmap& source, int width, int height) {
  const Bitmap big = Double(Double(source));
  Bitmap out(width, height);
  // Output pixel (x, y) covers big pixels [x * big.width / width, ...) in
  // exact rational steps; coverage is counted in units of 1 / (width * height).
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      long covered = 0;
      const long x0 = static_cast<long>(x) * big.width, x1 = x0 + big.width;  // in big px * width
      const long y0 = static_cast<long>(y) * big.height,
                 y1 = y0 + big.height;  // in big px * height
      for (long by = y0 / height; by * height < y1; ++by)
        for (long bx = x0 / width; bx * width < x1; ++bx) {
          if (!big.at(static_cast<int>(bx), static_cast<int>(by))) continue;
          const long ox = std::min(x1, (bx + 1) * width) - std::max(x0, bx * width);
          const long oy = std::min(y1, (by + 1) * height) - std::max(y0, by * height);
          covered += ox * oy;
        }
      const long whole = static_cast<long>(big.width) * big.height;
      out.at(x, y) = 2 * covered >= whole;
    }
  return out;
}

}  // namespace fontgen
