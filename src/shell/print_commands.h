// The menu commands that change the print options and the keyboard layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// The numeric options of the print-options menu.
enum class NumericOption { kLineSpacing, kLeftMargin, kTabSize, kPort };

// The prompt's starting text: the option's current value in decimal (the
// port counted from 1), cut to the prompt's length.
std::string NumericOptionText(NumericOption option);
// Stores typed digits: the left margin is at least 1, the port is typed
// from 1. Values outside the prompt's range are otherwise kept as typed.
void StoreNumericOption(NumericOption option, std::string_view typed);
// Asks for one option with the placed prompt; ESC keeps the old value.
void AskNumericOption(NumericOption option);

// Sets the paper choice and its width.
void ChoosePaper(int index);

// 인쇄 옵션: the action menu of the five options.
void PrintOptionsCommand();
// 프린터 선택.
void PrinterChoiceCommand();
// 자판 상태: stores the layout and hands it to the Hangul input.
void KeyboardLayoutCommand();

}  // namespace shell
