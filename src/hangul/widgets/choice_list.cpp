/*
 * Draws a list box and, for the choosing functions, runs a key loop over it. The At and Centred
 * variants cap the items, size a box to them and hand both to the base function. Choosing keeps
 * its background in a local rectangle and leaves the shared slot's contents alone, while the
 * drawn-only boxes save into that slot for the caller to restore.
 */
#include "hangul/widgets/choice_list.h"

#include <algorithm>

#include "hangul/input/keys.h"
#include "hangul/screen/saved_rect.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/window.h"

namespace hangul {
namespace {

StringList Capped(StringList items) {
  return items.first(std::min<std::size_t>(items.size(), kMaxListItems));
}

BoxRect RectAt(int x, int y, StringList items) {
  const int width = TextBlockWidth(items), height = TextBlockHeight(items);
  // Text rows of 16 pixels are spread to 20: a text height of 80 gives 100, plus 3.
  return {x, y, x + width + 12, y + height * 20 / 16 + 3};
}

BoxRect RectCentred(StringList items) {
  return CentredBox(ViewportCentreX(), ViewportCentreY(), TextBlockWidth(items) + 12,
                    TextBlockHeight(items) * 20 / 16 + 3);
}

// The box reaches one pixel past (x2, y2): it is x2 - x1 + 1 wide from x1.
void DrawList(int x1, int y1, int x2, int y2, StringList items) {
  const int w = x2 - x1 + 1, h = y2 - y1 + 1, v = TextScaleY();
  DrawFrame(x1, y1, x1 + w, y1 + h, kFrameRaised, true);
  const ScopedTextStyle style(13);
  for (std::size_t i = 0; i < items.size(); ++i)
    PutText(x1 + 6, y1 + 4 + 20 * v * static_cast<int>(i), items[i]);
}

}  // namespace

int ChooseFromList(int x1, int y1, int x2, int y2, StringList items, int initial) {
  items = Capped(items);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1, v = TextScaleY();
  const int n = static_cast<int>(items.size());
  // Narrowed by 4 so that the bar, placed at x1 + 2, ends 2 pixels short of the box's right edge
  // x1 + w.
  HighlightBar bar = MakeHighlightBar(w - 4, 20 * v);
  SavedRect under;
  if (SaveBackgroundOn()) under = SaveScreenRect(x1, y1, x1 + w, y1 + h);
  DrawList(x1, y1, x2, y2, items);

  int k = initial;
  KeyCode key = 0;
  for (;;) {
    ShowHighlight(bar, x1 + 2, y1 + 2 + 20 * v * k, true);
    key = GetKey(0);
    ShowHighlight(bar, 0, 0, false);
    if (key == key::kEsc || key == key::kEnter) break;
    // An empty list leaves k alone; the wrap below would turn Up into n - 1 = -1, the result for
    // Esc.
    if (n == 0) continue;
    if (key == key::kUp) --k;
    if (key == key::kDown) ++k;
    if (k < 0) k = n - 1;
    if (k >= n) k = 0;
  }
  RestoreScreenRect(under);
  return key == key::kEsc ? -1 : k;
}

int ChooseFromListAt(int x, int y, StringList items, int initial) {
  // Capped before measuring, or the box would be sized to items that are not drawn.
  items = Capped(items);
  const BoxRect r = RectAt(x, y, items);
  return ChooseFromList(r.x1, r.y1, r.x2, r.y2, items, initial);
}

int ChooseFromListCentred(StringList items, int initial) {
  items = Capped(items);
  const BoxRect r = RectCentred(items);
  return ChooseFromList(r.x1, r.y1, r.x2, r.y2, items, initial);
}

void DrawListBox(int x1, int y1, int x2, int y2, StringList items) {
  items = Capped(items);
  // The extra pixel matches the x1 + w and y1 + h that DrawList paints to.
  SaveBackgroundIfOn(x1, y1, x2 + 1, y2 + 1);
  DrawList(x1, y1, x2, y2, items);
}

void DrawListBoxAt(int x, int y, StringList items) {
  items = Capped(items);
  const BoxRect r = RectAt(x, y, items);
  DrawListBox(r.x1, r.y1, r.x2, r.y2, items);
}

void DrawListBoxCentred(StringList items) {
  items = Capped(items);
  const BoxRect r = RectCentred(items);
  DrawListBox(r.x1, r.y1, r.x2, r.y2, items);
}

}  // namespace hangul
