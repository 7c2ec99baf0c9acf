// The VGA back end of the drawing set: 640x480 in 16 colours on four bit
// planes. A colour number's bit p is the pixel's bit in plane p.
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace hangul::vga {

inline constexpr int kRows = platform::kVgaRows;
inline constexpr int kPlanes = 4;

void PutGlyph16(int x, int y, const std::uint8_t* glyph, int colour);
void PutGlyph8(int x, int y, const std::uint8_t* glyph, int colour);
void PutBitmap(int x, int y, const std::uint8_t* bitmap, int width_bytes, int height_rows,
               int colour);
void FillBox(int x1, int y1, int x2, int y2, int colour);
void DrawHLine(int x1, int x2, int y, int colour);
void DrawVLine(int x, int y1, int y2, int colour);
void SaveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer);
void RestoreRect(int x1, int y1, int x2, int y2, const std::uint8_t* buffer);
std::uint16_t SaveRectSize(int x1, int y1, int x2, int y2);
void ScrollRectUp(int x1, int y1, int x2, int y2, int n, int colour);
void ScrollRectDown(int x1, int y1, int x2, int y2, int n, int colour);

// Fills the whole screen with one colour.
void ClearAll(int colour);
int ReadPixel(int x, int y);

}  // namespace hangul::vga
