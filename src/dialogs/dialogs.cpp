/*
 * Draws the program's boxes, questions and lists with the hangul widgets and returns what the user
 * chose. A box opened between SetSaveBackground(1) and SetSaveBackground(0) has what it covers
 * saved, and RestoreBackground puts that back; the message, question and titled list calls do both
 * themselves. ShowItemBox only draws, so its caller switches saving on first and restores
 * afterwards, for which CloseLastBox is the plain call. ChooseFromMenu relies on the screen-area
 * stack instead and pops it once the menu returns.
 */
#include "dialogs/dialogs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "dialogs/colour_scheme.h"
#include "hangul/input/keys.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/button_dialog.h"
#include "hangul/widgets/choice_list.h"
#include "hangul/widgets/popup_menu.h"
#include "hangul/widgets/screen_stack.h"
#include "hangul/widgets/window.h"
#include "platform/johab.h"
#include "platform/status.h"

namespace dialogs {
namespace {

// A count beyond the list is cut to its size and a negative one gives an empty list, so first()
// stays within its precondition.
hangul::StringList FirstItems(hangul::StringList items, int n) {
  return items.first(
      static_cast<std::size_t>(std::clamp<int>(n, 0, static_cast<int>(items.size()))));
}

// The choice list inside a titled window opened on (x1, y1)-(x2, y2).
int ChooseInWindow(int x1, int y1, int x2, int y2, int initial, hangul::StringList items) {
  // The insets leave room for the title above and the frame around: 33 pixels at the top, 13 at
  // the bottom and 14 at each side.
  return hangul::ChooseFromList(x1 + 14, y1 + 33, x2 - 14, y2 - 13, items, initial);
}

// A centred window with the title and the lines in `colour` over a saved
// background, kept up until `wait` returns; the text colour is put back.
void CentredWindowUntil(const char* title, hangul::StringList lines, int colour, void (*wait)()) {
  const hangul::ScopedTextStyle style(colour);
  hangul::SetSaveBackground(1);
  hangul::OpenWindowCentred(title, lines);
  wait();
  hangul::RestoreBackground();
  hangul::SetSaveBackground(0);
}

}  // namespace

void WaitForEsc() {
  // Other keys are read and dropped, so typing ahead can't close a message.
  while (hangul::GetKey(0) != hangul::key::kEsc) {
  }
}

void MessageBox(const char* title, hangul::StringList lines) {
  hangul::Beep();
  CentredWindowUntil(title, lines, Colours().message_text, &WaitForEsc);
}

void InfoBox(const char* title, hangul::StringList lines) {
  // Unlike MessageBox, this one doesn't beep and closes on whatever key comes first.
  CentredWindowUntil(title, lines, Colours().dialog_text, [] { hangul::GetKey(0); });
}

int QuestionBox(hangul::StringList lines) {
  hangul::SetSaveBackground(1);
  const int answer = hangul::ButtonDialogCentred(lines, {"  예  "_jb, "아니오"_jb, "중지"_jb});
  hangul::RestoreBackground();
  hangul::SetSaveBackground(0);
  return answer;
}

int ChooseTitled(int initial, int n, const char* title, hangul::StringList items) {
  items = FirstItems(items, n);
  const hangul::ScopedTextStyle style;
  const int t = hangul::TextLength(title);
  // The width follows the title alone, so long items don't widen the box: a title of 16 columns
  // gives e = 0 and 200 pixels, one of 20 gives e = 2 and 232.
  const int e = (t - 16) / 2;
  int p = 4 * n;
  // n / 2 drops the odd item, and the 14 pixels taken off for even counts make up for it: 4 items
  // give a box 130 pixels high and 5 give 148, about 20 more for each item.
  if (n % 2 == 0) p -= 14;
  p /= 2;
  const int x1 = 216 - 8 * e, y1 = 176 - 16 * (n / 2) - p;
  const int x2 = 416 + 8 * e, y2 = 240 + 16 * (n / 2) + p;
  hangul::SetSaveBackground(1);
  hangul::OpenTitledBox(x1, y1, x2, y2, title);
  hangul::SetSaveBackground(0);
  hangul::SetTextColour(Colours().dialog_text);
  const int chosen = ChooseInWindow(x1, y1, x2, y2, initial, items);
  hangul::RestoreBackground();
  return chosen;
}

int ChooseAt(int a, int b, int initial, int n, const char* title, hangul::StringList items) {
  items = FirstItems(items, n);
  const int t = hangul::TextLength(title);
  const int w = 14 + hangul::LongestTextLength(items);
  // The box is 2h + w columns wide. With title 10 and longest item 12, w = 26, s = -2 and h = -1,
  // so it spans 24 columns; once the title reaches w, the width is twice the title.
  const int s = t < w ? t - 12 : 2 * t - w;
  const int h = s / 2;
  int p = 4 * n;
  if (n % 2 == 0) p -= 14;
  // Longer lists get a box 8 pixels shorter: 12 items make it 282 high instead of 290.
  if (n > 11) p -= 8;
  p /= 2;
  const int x1 = 8 * (a - h), y1 = 16 * (b - n / 2) - p;
  const int x2 = 8 * (a + h + w), y2 = 16 * (b + n / 2 + 4) + p;
  hangul::SetSaveBackground(1);
  hangul::OpenTitledBox(x1, y1, x2, y2, title);
  hangul::SetSaveBackground(0);
  const int chosen = ChooseInWindow(x1, y1, x2, y2, initial, items);
  hangul::RestoreBackground();
  return chosen;
}

int ChooseFromMenu(int x, int y, int initial, hangul::StringList items) {
  const int start = std::clamp(initial, 0, static_cast<int>(items.size()) - 1);
  const int chosen = hangul::PopupMenu(x, y, start, Colours().dialog_text, 7, items);
  hangul::PopScreenArea();
  // ESC becomes -1 here, so callers test for a negative result rather than for kCancelled.
  return chosen == status::kCancelled ? -1 : chosen;
}

void ShowItemBox(int a, int b, const char* title, hangul::StringList items, int n,
                 int min_width) {
  items = FirstItems(items, n);
  const int x = 8 * a, y = 16 * b;
  const int c = std::max(hangul::LongestTextLength(items), min_width);
  // The top counts 16 pixels per row of b but the bottom counts 20, so the space under the items
  // grows with b: b = 5 and n = 3 put the top at 80 and the box's lower edge at 190.
  const int bottom = 20 * (b + n + 2);
  hangul::OpenTitledBox(x, y, x + 8 * c + 40, bottom - 10, title);
  hangul::FillBox(x + 14, y + 33, x + 8 * c + 29, bottom - 22, 7);
  const hangul::ScopedTextStyle style(Colours().dialog_text);
  for (std::size_t i = 0; i < items.size(); ++i)
    hangul::PutText(x + 22, y + 20 * static_cast<int>(i) + 38, items[i]);
}

void FillRect(int x1, int y1, int x2, int y2, int colour) {
  hangul::FillBox(x1, y1, x2, y2, colour);
}

void PutColouredText(int x, int y, int fg, int bg, const char* text) {
  hangul::PutTextColoured(x, y, text, fg, bg);
}

void PutColouredTextF(int x, int y, int fg, int bg, const char* format, ...) {
  char text[260];
  va_list args;
  va_start(args, format);
  // Text beyond 259 bytes is cut off; vsnprintf keeps the last byte of the buffer for the NUL.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  hangul::PutTextColoured(x, y, text, fg, bg);
}

void CloseLastBox() {
  hangul::RestoreBackground();
}

void ClearWholeScreen() {
  // The edges are asked for at each call, so the fill fits whichever screen is in use.
  hangul::FillBox(0, 0, hangul::ScreenRight(), hangul::ScreenBottom(), 0);
}

}  // namespace dialogs
