/*
 * Sounds two falling tones in turn through the platform speaker.
 */
#include "hangul/input/refusal_beep.h"

#include "platform/speaker.h"

namespace hangul {

void Beep() {
  platform::Beep(300, 80);
  platform::Beep(200, 80);
}

}  // namespace hangul
