/*
 * Lays out a message box from top to bottom, then runs the focus loop over its buttons. The button
 * drawing, the focus frame and the box size worked out by the two wrappers share the same pixel
 * offsets and text magnification, so they have to change together. The finished dialog stays on
 * the screen for the caller to clear.
 */
#include "hangul/widgets/button_dialog.h"

#include <vector>

#include "hangul/input/keys.h"
#include "hangul/screen/saved_rect.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/window.h"

namespace hangul {
namespace {

// Half the pixel width of a label at the current horizontal magnification.
int HalfLabelWidth(const char* label) {
  // Text length 6 gives 24 at magnification 1 and 48 at 2, since each step doubles it.
  return 4 * TextLength(label) * (1 << (TextScaleX() - 1));
}

}  // namespace

void DrawButton(int x, int y, const char* label, bool raised) {
  const int half = HalfLabelWidth(label);
  const int w = 2 * half + 10, h = 16 * TextScaleY() + 4;
  DrawFrame(x, y, x + w, y + h, raised ? kFrameThick : kFramePressed, true);
  const ScopedTextStyle style(13);
  PutText(x + w / 2 - half, y + 3, label);
}

int ButtonDialog(int x1, int y1, int x2, int y2, StringList lines, StringList buttons) {
  SaveBackgroundIfOn(x1, y1, x2, y2);
  DrawFrame(x1, y1, x2, y2, kFrameRaised, true);
  DrawFrame(x1 + 4, y1 + 4, x2 - 4, y2 - 4, kFrameSunken, false);

  const ScopedTextStyle style(13, 7);
  const int v = TextScaleY();
  const int line_count = static_cast<int>(lines.size());
  for (int i = 0; i < line_count; ++i) PutText(x1 + 10, y1 + 10 + 16 * v * i, lines[i]);
  const int b = y1 + 10 + 16 * v * line_count + 4;
  DrawEtchedHLine(x1 + 6, x2 - 6, b);

  const int n = static_cast<int>(buttons.size());
  // Without buttons the box is left drawn and no key is awaited; returning here also keeps n = 0
  // out of the division below.
  if (n == 0) return 0;
  const int pitch = (x2 - x1 - 31) / n;
  std::vector<int> centre(n);
  for (int j = 0; j < n; ++j) {
    // With x1 = 0, x2 = 331 and three buttons the pitch is 100 and the centres are 61, 161 and
    // 261.
    centre[j] = x1 + pitch / 2 + 11 + j * pitch;
    DrawButton(centre[j] - HalfLabelWidth(buttons[j]), b + 20, buttons[j], true);
  }

  int selected = 0;
  for (;;) {
    const int half = HalfLabelWidth(buttons[selected]);
    // The button spans centre - half to centre + half + 10, so the frame stands 5 pixels outside
    // it on both sides.
    const int fx1 = centre[selected] - half - 5, fy1 = b + 15;
    const int fx2 = centre[selected] + half + 15, fy2 = b + 16 * v + 30;
    const SavedRect under = SaveScreenRect(fx1, fy1, fx2, fy2);
    DrawFrame(fx1, fy1, fx2, fy2, kFrameSunken, false);
    const KeyCode key = GetKey(0);
    RestoreScreenRect(under);
    if (key == key::kEnter) break;
    if (key == key::kRight || key == key::kTab) selected = (selected + 1) % n;
    // Adding n keeps the remainder from going negative: from button 0 of 3, (0 + 3 - 1) % 3 is 2.
    if (key == key::kLeft) selected = (selected + n - 1) % n;
  }

  DrawButton(centre[selected] - HalfLabelWidth(buttons[selected]), b + 20, buttons[selected],
             false);
  return selected;
}

int ButtonDialogAt(int x, int y, StringList lines, StringList buttons) {
  const int width = TextBlockWidth(lines), height = TextBlockHeight(lines);
  return ButtonDialog(x, y, x + width + 32, y + height + 16 * TextScaleY() + 54, lines, buttons);
}

int ButtonDialogCentred(StringList lines, StringList buttons) {
  const BoxRect r = CentredBox(ViewportCentreX(), ViewportCentreY(), TextBlockWidth(lines) + 32,
                               TextBlockHeight(lines) + 16 * TextScaleY() + 54);
  return ButtonDialog(r.x1, r.y1, r.x2, r.y2, lines, buttons);
}

}  // namespace hangul
