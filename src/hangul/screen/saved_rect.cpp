/*
 * Sizes a buffer through the current drawing set, fills it, and later hands the same corners and
 * bytes back; each call goes to whichever back end Drawing() selects then.
 */
#include "hangul/screen/saved_rect.h"

#include "hangul/screen/screen.h"

namespace hangul {

SavedRect SaveScreenRect(int x1, int y1, int x2, int y2) {
  SavedRect saved{x1, y1, x2, y2, {}};
  saved.bytes.resize(Drawing().SaveRectSize(x1, y1, x2, y2));
  Drawing().SaveRect(x1, y1, x2, y2, saved.bytes.data());
  return saved;
}

void RestoreScreenRect(const SavedRect& saved) {
  if (saved.bytes.empty()) return;
  Drawing().RestoreRect(saved.x1, saved.y1, saved.x2, saved.y2, saved.bytes.data());
}

}  // namespace hangul
