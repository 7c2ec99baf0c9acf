// The single background save slot: when switched on, the next window,
// button dialog or list box saves the screen under itself here, and the
// caller later puts it back (RestoreBackground) or drops it
// (DiscardBackground). A second save before either replaces the first.
#pragma once

namespace hangul {

void SetSaveBackground(int on);
bool SaveBackgroundOn();
// Widgets: saves (x1, y1)-(x2, y2) into the slot when the switch is on.
void SaveBackgroundIfOn(int x1, int y1, int x2, int y2);
void RestoreBackground();
void DiscardBackground();
// Switch off, slot empty (start-up, tests).
void ResetBackgroundSlot();

}  // namespace hangul
