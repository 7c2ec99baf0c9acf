// VGA drawing on the four modelled bit planes. What the hardware does with
// write mode 2 (one store paints a colour into all planes under the bit mask)
// and with the set/reset latch for glyphs comes down to the same thing here:
// under a mask, plane p's bits become bit p of the colour. Whole bytes are
// set or copied a row at a time; only the two edge bytes are merged.
#include <array>
#include <cstring>

#include "hangul/screen/byte_columns.h"
#include "hangul/screen/drawing_backends.h"
#include "platform/video.h"

namespace hangul::vga {
namespace {

constexpr int kRows = platform::kVgaRows;
constexpr int kPlanes = 4;

std::uint8_t* PlaneRow(int plane, int y) {
  return platform::Vram().plane[plane].data() + y * kRowBytes;
}

std::uint8_t PlaneValue(int colour, int plane) {
  return ((colour >> plane) & 1) ? 0xFF : 0x00;
}

void PaintSpan(int y, const ColumnSpan& s, int colour) {
  for (int p = 0; p < kPlanes; ++p) {
    std::uint8_t* row = PlaneRow(p, y);
    const std::uint8_t value = PlaneValue(colour, p);
    MergeUnderMask(row[s.first], s.left_mask, value);
    std::memset(row + s.first + 1, value, static_cast<std::size_t>(s.mid));
    MergeUnderMask(row[s.last], s.right_mask, value);
  }
}

}  // namespace

void BackEnd::PutBitmap(int x, int y, const std::uint8_t* bitmap, int width_bytes, int height_rows,
                        int colour) {
  colour &= 0x0F;
  auto& planes = platform::Vram().plane;
  // Which planes take the set bits and which lose them.
  std::array<bool, kPlanes> sets{};
  for (int p = 0; p < kPlanes; ++p) sets[p] = ((colour >> p) & 1) != 0;
  ForEachBitmapByte(
      x, y, bitmap, width_bytes, height_rows, kRows, [](int row) { return row * kRowBytes; },
      [&](int row_offset, int column, std::uint8_t mask) {
        for (int p = 0; p < kPlanes; ++p) {
          std::uint8_t& b = planes[p][row_offset + column];
          b = static_cast<std::uint8_t>(sets[p] ? (b | mask) : (b & ~mask));
        }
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
  const ColumnSpan s = SplitColumns(r.x1, r.x2);
  for (int y = r.y1; y <= r.y2; ++y) PaintSpan(y, s, colour & 0x0F);
  platform::MarkScreenChanged();
}

void BackEnd::DrawHLine(int x1, int x2, int y, int colour) {
  FillBox(x1, y, x2, y, colour);
}

void BackEnd::DrawVLine(int x, int y1, int y2, int colour) {
  FillBox(x, y1, x, y2, colour);
}

std::uint16_t BackEnd::SaveRectSize(int x1, int y1, int x2, int y2) {
  return static_cast<std::uint16_t>(LayoutFor(ClipRect(x1, y1, x2, y2, kRows), kPlanes).Size());
}

void BackEnd::SaveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  const SaveLayout l = LayoutFor(r, kPlanes);
  if (!l.Savable()) return;
  SaveRows(r, l, PlaneRow, buffer);
}

void BackEnd::RestoreRect(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  const SaveLayout l = LayoutFor(r, kPlanes);
  if (!l.Savable()) return;
  RestoreRows(r, l, PlaneRow, buffer);
  platform::MarkScreenChanged();
}

void BackEnd::ScrollRectUp(int x1, int y1, int x2, int y2, int n, int colour) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  ScrollRows(r, n, ScrollDirection::Up, kPlanes, PlaneRow,
             [&](int top, int bottom) { FillBox(r.x1, top, r.x2, bottom, colour); });
}

void BackEnd::ScrollRectDown(int x1, int y1, int x2, int y2, int n, int colour) {
  const ClippedRect r = ClipRect(x1, y1, x2, y2, kRows);
  ScrollRows(r, n, ScrollDirection::Down, kPlanes, PlaneRow,
             [&](int top, int bottom) { FillBox(r.x1, top, r.x2, bottom, colour); });
}

void BackEnd::ClearAll(int colour) {
  auto& planes = platform::Vram().plane;
  for (int p = 0; p < kPlanes; ++p) planes[p].fill(PlaneValue(colour, p));
  platform::MarkScreenChanged();
}

int BackEnd::ReadPixel(int x, int y) {
  if (x < 0 || x >= kScreenWidthPixels || y < 0 || y >= kRows) return 0;
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  int colour = 0;
  for (int p = 0; p < kPlanes; ++p)
    if (PlaneRow(p, y)[x / 8] & bit) colour |= 1 << p;
  return colour;
}

}  // namespace hangul::vga
