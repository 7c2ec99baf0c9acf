#include "dialogs/help_line.h"

#include "dialogs/colour_scheme.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"

namespace dialogs {
namespace {

constexpr int kMonoLift = 80;

}  // namespace

int BottomY(int vga_y) {
  return hangul::IsHercules() ? vga_y - kMonoLift : vga_y;
}

void ShowHelpLine(const char* text) {
  const int y = BottomY(408);
  hangul::FillBox(50, y, 590, BottomY(425), 15);
  const hangul::ScopedTextStyle style(Colours().message_text);
  hangul::PutText(50, y, text);
}

}  // namespace dialogs
