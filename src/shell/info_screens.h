// The about screen and the drive choice that comes before loading a file.
#pragma once

namespace shell {

// The credits box; any key closes it.
void ShowAboutScreen();

// Lets the user pick drive A: to E: and makes it current → 0, or 27 when
// left with ESC (the current drive stays).
int ChooseDrive();

}  // namespace shell
