// The monochrome back end of the drawing set: 640x400, one bit per pixel in
// four interleaved 8 KB banks (row y at (y % 4) * 8192 + (y / 4) * 80).
// Colours become byte patterns through three tables indexed by colour.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video.h"

namespace hangul::mono {

inline constexpr int kRows = platform::kMonoRows;

// Lines in both directions: black, dark grey and colour 13 are black, light
// grey is dotted, every other colour white.
inline constexpr std::array<std::uint8_t, 16> LinePattern = {
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF};
// Filled boxes: the pattern of a row, rotated one bit per row, so light grey
// is a checkerboard whose phase follows the row parity.
inline constexpr std::array<std::uint8_t, 16> FillPattern = {
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF};
// Filled boxes: which rows get the pattern (a set bit, rotated one bit per
// row); dark grey leaves every other row black.
inline constexpr std::array<std::uint8_t, 16> FillRowMask = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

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

// Sets every byte of the 32 KB memory to 0xFF when lit, else to 0.
void ClearAll(bool lit);
// 15 for a lit pixel, 0 for a dark one.
int ReadPixel(int x, int y);

}  // namespace hangul::mono
