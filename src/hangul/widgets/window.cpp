/*
 * Draws titled windows and works out their size and place. The text metrics give a size, a corner
 * or centre turns it into a rectangle, and OpenWindow saves the background if the slot is on,
 * draws the panel and then writes the lines. The client functions take the same corners as
 * OpenWindow, not those of the client area.
 */
#include "hangul/widgets/window.h"

#include <algorithm>

#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/frame.h"

namespace hangul {

void DrawPanel(const Panel& panel, int x, int y) {
  const int w = panel.width, h = panel.height, d = panel.style;
  DrawFrame(x, y, x + w, y + h, d, true);
  // 5 - d pairs the styles: an outer 2 gets an inner 3, and the reverse.
  DrawFrame(x + 8, y + 8, x + w - 8, y + h - 8, 5 - d, true);
  DrawFrame(x + 8, y + 8, x + 24, y + 28, kFrameRaised, true);
  DrawFrame(x + w - 24, y + 8, x + w - 8, y + 28, kFrameRaised, true);
  FrameStyle bar = FrameStyles[kFrameTitleBar];
  // bar is a copy, so the shared style table keeps its own fill.
  bar.fill = static_cast<std::int16_t>(panel.title_bar_colour);
  DrawFrameStyle(x + 24, y + 8, x + w - 24, y + 28, bar, true);
  DrawFrame(x + 12, y + 32, x + w - 12, y + h - 12, kFrameWhite, true);

  const ScopedTextStyle style(panel.title_colour);
  const int length = TextLength(panel.title.c_str());
  // Centred at 8 pixels a byte: x = 100, w = 200 and 10 bytes start at 200 - 40 = 160.
  PutText((2 * x + w) / 2 - 4 * length, y + 10, panel.title.c_str());
}

void OpenWindow(int x1, int y1, int x2, int y2, const char* title, StringList lines) {
  {
    // The panel's title at its own size; the lines at the caller's.
    const UnmagnifiedText own_size;
    Panel panel;
    panel.title = title;
    panel.width = x2 - x1 + 1;
    panel.height = y2 - y1 + 1;
    // Must come before DrawPanel, or the slot would save the window itself.
    SaveBackgroundIfOn(x1, y1, x1 + panel.width, y1 + panel.height);
    DrawPanel(panel, x1, y1);
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    PutText(x1 + 16, y1 + 38 + 16 * static_cast<int>(i), lines[i]);
}

void OpenWindowAt(int x, int y, const char* title, StringList lines) {
  const int width = TextBlockWidth(lines), height = TextBlockHeight(lines);
  // 32 is a 16-pixel margin on each side; 54 is the 38 above the first line plus 16 below.
  OpenWindow(x, y, x + width + 32, y + height + 54, title, lines);
}

BoxRect CentredBox(int cx, int cy, int width, int height) {
  const int half_w = (width + 1) / 2, half_h = (height + 1) / 2;
  return {cx - half_w, cy - half_h, cx + half_w, cy + half_h};
}

// The size of OpenWindowAt, a little below the viewport's middle.
BoxRect CentredWindowBox(StringList lines) {
  // The 20 added before halving lowers the centre by 10 pixels.
  return CentredBox(ViewportCentreX(), (ViewportTop() + ViewportBottom() + 20) / 2,
                    TextBlockWidth(lines) + 32, TextBlockHeight(lines) + 54);
}

void OpenWindowCentred(const char* title, StringList lines) {
  const BoxRect r = CentredWindowBox(lines);
  OpenWindow(r.x1, r.y1, r.x2, r.y2, title, lines);
}

void OpenTitledBox(int x1, int y1, int x2, int y2, const char* title) {
  OpenWindow(x1, y1, x2, y2, title, {});
}

void ClearWindowClient(int x1, int y1, int x2, int y2) {
  FillBox(x1 + 13, y1 + 33, x2 - 13, y2 - 13, 15);
}

void ScrollWindowClientUp(int x1, int y1, int x2, int y2, int n) {
  Drawing().ScrollRectUp(x1 + 13, y1 + 33, x2 - 13, y2 - 13, n, 15);
}

void ScrollWindowClientDown(int x1, int y1, int x2, int y2, int n) {
  Drawing().ScrollRectDown(x1 + 13, y1 + 33, x2 - 13, y2 - 13, n, 15);
}

std::int32_t TextBlockHeight(StringList lines) {
  return static_cast<std::int32_t>(lines.size()) * 16 * TextScaleY();
}

std::int32_t TextBlockWidth(StringList lines) {
  // Each step of the horizontal scale doubles the width: 5 bytes at scale 3 give 5 * 8 * 4 = 160.
  return static_cast<std::int32_t>(LongestTextLength(lines)) * 8 * (1 << (TextScaleX() - 1));
}

int ViewportCentreX() {
  return (ViewportLeft() + ViewportRight()) / 2;
}
int ViewportCentreY() {
  return (ViewportTop() + ViewportBottom()) / 2;
}

}  // namespace hangul
