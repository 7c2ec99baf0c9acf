// What the line editor needs from the modules above it: the beep, the
// status-line indicator redraws, the type of the work file's current field
// and the date check. The modules that own these set the hooks at start-up;
// until then the beep sounds, the indicators are not drawn, every field is a
// character field and dates are checked by the date rule alone.
#pragma once

namespace hangul {

// The field types of a data file's structure, as the editor sees them.
inline constexpr int kCharacterField = 1;
inline constexpr int kNumericField = 2;
inline constexpr int kLogicalField = 3;
inline constexpr int kDateField = 4;
inline constexpr int kComputedField = 5;

// The refusal beep: 300 Hz for 80 ms, then 200 Hz for 80 ms.
void Beep();

enum class Indicator { kInputMode, kInsertMode };
using IndicatorHook = void (*)(Indicator which);
// nullptr: no redraw.
void SetIndicatorHook(IndicatorHook hook);
void RedrawIndicator(Indicator which);

// The type (1..5) of the work file's current field.
using FieldTypeHook = int (*)();
void SetCurrentFieldTypeHook(FieldTypeHook hook);
int CurrentFieldType();

// The date rule on the 8-byte text "yy/mm/dd": 1 valid, 0 invalid. The year
// is not tested and the day is not compared with the month; an empty date
// (blank year) is valid.
int IsValidDateText(const char* text);
// The check the editor runs: 1 valid, 0 invalid. The entry form replaces it
// by one that also tells the user; the default is the rule alone.
using DateCheckHook = int (*)(const char* text);
void SetDateCheckHook(DateCheckHook hook);
int CheckDate(const char* text);

void ResetLineEditorHooks();

}  // namespace hangul
