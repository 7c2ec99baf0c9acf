/*
 * Passes a tone to the current front end, first tracing its frequency and duration when tracing is
 * on.
 */
#include "platform/speaker.h"

#include <string>

#include "platform/frontend.h"
#include "platform/trace.h"

namespace platform {

void Beep(int frequency_hz, int duration_ms) {
  if (TraceEnabled())
    Trace("beep " + std::to_string(frequency_hz) + " " + std::to_string(duration_ms));
  CurrentFrontend().Beep(frequency_hz, duration_ms);
}

}  // namespace platform
