/*
 * Lets the user change the print options and the keyboard layout, with the results kept in the
 * shared tables::Options(). For a number, AskNumericOption starts a placed prompt with
 * NumericOptionText and passes the typed text to StoreNumericOption. For a choice, a menu returns
 * an index, and a negative one leaves the options as they were.
 */
#include "shell/print_commands.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "hangul/input/keys.h"
#include "hangul/widgets/popup_menu.h"
#include "hangul/widgets/screen_stack.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "shell/print_options.h"
#include "tables/print_options.h"

namespace shell {

namespace {

struct OptionPrompt {
  int x, y;
  const char* text;
  int length;
};

// The enum value is the index into the table, so the rows must stay in the order of NumericOption.
const OptionPrompt& PromptOf(NumericOption option) {
  static const std::array<OptionPrompt, 4> prompts = {{
      {240, 160, "줄사이의 간격은 ? (0 - 30)"_jb, 2},
      {240, 180, "왼쪽띄기는 ? (1 - 99)"_jb, 2},
      {240, 200, "탭사이즈는 ? (1 - 99)"_jb, 2},
      {240, 220, "전송포트는 ? (1 - 2)"_jb, 1},
  }};
  return prompts[static_cast<std::size_t>(option)];
}

// Returns a reference into tables::Options(), so the same lookup serves reading in
// NumericOptionText and writing in StoreNumericOption.
std::int16_t& FieldOf(NumericOption option) {
  tables::PrintOptions& o = tables::Options();
  switch (option) {
    case NumericOption::kLineSpacing:
      return o.line_spacing;
    case NumericOption::kLeftMargin:
      return o.left_margin;
    case NumericOption::kTabSize:
      return o.tab_size;
    case NumericOption::kPort:
      return o.port;
  }
  return o.line_spacing;
}

// The number the typed text makes: blanks before it, a sign, the digits up
// to the first other byte; a text without digits is 0.
int TypedValue(std::string_view typed) {
  std::size_t i = 0;
  while (i < typed.size() && typed[i] == ' ') ++i;
  const bool negative = i < typed.size() && typed[i] == '-';
  if (i < typed.size() && (typed[i] == '-' || typed[i] == '+')) ++i;
  int value = 0;
  for (; i < typed.size() && typed[i] >= '0' && typed[i] <= '9'; ++i)
    value = value * 10 + (typed[i] - '0');
  // " 12a" stops at the letter and gives 12, and "-5" gives -5.
  return negative ? -value : value;
}

}  // namespace

std::string NumericOptionText(NumericOption option) {
  int value = FieldOf(option);
  // The port is held from 0 and shown from 1: a stored 0 appears as "1", and StoreNumericOption
  // takes the 1 off again.
  if (option == NumericOption::kPort) ++value;
  std::string text = std::to_string(value);
  // A value wider than the prompt loses its last digits: 130 in a two-byte prompt starts as "13".
  text.resize(std::min(text.size(), static_cast<std::size_t>(PromptOf(option).length)));
  return text;
}

void StoreNumericOption(NumericOption option, std::string_view typed) {
  int value = TypedValue(typed);
  // Zero also stands for an emptied prompt or a text without digits, so clearing the left margin
  // stores 1.
  if (option == NumericOption::kLeftMargin && value == 0) value = 1;
  if (option == NumericOption::kPort) value -= 1;
  FieldOf(option) = static_cast<std::int16_t>(value);
}

void AskNumericOption(NumericOption option) {
  const OptionPrompt& prompt = PromptOf(option);
  // The zero fill ends the starting text, and the string_view made from the buffer below relies on
  // such a zero to find the end of what was typed.
  std::vector<char> buffer(static_cast<std::size_t>(prompt.length) + 4, '\0');
  const std::string text = NumericOptionText(option);
  std::copy(text.begin(), text.end(), buffer.begin());
  const hangul::KeyCode key =
      dialogs::PromptAt(prompt.x, prompt.y, prompt.text, buffer, prompt.length, dialogs::kDigits);
  if (key == hangul::key::kEsc || key == 0) return;
  StoreNumericOption(option, std::string_view(buffer.data()));
}

// Choice and width must change together, since the settings file keeps just the width. The index
// is not checked and must be from 0 to kPaperCount - 1; index 3 gives width 130.
void ChoosePaper(int index) {
  tables::Options().paper_choice = static_cast<std::int16_t>(index);
  tables::Options().paper_width = PaperList()[static_cast<std::size_t>(index)].width;
}

void PrintOptionsCommand() {
  static const char* const kItems[] = {"줄 간격"_jb, "왼쪽 띄기"_jb, "탭 간격"_jb, "용지 설정"_jb,
                                       "전송 포트"_jb};
  // The handlers stand in the order of kItems, so a new item needs its handler at the same place.
  const std::array<hangul::MenuHandler, 5> handlers = {
      [] { AskNumericOption(NumericOption::kLineSpacing); },
      [] { AskNumericOption(NumericOption::kLeftMargin); },
      [] { AskNumericOption(NumericOption::kTabSize); },
      [] {
        std::array<const char*, kPaperCount> names{};
        for (int i = 0; i < kPaperCount; ++i) names[i] = PaperList()[i].label;
        const int chosen = dialogs::ChooseFromMenu(250, 223, tables::Options().paper_choice,
                                                   std::span<const char* const>(names));
        if (chosen >= 0) ChoosePaper(chosen);
      },
      [] { AskNumericOption(NumericOption::kPort); },
  };
  hangul::PopupActionMenu(300, 133, 0, 1, dialogs::Colours().dialog_text, kItems, handlers);
  hangul::PopScreenArea();
}

void PrinterChoiceCommand() {
  static const char* const kModels[] = {"엡슨 24핀"_jb, "엡슨  9핀"_jb, "HP 레이저"_jb,
                                        "잉크 제트"_jb};
  const int chosen = dialogs::ChooseFromMenu(300, 153, tables::Options().printer_model, kModels);
  if (chosen >= 0) tables::Options().printer_model = static_cast<std::int16_t>(chosen);
}

void KeyboardLayoutCommand() {
  static const char* const kLayouts[] = {"2벌식 자판"_jb, "3벌식 자판"_jb};
  const int chosen = dialogs::ChooseFromMenu(
      400, 90, static_cast<int>(tables::Options().keyboard_layout), kLayouts);
  if (chosen < 0) return;
  // The menu's items are in the order of the layouts' values.
  tables::Options().keyboard_layout = static_cast<platform::KeyboardLayout>(chosen);
  // Storing the option alone would not reach the Hangul input. StartAndRun makes the same call
  // after the settings are loaded.
  hangul::SetKeyboardLayout(tables::Options().keyboard_layout);
}

}  // namespace shell
