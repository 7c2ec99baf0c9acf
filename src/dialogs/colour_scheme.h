// The nine colour roles of the program, chosen once at start-up by adapter.
// On the monochrome screen the indices only select lit (15, 7) or dark (13)
// pixels.
#pragma once

#include <cstdint>

namespace dialogs {

struct ColourScheme {
  std::int16_t dialog_text = 1;        // dialogs and choice lists
  std::int16_t message_text = 4;       // message boxes and the help line
  std::int16_t menu_title = 14;        // menu-bar titles and field labels
  std::int16_t english_indicator = 6;  // "[ 영 문 ]" on the status line
  std::int16_t status_highlight = 5;   // record number, "수정", "[ 한 글 ]"
  std::int16_t form_accent = 3;        // entry form
  std::int16_t insert_indicator = 11;  // "삽입"
  std::int16_t work_area = 9;          // work-area background
  std::int16_t condition_accent = 12;  // condition builder, line editor's first colour
};

ColourScheme& Colours();
// Picks the VGA or the monochrome scheme.
void ChooseColourScheme(bool monochrome);
// Back to the VGA scheme (tests).
void ResetColourScheme();

}  // namespace dialogs
