/*
 * Keeps the switch and the saved rectangle in one function-local static. Saving alone looks at the
 * switch, so a rectangle saved earlier can still be restored or dropped after it is turned off.
 */
#include "hangul/widgets/background_slot.h"

#include "hangul/screen/saved_rect.h"

namespace hangul {
namespace {

struct BackgroundSlot {
  bool on = false;
  SavedRect saved;
};

BackgroundSlot& Slot() {
  static BackgroundSlot slot;
  return slot;
}

}  // namespace

void SetSaveBackground(int on) {
  Slot().on = on != 0;
}
bool SaveBackgroundOn() {
  return Slot().on;
}

void SaveBackgroundIfOn(int x1, int y1, int x2, int y2) {
  if (Slot().on) Slot().saved = SaveScreenRect(x1, y1, x2, y2);
}

void RestoreBackground() {
  RestoreScreenRect(Slot().saved);
  DiscardBackground();
}

void DiscardBackground() {
  Slot().saved = SavedRect{};
}

void ResetBackgroundSlot() {
  Slot() = BackgroundSlot{};
}

}  // namespace hangul
