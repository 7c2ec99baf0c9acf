// The machine as a whole: reset to power-on state (start-up and tests).
#pragma once

namespace platform {

// Video memory, palette, key queue, drives, printers, free memory and trace
// back to their start state; the front end stays as set.
void ResetAll();

}  // namespace platform
