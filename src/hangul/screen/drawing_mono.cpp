// Monochrome drawing on the modelled 32 KB interleaved memory. Every row is
// addressed through platform::MonoRowOffset, so the bank interleave never
// shows above this file. Whole bytes are set or copied a row at a time; only the two edge
// bytes are merged under their masks.
#include <cstring>

#include "hangul/screen/byte_columns.h"
#include "hangul/screen/drawing_backends.h"
#include "platform/video.h"

namespace hangul::mono {
namespace {

constexpr int kRows = platform::kMonoRows;

// Lines in both directions: black, dark grey and colour 13 are black, light
// grey is dotted, every other colour white.
constexpr std::array<std::uint8_t, 16> LinePattern = {
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF};
// Filled boxes: the pattern of a row, rotated one bit per row, so light grey
// is a checkerboard whose phase follows the row parity.
constexpr std::array<std::uint8_t, 16> FillPattern = {
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF};
// Filled boxes: which rows get the pattern (a set bit, rotated one bit per
// row); dark grey leaves every other row black.
constexpr std::array<std::uint8_t, 16> FillRowMask = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Colour 13 is the program's black: glyphs drawn in it erase their pixels.
constexpr int kEraseColour = 13;

std::uint8_t* Row(int y) {
  return platform::Vram().mono.data() + platform::MonoRowOffset(y);
}
std::uint8_t* RowOfPlane(int /*plane*/, int y) {
  return Row(y);
}

void PaintSpan(int y, const ColumnSpan& s, std::uint8_t pattern) {
  std::uint8_t* row = Row(y);
  MergeUnderMask(row[s.first], s.left_mask, pattern);
  std::memset(row + s.first + 1, pattern, static_cast<std::size_t>(s.mid));
  MergeUnderMask(row[s.last], s.right_mask, pattern);
}

}  // namespace

void BackEnd::PutBitmap(int x, int y, const std::uint8_t* bitmap, int width_bytes, int height_rows,
                        int colour) {
  const bool erase = (colour & 0x0F) == kEraseColour;
  ForEachBitmapByte(x, y, bitmap, width_bytes, height_rows, kRows, Row,
                    [&](std::uint8_t* row, int column, std::uint8_t bits) {
                      std::uint8_t& b = row[column];
                      b = static_cast<std::uint8_t>(erase ? (b & ~bits) : (b | bits));
                    });
  platform::MarkScreenChanged();
}

void BackEnd::PutGlyph16(int x, int y, const std::uint8_t* glyph, int colour) {
  PutBitmap(x, y, glyph, 2, 16, colour);
}
void BackEnd::PutGlyph8(int x, int y, const std::uint8_t* glyph, int colour) {
  PutBitmap(x, y, glyph, 1, 16, colour);
}

void BackEnd::FillBox(int x1, int y1, int x2, int y2, int colour) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  if (r.Empty()) return;
  colour &= 0x0F;
  const ColumnSpan s = SplitColumns(r.x1, r.x2);
  // The pattern turns one bit per row from an even row, so its phase follows
  // the absolute row parity; the row mask decides which rows get it.
  std::uint8_t pattern = FillPattern[colour];
  if (r.y1 % 2 == 1) pattern = RotateLeft1(pattern);
  std::uint8_t row_mask = RotateLeft1(FillRowMask[colour]);
  PaintSpan(r.y1, s, pattern);
  for (int y = r.y1 + 1; y <= r.y2; ++y) {
    pattern = RotateLeft1(pattern);
    const bool painted = (row_mask & 0x80) != 0;
    row_mask = RotateLeft1(row_mask);
    PaintSpan(y, s, painted ? pattern : 0);
  }
  platform::MarkScreenChanged();
}

void BackEnd::DrawHLine(int x1, int x2, int y, int colour) {
  const ClippedRect r = ClipRect(x1, y, x2, y, kRows);
  if (r.Empty()) return;
  PaintSpan(r.y1, SplitColumns(r.x1, r.x2), LinePattern[colour & 0x0F]);
  platform::MarkScreenChanged();
}

void BackEnd::DrawVLine(int x, int y1, int y2, int colour) {
  const ClippedRect r = ClipRect(x, y1, x, y2, kRows);
  if (r.Empty()) return;
  const int column = r.x1 / 8;
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (r.x1 % 8));
  std::uint8_t pattern = LinePattern[colour & 0x0F];
  if (pattern == 0) {
    for (int y = r.y1; y <= r.y2; ++y) Row(y)[column] &= static_cast<std::uint8_t>(~bit);
  } else {
    // The first row is lit; each further row is lit when the bit the pattern
    // turns out of its top is set, and left alone otherwise.
    Row(r.y1)[column] |= bit;
    for (int y = r.y1 + 1; y <= r.y2; ++y) {
      const bool lit = (pattern & 0x80) != 0;
      pattern = RotateLeft1(pattern);
      if (lit) Row(y)[column] |= bit;
    }
  }
  platform::MarkScreenChanged();
}

std::uint16_t BackEnd::SaveRectSize(int x1, int y1, int x2, int y2) {
  return static_cast<std::uint16_t>(LayoutFor(ClipRect(x1, y1, x2, y2, kRows), 1).Size());
}

void BackEnd::SaveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  const SaveLayout l = LayoutFor(r, 1);
  if (!l.Savable()) return;
  SaveRows(r, l, RowOfPlane, buffer);
}

void BackEnd::RestoreRect(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  const SaveLayout l = LayoutFor(r, 1);
  if (!l.Savable()) return;
  RestoreRows(r, l, RowOfPlane, buffer);
  platform::MarkScreenChanged();
}

void BackEnd::ScrollRectUp(int x1, int y1, int x2, int y2, int n, int colour) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  ScrollRows(r, n, ScrollDirection::Up, 1, RowOfPlane,
             [&](int top, int bottom) { FillBox(r.x1, top, r.x2, bottom, colour); });
}

void BackEnd::ScrollRectDown(int x1, int y1, int x2, int y2, int n, int colour) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  ScrollRows(r, n, ScrollDirection::Down, 1, RowOfPlane,
             [&](int top, int bottom) { FillBox(r.x1, top, r.x2, bottom, colour); });
}

void BackEnd::ClearAll(int colour) {
  platform::Vram().mono.fill(colour != 0 ? 0xFF : 0x00);
  platform::MarkScreenChanged();
}

int BackEnd::ReadPixel(int x, int y) {
  if (x < 0 || x >= kScreenWidthPixels || y < 0 || y >= kRows) return 0;
  return (Row(y)[x / 8] & (0x80 >> (x % 8))) ? 15 : 0;
}

}  // namespace hangul::mono
