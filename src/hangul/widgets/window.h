// Titled windows: a raised panel with a title bar and a white client area,
// placed by its corners, at a point, or centred on the viewport, with lines
// of text in the client area. Also the text-block metrics the widgets size
// themselves by.
#pragma once

#include <cstdint>
#include <string>

#include "hangul/widgets/string_list.h"

namespace hangul {

inline constexpr int WindowTitleColour = 15;
inline constexpr int WindowTitleBarColour = 8;

struct Panel {
  std::string title;
  int width = 0;
  int height = 0;
  int style = 2;
  int title_colour = WindowTitleColour;
  int title_bar_colour = WindowTitleBarColour;
};

// Draws the panel with its top left corner at (x, y), reaching to
// (x + width, y + height).
void DrawPanel(const Panel& panel, int x, int y);

// The window's panel is x2 - x1 + 1 by y2 - y1 + 1 pixels from (x1, y1);
// with the background slot on it saves the screen under it first. Lines are
// drawn at (x1 + 16, y1 + 38 + 16 i) in the current text colour.
void OpenWindow(int x1, int y1, int x2, int y2, const char* title, StringList lines);
// Sized to the lines: right edge x + width + 32, bottom y + height + 54.
void OpenWindowAt(int x, int y, const char* title, StringList lines);
// Sized to the lines and centred on the viewport (a little below its middle).
void OpenWindowCentred(const char* title, StringList lines);
void OpenTitledBox(int x1, int y1, int x2, int y2, const char* title);

// The client area of a window opened on (x1, y1)-(x2, y2): cleared to white,
// or scrolled by n rows of pixels with white coming in.
void ClearWindowClient(int x1, int y1, int x2, int y2);
void ScrollWindowClientUp(int x1, int y1, int x2, int y2, int n);
void ScrollWindowClientDown(int x1, int y1, int x2, int y2, int n);

// A box by its corners.
struct BoxRect {
  int x1, y1, x2, y2;
};
// The box of width x2 - x1 by height y2 - y1 around (cx, cy): (size + 1) / 2
// pixels each way, so an odd size comes out one pixel larger.
BoxRect CentredBox(int cx, int cy, int width, int height);
// Where OpenWindowCentred puts the window of these lines.
BoxRect CentredWindowBox(StringList lines);

// Pixel size of a block of lines at the current magnification.
std::int32_t TextBlockHeight(StringList lines);
std::int32_t TextBlockWidth(StringList lines);

// The viewport's centre, where centred boxes go.
int ViewportCentreX();
int ViewportCentreY();

}  // namespace hangul
