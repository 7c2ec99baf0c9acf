// Every process-wide record of the Hangul screen and keyboard back to its
// start: the screen state, the text writer, the input mode, the line editor
// and its hooks, the background slot and the screen-area stack.
#pragma once

namespace hangul {

void ResetAll();

}  // namespace hangul
