/*
 * Paints bevels as nested rings, and moves a highlight by saving the pixels under it before
 * drawing and restoring them when it is hidden or shown elsewhere.
 */
#include "hangul/widgets/frame.h"

#include "hangul/screen/saved_rect.h"
#include "hangul/screen/screen.h"

namespace hangul {

void DrawFrameStyle(int x1, int y1, int x2, int y2, const FrameStyle& style, bool fill) {
  if (fill) FillBox(x1, y1, x2, y2, style.fill);
  for (int ring = 0; ring < style.thickness; ++ring) {
    DrawHLine(x1, x2, y1, style.light);
    DrawVLine(x1, y1, y2, style.light);
    // Drawn after the light edges, so the shared corners (x2, y1) and (x1, y2) end up dark.
    DrawVLine(x2, y1, y2, style.dark);
    DrawHLine(x1, x2, y2, style.dark);
    ++x1, ++y1, --x2, --y2;
  }
}

void DrawFrame(int x1, int y1, int x2, int y2, int style, bool fill) {
  DrawFrameStyle(x1, y1, x2, y2, FrameStyles[static_cast<std::size_t>(style)], fill);
}

HighlightBar MakeHighlightBar(int width, int height) {
  HighlightBar bar;
  bar.width = width;
  bar.height = height;
  return bar;
}

void ShowHighlight(HighlightBar& bar, int x, int y, bool on) {
  // A bar still shown is removed first, so the save below does not capture its own frame.
  if (bar.shown) {
    RestoreScreenRect(bar.saved);
    bar.saved = SavedRect{};
    bar.shown = false;
  }
  if (!on) return;
  bar.saved = SaveScreenRect(x, y, x + bar.width, y + bar.height);
  bar.shown = true;
  DrawFrame(x, y, x + bar.width, y + bar.height, kFrameThick, false);
}

}  // namespace hangul
