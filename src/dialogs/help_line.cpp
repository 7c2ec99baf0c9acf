#include "dialogs/help_line.h"

#include "dialogs/colour_scheme.h"
#include <optional>
#include <string>
#include <string_view>

#include "hangul/screen/saved_rect.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "tables/field_values.h"

namespace dialogs {
namespace {

constexpr int kMonoLift = 80;

// What the help line held before a text was put over it.
std::optional<hangul::SavedRect>& Underneath() {
  static std::optional<hangul::SavedRect> saved;
  return saved;
}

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

void ShowOverHelpLine(const char* text) {
  auto& saved = Underneath();
  if (text == nullptr) {
    if (saved) hangul::RestoreScreenRect(*saved);
    saved.reset();
    return;
  }
  if (!saved) saved = hangul::SaveScreenRect(50, BottomY(408), 590, BottomY(425));
  // As much of it as the line holds, 67 bytes, cut at a whole character.
  const std::string_view all(text);
  ShowHelpLine(std::string(all.substr(0, tables::JohabPrefixLength(all, 67))).c_str());
}

}  // namespace dialogs
