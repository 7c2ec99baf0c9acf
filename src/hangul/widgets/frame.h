// Bevelled frames in the grey three-dimensional look, and the highlight
// frame that menus and choice lists move over their items.
#pragma once

#include <array>
#include <cstdint>

#include "hangul/screen/saved_rect.h"

namespace hangul {

struct FrameStyle {
  std::int16_t fill;
  std::int16_t light;  // top and left edges
  std::int16_t dark;   // bottom and right edges
  std::int16_t thickness;
};

// Colour 13 is black while the program runs.
inline constexpr std::array<FrameStyle, 8> FrameStyles = {{
    {15, 13, 13, 1},  // 0 white with a black line (client areas)
    {8, 13, 13, 1},   // 1 dark grey with a black line
    {7, 15, 8, 1},    // 2 raised grey
    {7, 8, 15, 1},    // 3 sunken grey
    {1, 15, 8, 1},    // 4 raised title bar (fill replaced by the title bar colour)
    {7, 15, 8, 2},    // 5 raised grey, thick (buttons, highlight frames)
    {7, 13, 15, 2},   // 6 pressed button: black top-left, white bottom-right
    {7, 7, 7, 1},     // 7 flat grey
}};

inline constexpr int kFrameWhite = 0, kFrameDark = 1, kFrameRaised = 2, kFrameSunken = 3,
                     kFrameTitleBar = 4, kFrameThick = 5, kFramePressed = 6, kFrameFlat = 7;

// Fills the rectangle with the style's fill colour when fill is set, then
// draws `thickness` rings of edges, light ones before dark ones.
void DrawFrame(int x1, int y1, int x2, int y2, int style, bool fill);
// The same with an explicit style (the title bar's fill is the panel's).
void DrawFrameStyle(int x1, int y1, int x2, int y2, const FrameStyle& style, bool fill);

// A frame of a fixed size shown around the current item and taken away
// again: showing saves the screen under (x, y)-(x + width, y + height).
struct HighlightBar {
  int width = 0;
  int height = 0;
  // While shown: the screen under it.
  bool shown = false;
  SavedRect saved;
};

HighlightBar MakeHighlightBar(int width, int height);
// on: save the rectangle and draw a thick raised frame (style 5, no fill);
// off: put the saved bytes back (nothing when it is not shown).
void ShowHighlight(HighlightBar& bar, int x, int y, bool on);

}  // namespace hangul
