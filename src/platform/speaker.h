// The PC speaker.
#pragma once

namespace platform {

// A square-wave tone; silent (never an error) where there is no audio device.
void Beep(int frequency_hz, int duration_ms);

}  // namespace platform
