// The line editor: edits one field of Johab text in place on the screen,
// with a blinking block cursor, insert and overwrite modes, Hangul
// composition, and key filtering by field type for the fields of a record.
// It returns the key that ended editing. Not re-entrant.
#pragma once

#include <cstdint>
#include <span>

#include "hangul/input/keys.h"

namespace hangul {

// Switches that persist across calls; other modules set them.
struct LineEditorSwitches {
  std::int16_t insert_mode = 1;            // 1 insert, 0 overwrite (Insert toggles it)
  std::int16_t typed_field_mode = 0;       // 1: the current field's type filters the keys
  std::int16_t right_align_numbers = 0;    // 1: numeric/computed text right-aligned at the end
  std::int16_t validate_date_on_exit = 0;  // 1: a date field is checked when left (not by Esc)
  std::int16_t track_changes = 0;          // 1: a change sets record_modified
  std::int16_t record_modified = 0;        // cleared by the callers
};
LineEditorSwitches& EditorSwitches();
void ResetLineEditor();

// While it lives the caller may change the typed-field, right-align,
// date-check and change-tracking switches; it puts back the ones it found
// when it goes, on every way out.
class ScopedEditorSwitches {
 public:
  ScopedEditorSwitches();
  ~ScopedEditorSwitches();
  ScopedEditorSwitches(const ScopedEditorSwitches&) = delete;
  ScopedEditorSwitches& operator=(const ScopedEditorSwitches&) = delete;

 private:
  LineEditorSwitches found_;
};

// The cursor cell: inverse glyphs in light red. The monochrome screen shows
// light red as white, which would vanish on a white field, so there the
// cursor takes the text colour of the field instead.
inline constexpr std::uint8_t kCursorEffects = 0x02;
inline constexpr std::uint8_t kCursorColour = 12;

// Edits text (a buffer of at least n + 4 bytes holding the NUL-terminated
// initial text, already drawn by the caller) as a field of n bytes at pixel
// (x, y). On return the buffer holds the edited text, terminated, and the
// bytes behind it up to n + 4 are zero. Returns the ending key: Enter, Esc,
// an exit key, or 0 when a date field failed the date check.
KeyCode EditField(int x, int y, std::span<char> text, int n);

void SetInsertMode();
void SetOverwriteMode();
int IsInsertMode();  // 0 or 1

// Zeroes a text buffer before it is edited. (The editor takes the work
// file's current field itself when it starts.)
void ClearFieldBuffer(std::span<char> buffer);

}  // namespace hangul
