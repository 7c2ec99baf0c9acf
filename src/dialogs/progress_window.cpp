/*
 * Ties a message window to the life of an object: the constructor switches background saving on
 * just for the opening, and the destructor restores what was saved. ShowCount draws separately and
 * needs no object.
 */
#include "dialogs/progress_window.h"

#include <string>

#include "dialogs/colour_scheme.h"
#include "dialogs/help_line.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/window.h"

namespace dialogs {

ProgressWindow::ProgressWindow(int x, int y, const char* title, const char* line_1,
                               const char* line_2) {
  hangul::SetSaveBackground(1);
  const hangul::ScopedTextStyle style(Colours().message_text);
  hangul::OpenWindowAt(x, BottomY(y), title, {line_1, line_2});
  hangul::SetSaveBackground(0);
}

ProgressWindow::~ProgressWindow() {
  hangul::RestoreBackground();
}

void ShowCount(std::uint32_t count, int end) {
  const std::string digits = std::to_string(count);
  const int n = static_cast<int>(digits.size());
  const int y = BottomY(237);
  // With count 1234 and end 250, the cleared area starts at 218 and the text at 219, four cells of
  // 8 pixels ending at 250.
  hangul::FillBox(end - 8 * n, y, 260, BottomY(253), 15);
  const hangul::ScopedTextStyle style(Colours().message_text);
  hangul::PutText(end + 1 - 8 * n, y, digits.c_str());
}

}  // namespace dialogs
