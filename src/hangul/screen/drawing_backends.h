// The two back ends of the drawing set, behind the one interface of
// screen.h. VGA: 640x480 in 16 colours on four bit planes, a colour number's
// bit p the pixel's bit in plane p. Monochrome: 640x400, one bit per pixel in
// four interleaved 8 KB banks (row y at (y % 4) * 8192 + (y / 4) * 80),
// colours becoming byte patterns through three tables indexed by colour.
#pragma once

#include <cstdint>

#include "hangul/screen/screen.h"

namespace hangul::vga {

class BackEnd final : public DrawingSet {
 public:
  void PutGlyph16(int x, int y, const std::uint8_t* glyph, int colour) override;
  void PutGlyph8(int x, int y, const std::uint8_t* glyph, int colour) override;
  void PutBitmap(int x, int y, const std::uint8_t* bitmap, int width_bytes, int height_rows,
                 int colour) override;
  void FillBox(int x1, int y1, int x2, int y2, int colour) override;
  void DrawHLine(int x1, int x2, int y, int colour) override;
  void DrawVLine(int x, int y1, int y2, int colour) override;
  void SaveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer) override;
  void RestoreRect(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) override;
  std::uint16_t SaveRectSize(int x1, int y1, int x2, int y2) override;
  void ScrollRectUp(int x1, int y1, int x2, int y2, int n, int colour) override;
  void ScrollRectDown(int x1, int y1, int x2, int y2, int n, int colour) override;
  void ClearAll(int colour) override;
  int ReadPixel(int x, int y) override;
};

}  // namespace hangul::vga

namespace hangul::mono {

class BackEnd final : public DrawingSet {
 public:
  void PutGlyph16(int x, int y, const std::uint8_t* glyph, int colour) override;
  void PutGlyph8(int x, int y, const std::uint8_t* glyph, int colour) override;
  void PutBitmap(int x, int y, const std::uint8_t* bitmap, int width_bytes, int height_rows,
                 int colour) override;
  void FillBox(int x1, int y1, int x2, int y2, int colour) override;
  void DrawHLine(int x1, int x2, int y, int colour) override;
  void DrawVLine(int x, int y1, int y2, int colour) override;
  void SaveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer) override;
  void RestoreRect(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) override;
  std::uint16_t SaveRectSize(int x1, int y1, int x2, int y2) override;
  void ScrollRectUp(int x1, int y1, int x2, int y2, int n, int colour) override;
  void ScrollRectDown(int x1, int y1, int x2, int y2, int n, int colour) override;
  void ClearAll(int colour) override;
  int ReadPixel(int x, int y) override;
};

}  // namespace hangul::mono
