// What the line editor needs from the modules above it: the status-line
// indicator redraws, the type of the current field and the date check. The modules that own
// these set the hooks at start-up; until then the indicators are not drawn
// and every field is a character field.
#pragma once

#include <optional>

namespace hangul {

// kStatusLine: the whole status line (the record number and its deletion
// state among the rest), for the record editing screens.
enum class Indicator { kInputMode, kInsertMode, kStatusLine };
using IndicatorHook = void (*)(Indicator which);
// nullptr: no redraw.
void SetIndicatorHook(IndicatorHook hook);
void RedrawIndicator(Indicator which);

// The type (1..5) of the current field.
using FieldTypeHook = int (*)();
void SetCurrentFieldTypeHook(FieldTypeHook hook);
int CurrentFieldType();

// While it lives the editor takes `type` as the current field's type,
// whatever the hook says: a prompt asks for a value of its own kind.
class ScopedFieldType {
 public:
  explicit ScopedFieldType(int type);
  ~ScopedFieldType();
  ScopedFieldType(const ScopedFieldType&) = delete;
  ScopedFieldType& operator=(const ScopedFieldType&) = delete;

 private:
  std::optional<int> previous_;
};

// The date check the editor runs on a date field's exit: 1 valid, 0
// invalid. The record screens replace it by one that also tells the user;
// nullptr: the rule alone (tables::IsValidDateText).
using DateCheckHook = int (*)(const char* text);
void SetDateCheckHook(DateCheckHook hook);
// The check set last (nullptr: the rule alone).
DateCheckHook DateCheckInForce();
int CheckDate(const char* text);

void ResetEditorHooks();

}  // namespace hangul
