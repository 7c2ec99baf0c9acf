// The stack of saved screen areas: commands put small boxes over the screen
// and take them away again in reverse order. Eleven entries at most.
//
// Rectangles are in pixels, except that one whose bottom edge is 24 or less
// is taken as text cells (x by 8, y by 16).
#pragma once

namespace hangul {

inline constexpr int kScreenStackSize = 11;

// 1 saved, 0 no memory for the image, -1 the stack is full.
int PushScreenArea(int x1, int y1, int x2, int y2);
// Puts the most recently saved area back and drops it; nothing when empty.
void PopScreenArea();
int ScreenStackCount();

// Pushes the area and draws a framed box over it: a thick raised frame, a
// pressed frame inside, and the middle filled with `fill`. Returns the
// push's result; nothing is drawn when it failed.
int MenuFrame(int x1, int y1, int x2, int y2, int fill);

// Empties the stack without drawing (start-up, tests).
void ResetScreenStack();

}  // namespace hangul
