// A rectangle of the screen saved through the drawing set, to be put back
// later exactly as it was.
#pragma once

#include <cstdint>
#include <vector>

namespace hangul {

struct SavedRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<std::uint8_t> bytes;  // empty: nothing saved
};

SavedRect SaveScreenRect(int x1, int y1, int x2, int y2);
// Draws the saved bytes back (nothing when none were saved).
void RestoreScreenRect(const SavedRect& saved);

}  // namespace hangul
