// What both drawing back ends share: splitting a horizontal span of pixels
// into byte columns (left edge byte, whole bytes, right edge byte), clipping
// rectangles to the 640-pixel-wide screen, walking a bitmap's bytes onto the
// screen's byte columns, the save buffer and the row moves of saving,
// restoring and scrolling. A back end supplies row_of(plane, y),
// the address of the first byte of row y in a plane.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/video.h"

namespace hangul {

inline constexpr int kScreenWidthPixels = platform::kScreenWidth;
inline constexpr int kRowBytes = platform::kBytesPerRow;

// The span x1..x2 of one row, in byte columns.
//
// first/left_mask: the byte holding x1 and the bits of it inside the span.
// mid: the whole bytes first+1 .. first+mid.
// last/right_mask: the byte holding x2 and the bits of it inside the span.
//
// When x1 and x2 lie in the same byte, left_mask is the combined mask of the
// whole span, mid is 0 and right_mask is 0 (with last == first), so code that
// always handles "left edge, whole bytes, right edge" stays exact: the right
// edge merge under a zero mask changes nothing. When they lie in adjacent
// bytes, mid is 0 and both edges are real.
struct ColumnSpan {
  int first = 0;
  int last = 0;
  int mid = 0;
  std::uint8_t left_mask = 0;
  std::uint8_t right_mask = 0;
};

constexpr ColumnSpan SplitColumns(int x1, int x2) {
  ColumnSpan s;
  s.first = x1 / 8;
  s.last = x2 / 8;
  s.left_mask = static_cast<std::uint8_t>(0xFF >> (x1 % 8));
  s.right_mask = static_cast<std::uint8_t>(~(0xFF >> (x2 % 8 + 1)));
  if (s.first == s.last) {
    s.left_mask &= s.right_mask;
    s.right_mask = 0;
    s.mid = 0;
  } else {
    s.mid = s.last - s.first - 1;
  }
  return s;
}

// Puts value's bits under mask into b, keeping the others.
constexpr void MergeUnderMask(std::uint8_t& b, std::uint8_t mask, std::uint8_t value) {
  b = static_cast<std::uint8_t>((b & ~mask) | (value & mask));
}

constexpr std::uint8_t RotateLeft1(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 1) | (v >> 7));
}

// A rectangle after clipping to the screen. Callers are meant to keep every
// coordinate on the screen; clipping keeps a slip from writing outside video
// memory. Empty when nothing of it is on the screen or its corners are out of
// order.
struct ClippedRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x1 > x2 || y1 > y2; }
  int Rows() const { return Empty() ? 0 : y2 - y1 + 1; }
};

constexpr ClippedRect ClipRect(int x1, int y1, int x2, int y2, int screen_rows) {
  ClippedRect r;
  if (x1 > x2 || y1 > y2) return r;
  r.x1 = std::max(x1, 0);
  r.y1 = std::max(y1, 0);
  r.x2 = std::min(x2, kScreenWidthPixels - 1);
  r.y2 = std::min(y2, screen_rows - 1);
  return r;
}

// Walks a bitmap of width_bytes x height_rows drawn with its top-left pixel
// at (x, y): each non-zero byte, shifted to x's bit offset, covers up to two
// screen bytes, and put(start, column, bits) is called for each of them that
// is on the screen, with start = row_start(row) worked out once a row. Rows
// and columns off the screen are skipped, never wrapped.
template <typename RowStart, typename Put>
void ForEachBitmapByte(int x, int y, const std::uint8_t* bitmap, int width_bytes, int height_rows,
                       int screen_rows, RowStart row_start, Put put) {
  const int shift = x & 7;
  const int column0 = x >> 3;
  for (int r = 0; r < height_rows; ++r, bitmap += width_bytes) {
    const int row = y + r;
    if (row < 0 || row >= screen_rows) continue;
    const auto start = row_start(row);
    for (int i = 0; i < width_bytes; ++i) {
      const unsigned g = bitmap[i];
      if (g == 0) continue;
      const int column = column0 + i;
      if (column >= 0 && column < kRowBytes)
        put(start, column, static_cast<std::uint8_t>(g >> shift));
      if (shift != 0 && column + 1 >= 0 && column + 1 < kRowBytes)
        put(start, column + 1, static_cast<std::uint8_t>(g << (8 - shift)));
    }
  }
}

// Save buffers are allocated with a 16-bit size; a rectangle whose buffer
// would not fit is neither saved nor restored.
inline constexpr long kMaxSaveBytes = 65535;

// The save buffer of a rectangle, for a back end with `planes` bit planes:
//   offset 0            left mask
//   offset 1            right mask
//   offset 2            whole bytes, row by row; each row holds the planes
//                       from the highest down, mid bytes each
//   then                the left edge byte of each row (planes highest first)
//   then                the right edge byte of each row (same order)
// A rectangle inside one byte column stores its combined mask as the left
// mask, 0 as the right mask and no whole bytes; its right edge bytes repeat
// the left ones and are restored under the zero mask, i.e. not at all. So the
// size is planes * rows * (mid + 2) + 2 with mid never below 0.
struct SaveLayout {
  int rows = 0;
  ColumnSpan span{};
  int planes = 1;
  int WholeOffset() const { return 2; }
  int LeftOffset() const { return 2 + planes * rows * span.mid; }
  int RightOffset() const { return LeftOffset() + planes * rows; }
  long Size() const { return RightOffset() + planes * rows; }
  // Whether the rectangle is saved and restored at all: not when it is empty
  // or its buffer would exceed kMaxSaveBytes.
  bool Savable() const { return rows > 0 && Size() <= kMaxSaveBytes; }
};

inline SaveLayout LayoutFor(const ClippedRect& r, int planes) {
  SaveLayout l;
  l.planes = planes;
  if (r.Empty()) return l;
  l.rows = r.Rows();
  l.span = SplitColumns(r.x1, r.x2);
  return l;
}

// Copies a span of row `from` into row `to` in every plane: the edge bytes
// under their masks, the whole bytes in one block.
template <typename RowOf>
void MoveSpan(int to, int from, const ColumnSpan& s, int planes, RowOf row_of) {
  for (int p = 0; p < planes; ++p) {
    std::uint8_t* dst = row_of(p, to);
    const std::uint8_t* src = row_of(p, from);
    MergeUnderMask(dst[s.first], s.left_mask, src[s.first]);
    std::memcpy(dst + s.first + 1, src + s.first + 1, static_cast<std::size_t>(s.mid));
    MergeUnderMask(dst[s.last], s.right_mask, src[s.last]);
  }
}

template <typename RowOf>
void SaveRows(const ClippedRect& r, const SaveLayout& l, RowOf row_of, std::uint8_t* buffer) {
  const ColumnSpan& s = l.span;
  buffer[0] = s.left_mask;
  buffer[1] = s.right_mask;
  std::uint8_t* whole = buffer + l.WholeOffset();
  std::uint8_t* left = buffer + l.LeftOffset();
  std::uint8_t* right = buffer + l.RightOffset();
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int p = l.planes - 1; p >= 0; --p) {
      const std::uint8_t* row = row_of(p, y);
      std::memcpy(whole, row + s.first + 1, static_cast<std::size_t>(s.mid));
      whole += s.mid;
      *left++ = row[s.first];
      *right++ = row[s.last];
    }
  }
}

// The edge bytes are merged under the rectangle's own masks rather than the
// stored ones, so nothing outside the rectangle changes whatever the buffer
// holds.
template <typename RowOf>
void RestoreRows(const ClippedRect& r, const SaveLayout& l, RowOf row_of,
                 const std::uint8_t* buffer) {
  const ColumnSpan& s = l.span;
  const std::uint8_t* whole = buffer + l.WholeOffset();
  const std::uint8_t* left = buffer + l.LeftOffset();
  const std::uint8_t* right = buffer + l.RightOffset();
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int p = l.planes - 1; p >= 0; --p) {
      std::uint8_t* row = row_of(p, y);
      std::memcpy(row + s.first + 1, whole, static_cast<std::size_t>(s.mid));
      whole += s.mid;
      MergeUnderMask(row[s.first], s.left_mask, *left++);
      MergeUnderMask(row[s.last], s.right_mask, *right++);
    }
  }
}

enum class ScrollDirection { Up, Down };

// Moves the rows of r by n in the direction given, always reading a row
// before it is overwritten (up: top row first; down: bottom row first), then
// hands the n freed rows to fill(y_first, y_last). n beyond the height
// clears the whole rectangle; n <= 0 does nothing.
template <typename RowOf, typename Fill>
void ScrollRows(const ClippedRect& r, int n, ScrollDirection direction, int planes, RowOf row_of,
                Fill fill) {
  if (r.Empty() || n <= 0) return;
  n = std::min(n, r.Rows());
  const ColumnSpan s = SplitColumns(r.x1, r.x2);
  if (direction == ScrollDirection::Up) {
    for (int y = r.y1; y <= r.y2 - n; ++y) MoveSpan(y, y + n, s, planes, row_of);
    fill(r.y2 - n + 1, r.y2);
  } else {
    for (int y = r.y2; y >= r.y1 + n; --y) MoveSpan(y, y - n, s, planes, row_of);
    fill(r.y1, r.y1 + n - 1);
  }
}

}  // namespace hangul
