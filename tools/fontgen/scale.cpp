#include "scale.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace fontgen {
namespace {

std::uint8_t PixelOrBlank(const Bitmap& b, int x, int y) {
  return x < 0 || y < 0 || x >= b.width || y >= b.height ? 0 : b.at(x, y);
}

// Whether the pixel is the corner where two straight strokes meet, one
// running dx along the row and one dy along the column for two pixels or
// more: ㅁ's corners, which must stay square (a rounded ㅁ reads as ㅇ).
bool StrokeCorner(const Bitmap& s, int x, int y, int dx, int dy) {
  return s.at(x, y) && PixelOrBlank(s, x + dx, y) && PixelOrBlank(s, x + 2 * dx, y) &&
         PixelOrBlank(s, x, y + dy) && PixelOrBlank(s, x, y + 2 * dy);
}

// Doubles the bitmap, rounding off diagonal steps but not the corners of
// strokes.
Bitmap Double(const Bitmap& s) {
  Bitmap d(s.width * 2, s.height * 2);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const auto p = s.at(x, y);
      const auto up = PixelOrBlank(s, x, y - 1), down = PixelOrBlank(s, x, y + 1);
      const auto left = PixelOrBlank(s, x - 1, y), right = PixelOrBlank(s, x + 1, y);
      // Each quarter takes the colour of its two outer neighbours where
      // they agree against the other two, unless p is a stroke corner
      // pointing that way.
      auto quarter = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t e, int dx,
                         int dy) {
        return a == b && a != c && b != e && !StrokeCorner(s, x, y, dx, dy) ? a : p;
      };
      d.at(2 * x, 2 * y) = quarter(left, up, down, right, 1, 1);
      d.at(2 * x + 1, 2 * y) = quarter(right, up, down, left, -1, 1);
      d.at(2 * x, 2 * y + 1) = quarter(left, down, up, right, 1, -1);
      d.at(2 * x + 1, 2 * y + 1) = quarter(right, down, up, left, -1, -1);
    }
  return d;
}

}  // namespace

Bitmap SmoothScale(const Bitmap& source, int width, int height) {
  const Bitmap big = Double(Double(source));
  // Output pixel (x, y) covers big pixels [x * big.width / width, ...) in
  // exact rational steps; coverage is counted in units of 1 / (width * height).
  std::vector<long> covered(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const long x0 = static_cast<long>(x) * big.width, x1 = x0 + big.width;  // in big px * width
      const long y0 = static_cast<long>(y) * big.height,
                 y1 = y0 + big.height;  // in big px * height
      for (long by = y0 / height; by * height < y1; ++by)
        for (long bx = x0 / width; bx * width < x1; ++bx) {
          if (!big.at(static_cast<int>(bx), static_cast<int>(by))) continue;
          const long ox = std::min(x1, (bx + 1) * width) - std::max(x0, bx * width);
          const long oy = std::min(y1, (by + 1) * height) - std::max(y0, by * height);
          covered[static_cast<std::size_t>(y) * width + x] += ox * oy;
        }
    }
  const long whole = static_cast<long>(big.width) * big.height;
  Bitmap half(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      half.at(x, y) = 2 * covered[static_cast<std::size_t>(y) * width + x] >= whole;
  // Where a row stroke and a column stroke both cover half of their edge
  // pixels, the corner pixel they meet in is covered a quarter only; it is
  // drawn when the three pixels beside it in one 2 x 2 square are, so that a
  // square corner (ㅁ) stays square. A round one (ㅇ) covers it far less.
  Bitmap out = half;
  auto on = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height && half.at(x, y);
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (half.at(x, y) || 4 * covered[static_cast<std::size_t>(y) * width + x] < whole) continue;
      for (int dy : {-1, 1})
        for (int dx : {-1, 1})
          if (on(x + dx, y) && on(x, y + dy) && on(x + dx, y + dy)) out.at(x, y) = 1;
    }
  return out;
}

namespace {

// The 8-connected pieces of b, as lists of pixel indices.
std::vector<std::vector<int>> Pieces(const Bitmap& b) {
  std::vector<std::vector<int>> pieces;
  std::vector<bool> seen(b.pixels.size(), false);
  for (int start = 0; start < static_cast<int>(b.pixels.size()); ++start) {
    if (!b.pixels[start] || seen[start]) continue;
    std::vector<int> piece{start};
    seen[start] = true;
    for (std::size_t k = 0; k < piece.size(); ++k)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = piece[k] % b.width + dx, y = piece[k] / b.width + dy;
          if (x < 0 || y < 0 || x >= b.width || y >= b.height) continue;
          if (const int q = y * b.width + x; b.pixels[q] && !seen[q])
            seen[q] = true, piece.push_back(q);
        }
    pieces.push_back(piece);
  }
  return pieces;
}

struct Box {
  int left, top, right, bottom;
};

// Whether the piece is a ring (ㅇ, the circle of ㅎ where it stands apart):
// a thin closed stroke around a hole, the corners of its box empty (ㅁ fills
// them); its box in box.
bool IsRing(const std::vector<int>& piece, const Bitmap& b, Box& box) {
  box = {b.width, b.height, -1, -1};
  for (int p : piece) {
    const int x = p % b.width, y = p / b.width;
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
           std::max(box.bottom, y)};
  }
  const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  if (w < 4 || h < 3 || static_cast<int>(piece.size()) > 2 * (w + h)) return false;
  Bitmap mine(w, h);
  for (int p : piece) mine.at(p % b.width - box.left, p / b.width - box.top) = 1;
  if (mine.at(0, 0) || mine.at(w - 1, 0) || mine.at(0, h - 1) || mine.at(w - 1, h - 1))
    return false;
  // The hole: box pixels outside the piece that no 4-connected path of such
  // pixels joins to the box's edge.
  Bitmap outside(w, h);
  std::vector<int> stack;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && !mine.at(x, y))
        outside.at(x, y) = 1, stack.push_back(y * w + x);
  while (!stack.empty()) {
    const int x = stack.back() % w, y = stack.back() / w;
    stack.pop_back();
    for (const auto& [u, v] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
      if (u >= 0 && v >= 0 && u < w && v < h && !mine.at(u, v) && !outside.at(u, v))
        outside.at(u, v) = 1, stack.push_back(v * w + u);
  }
  // A ring has a hole, and every pixel of it lies beside the hole (the cap
  // of ㅎ, joined to its circle, does not: ㅎ is no ring).
  bool hole = false;
  for (int k = 0; k < w * h; ++k) hole = hole || (!mine.pixels[k] && !outside.pixels[k]);
  for (int y = 0; y < h && hole; ++y)
    for (int x = 0; x < w && hole; ++x) {
      if (!mine.at(x, y)) continue;
      bool beside = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int u = x + dx, v = y + dy;
          beside = beside || (u >= 0 && v >= 0 && u < w && v < h && !mine.at(u, v) &&
                              !outside.at(u, v));
        }
      hole = beside;
    }
  return hole;
}

// Draws into out the elliptical ring inscribed in the source box enlarged
// to whole output pixels, its stroke the enlarged source pixel rounded up:
// an output pixel is drawn when the ring covers half of it (sampled 8 x 8).
void DrawRing(const Box& box, const Bitmap& source, Bitmap& out) {
  const double sx = static_cast<double>(out.width) / source.width;
  const double sy = static_cast<double>(out.height) / source.height;
  const double left = std::round(box.left * sx), right = std::round((box.right + 1) * sx);
  const double top = std::round(box.top * sy), bottom = std::round((box.bottom + 1) * sy);
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double a = (right - left) / 2, b = (bottom - top) / 2;
  const double wx = std::round(sx), wy = std::round(sy);
  auto inside = [&](double u, double v, double ra, double rb) {
    return ((u - cx) / ra) * ((u - cx) / ra) + ((v - cy) / rb) * ((v - cy) / rb) <= 1;
  };
  constexpr int kSamples = 8;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int covered = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const double u = x + (i + 0.5) / kSamples, v = y + (j + 0.5) / kSamples;
          covered += inside(u, v, a, b) && !inside(u, v, a - wx, b - wy);
        }
      if (2 * covered >= kSamples * kSamples) out.at(x, y) = 1;
    }
}

}  // namespace

Bitmap ScaleJamo(const Bitmap& source, int width, int height) {
  Bitmap rest = source, rings(width, height);
  for (const std::vector<int>& piece : Pieces(source)) {
    Box box{};
    if (!IsRing(piece, source, box)) continue;
    for (int p : piece) rest.pixels[p] = 0;
    DrawRing(box, source, rings);
  }
  return Or(SmoothScale(rest, width, height), rings);
}

}  // namespace fontgen
