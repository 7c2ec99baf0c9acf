// What the line editor needs from the modules above it: the status-line
// indicator redraws and the type of the current field. The modules that own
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

void ResetEditorHooks();

}  // namespace hangul
