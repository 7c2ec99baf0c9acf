// The graphics screen's life: brought up at start, left for a child program
// and entered again after it, released at exit.
#pragma once

namespace shell {

// Video type, graphics mode, a cleared screen, the text layer and the
// drawing set (with colour 13 blackened on VGA).
void StartScreen();
// Colour 13 back, the text layer freed, text mode.
void ReleaseScreen();

// Text mode for a child program; the screen content is lost.
void LeaveGraphics();
// Graphics mode again after the child; the caller redraws.
void ReturnToGraphics();

}  // namespace shell
