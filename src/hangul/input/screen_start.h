// Bringing up the graphics screen with what draws text and edits fields on
// it, in the one order that works: the video type before the mode, the text
// layer before the drawing set.
#pragma once

#include <cstdint>

namespace hangul {

// Video type, graphics mode, the screen cleared to the colour, the text
// layer and the drawing set (with colour 13 blackened on VGA).
void StartGraphicsScreen(std::uint8_t clear_colour);

// The text state, the input mode, the line editor and its hooks as they are
// before anything has drawn or edited.
void ResetTextAndInput();

}  // namespace hangul
