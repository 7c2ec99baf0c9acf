// The help line at the bottom of the main screen, where menus and commands
// tell the user what to do next, and the rule that lifts every position
// anchored to the bottom of the screen by 80 pixels on the 400-line screen.
#pragma once

namespace dialogs {

// A y of the 480-line layout anchored to the bottom, on the screen in use.
int BottomY(int vga_y);

// Clears the help line and writes the text there in the message colour.
void ShowHelpLine(const char* text);

// A text over the help line: the first call keeps what the line showed,
// nullptr puts it back (the file chooser's full names).
void ShowOverHelpLine(const char* text);

}  // namespace dialogs
