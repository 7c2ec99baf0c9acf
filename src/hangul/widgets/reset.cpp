/*
 * Puts the screen, text, input and widget records back to their start through each module's own
 * reset.
 */
#include "hangul/widgets/reset.h"

#include "hangul/input/screen_start.h"
#include "hangul/screen/screen.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/screen_stack.h"

namespace hangul {

void ResetAll() {
  ResetScreenState();
  ResetTextAndInput();
  ResetBackgroundSlot();
  ResetScreenStack();
}

}  // namespace hangul
