// The graphics screen: video type, screen state, clear colour, extents,
// palette operations and the drawing set that every higher layer draws
// through.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hangul {

// 0 VGA 640x480, 1 800x600, 2 1024x768, 3 EGA 640x350, 4 EGA 640x200,
// 5 Hercules 720x348, 6 Hercules-compatible 640x400. Only 0 and 6 are used.
using VideoType = std::int16_t;

struct Rect16 {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenState {
  VideoType video_type = 0;
  std::int16_t monochrome = 0;
  std::int16_t state = 0;  // 0 text, 1 graphics
  std::uint8_t clear_colour = 0;
  Rect16 screen_extent{};
  Rect16 viewport{};
  std::array<std::uint8_t, 3> saved_colour13{};  // red, green, blue of DAC 61
};
ScreenState& Screen();
// Back to the start state: type 0 selected, text state, clear colour 0, and
// the VGA variants in the drawing set until InstallDrawingSet chooses.
void ResetScreenState();

void DetectVideoType();
void SelectVideoType(VideoType type);
void SetScreenState(int state);
int IsHercules();
void SetClearColour(std::uint8_t colour);
void ClearScreen();
void BlackenColour13();
void RestoreColour13();
void SetPaletteEntry(int colour, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void GetPaletteEntry(int colour, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

std::int16_t ScreenLeft();
std::int16_t ScreenTop();
std::int16_t ScreenRight();
std::int16_t ScreenBottom();
std::int16_t ViewportLeft();
std::int16_t ViewportTop();
std::int16_t ViewportRight();
std::int16_t ViewportBottom();

// The drawing operations, one back end per adapter (drawing_backends.h).
// Coordinates are inclusive; callers keep them on the screen (anything off
// it is clipped, never written outside video memory). A save buffer holds
// SaveRectSize bytes; a rectangle whose save would exceed 65,535 bytes is
// neither saved nor restored.
class DrawingSet {
 public:
  virtual ~DrawingSet() = default;
  virtual void PutGlyph16(int x, int y, const std::uint8_t* glyph, int colour) = 0;
  virtual void PutGlyph8(int x, int y, const std::uint8_t* glyph, int colour) = 0;
  virtual void PutBitmap(int x, int y, const std::uint8_t* bitmap, int width_bytes, int height_rows,
                         int colour) = 0;
  virtual void FillBox(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void DrawHLine(int x1, int x2, int y, int colour) = 0;
  virtual void DrawVLine(int x, int y1, int y2, int colour) = 0;
  virtual void SaveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer) = 0;
  virtual void RestoreRect(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) = 0;
  virtual std::uint16_t SaveRectSize(int x1, int y1, int x2, int y2) = 0;
  virtual void ScrollRectUp(int x1, int y1, int x2, int y2, int n, int colour) = 0;
  virtual void ScrollRectDown(int x1, int y1, int x2, int y2, int n, int colour) = 0;
  // The whole screen in one colour (the monochrome screen lit unless 0).
  virtual void ClearAll(int colour) = 0;
  // One pixel's colour number: 0..15 on VGA, 0 or 15 on the monochrome screen.
  virtual int ReadPixel(int x, int y) = 0;
};
DrawingSet& Drawing();
// Picks the back end: on VGA after BlackenColour13 the VGA one, on the
// monochrome screen the monochrome one.
void InstallDrawingSet();

// Convenience calls through the table.
inline void FillBox(int x1, int y1, int x2, int y2, int colour) {
  Drawing().FillBox(x1, y1, x2, y2, colour);
}
inline void DrawHLine(int x1, int x2, int y, int colour) {
  Drawing().DrawHLine(x1, x2, y, colour);
}
inline void DrawVLine(int x, int y1, int y2, int colour) {
  Drawing().DrawVLine(x, y1, y2, colour);
}
void DrawEtchedHLine(int x1, int x2, int y);
void DrawEtchedVLine(int x, int y1, int y2);

// Reads one pixel's colour number back from video memory (tests, the
// driver's screenshots): 0..15 on VGA, 0 or 15 on the monochrome screen.
int ReadPixel(int x, int y);

}  // namespace hangul
