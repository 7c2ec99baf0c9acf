/*
 * Draws a titled box sized for n bytes, then runs the field editor inside it and returns its key.
 */
#include "hangul/input_box.h"

#include "hangul/line_editor.h"
#include "hangul/window.h"

namespace hangul {

KeyCode InputBox(int x, int y, const char* title, std::span<char> buffer, int n) {
  OpenTitledBox(x, y, x + 8 * n + 40, y + 74, title);
  return EditField(x + 20, y + 40, buffer, n);
}

KeyCode InputBoxCentred(const char* title, std::span<char> buffer, int n) {
  const int cx = ViewportCentreX(), cy = ViewportCentreY();
  // Equals 4n + 20: n = 10 gives 60, so the width is 120.
  const int half_w = (8 * n + 41) / 2;
  OpenTitledBox(cx - half_w, cy - 37, cx + half_w, cy + 37, title);
  return EditField(cx - half_w + 20, cy + 3, buffer, n);
}

}  // namespace hangul
