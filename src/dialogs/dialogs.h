// The dialogs every command talks to the user through: the message box with
// its two-tone beep, the three-button question box, the centred and placed
// one-line input prompts, the titled choice dialogs, and the thin coloured
// drawing routines. Each dialog saves the screen under it and puts it back.
//
// Texts are Johab (write literals as "..."_jb). Line and item lists are
// hangul::StringList: a braced list of texts, or an array that may end with
// an empty text.
#pragma once

#include <span>

#include "hangul/input/keys.h"
#include "hangul/widgets/string_list.h"
#include "tables/field_rules.h"

namespace dialogs {

// The two-tone beep is hangul::Beep (hangul/input/refusal_beep.h).

// Reads keys until ESC.
void WaitForEsc();

// Beeps, shows a centred window with the title and the lines in the message
// colour, waits for ESC (no other key closes it) and puts the screen back.
void MessageBox(const char* title, hangul::StringList lines);
// Shows a centred window with the title and the lines in the dialog colour
// until any key is pressed, and puts the screen back.
void InfoBox(const char* title, hangul::StringList lines);

// A centred box with the lines and the buttons "  예  ", "아니오", "중지";
// only Enter closes it. Returns 0, 1 or 2.
inline constexpr int kAnswerYes = 0, kAnswerNo = 1, kAnswerStop = 2;
int QuestionBox(hangul::StringList lines);

// What a prompt takes: a value of a field of the given type (1..5), which
// shapes the text as the line editor shapes such a field (a date template,
// numbers without their leading blanks), or digits only.
struct PromptKind {
  int field_type = tables::kCharacterField;
  bool digits_only = false;
};
inline constexpr PromptKind kFreeText{};
inline constexpr PromptKind kDigits{tables::kNumericField, true};
constexpr PromptKind FieldValue(int field_type) {
  return PromptKind{field_type, false};
}

// One-line input prompts. buffer holds at least len + 4 bytes (a smaller
// buffer is refused: nothing is asked and 0 is returned): the text,
// NUL-terminated, and at index len + 3 the fresh flag (nonzero: an untouched
// default, shown empty and replaced by what is typed). The text is shaped
// for the kind and insert mode is off while the prompt runs.
//
// Centred prompt: returns the key that ended the edit (13, 27 or another
// ending key of the line editor), or 0 when the screen under it could not be
// saved (nothing is asked then).
hangul::KeyCode Prompt(const char* prompt, std::span<char> buffer, int len,
                       PromptKind kind = kFreeText);
// Placed prompt: the box's top left corner at (x, y).
hangul::KeyCode PromptAt(int x, int y, const char* prompt, std::span<char> buffer, int len,
                         PromptKind kind = kFreeText);
// A centred window titled `title` over a choice list of the first n items,
// starting on item `initial`. Returns the chosen index, or -1 for ESC.
int ChooseTitled(int initial, int n, const char* title, hangul::StringList items);
// The same, placed around text column a, row b and sized to the title and
// the items.
int ChooseAt(int a, int b, int initial, int n, const char* title, hangul::StringList items);
// A pop-up menu of the items with its top left corner at (x, y), in the
// dialog colours, starting on item `initial` (kept inside the list, since a
// damaged settings file can leave any value); the screen under it is put
// back whatever the answer. Returns the chosen index, or -1 for ESC.
int ChooseFromMenu(int x, int y, int initial, hangul::StringList items);
// Draws a framed, titled box listing the first n items at text column a,
// row b, and returns at once. The box is as wide as the longest item, or
// `min_width` characters when that is more.
void ShowItemBox(int a, int b, const char* title, hangul::StringList items, int n,
                 int min_width = 0);

// Drawing routines.
void FillRect(int x1, int y1, int x2, int y2, int colour);
// Text with its cells filled in bg; the text colours are put back afterwards.
void PutColouredText(int x, int y, int fg, int bg, const char* text);
// The same for printf-style formatted text (at most 259 bytes).
void PutColouredTextF(int x, int y, int fg, int bg, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Puts back the screen under the last box that saved its background.
void CloseLastBox();
// Clears the whole screen to black.
void ClearWholeScreen();

}  // namespace dialogs
