/*
 * Both functions draw the box before the editor starts, and neither puts the screen under it back
 * itself.
 */
#include "hangul/widgets/input_box.h"

#include "hangul/input/line_editor.h"
#include "hangul/widgets/window.h"

namespace hangul {

KeyCode InputBox(int x, int y, const char* title, std::span<char> buffer, int n) {
  // For n = 20 the box is 200 wide: 160 for the field and 20 on either side.
  OpenTitledBox(x, y, x + 8 * n + 40, y + 74, title);
  return EditField(x + 20, y + 40, buffer, n);
}

KeyCode InputBoxCentred(const char* title, std::span<char> buffer, int n) {
  const BoxRect r = CentredBox(ViewportCentreX(), ViewportCentreY(), 8 * n + 40, 74);
  OpenTitledBox(r.x1, r.y1, r.x2, r.y2, title);
  return EditField(r.x1 + 20, r.y1 + 40, buffer, n);
}

}  // namespace hangul
