#include "hangul/input/line_editor.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "hangul/input/automaton.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/line_editor_buffer.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "platform/bios_keyboard.h"
#include "tables/field_rules.h"

namespace hangul {
namespace {

// Keys that end editing and are returned to the caller.
constexpr std::array<KeyCode, 21> kExitKeys = {
    key::kUp,   key::kDown, key::kPgUp,  key::kPgDn,  key::kCtrlPgUp, key::kCtrlPgDn,  key::kTab,
    key::kF1,   key::kF10,  key::kCtrlA, key::kCtrlD, key::kCtrlLeft, key::kCtrlRight, key::kAltS,
    key::kAltF, key::kAltR, key::kAltI,  key::kAltC,  key::kEnter,    key::kEsc,
    key::kStop,  // the text is kept as for any other way out
};

// The cursor changes phase after more than this many timer ticks.
constexpr std::uint32_t kBlinkTicks = 2;

bool IsExitKey(KeyCode k) {
  return std::find(kExitKeys.begin(), kExitKeys.end(), k) != kExitKeys.end();
}

struct Editor {
  Editor(int x0, int y0, int n) : x(x0), y(y0), field(n) {}
  int x, y;
  FieldBuffer field;
  int cursor = 0;
  int field_type = tables::kCharacterField;
  bool typed = false;
  ComposingSyllable composing{};
  std::uint32_t blink_start = 0;
  int blink_phase = 0;

  int n() const { return field.n; }
  bool DateField() const { return typed && field_type == tables::kDateField; }
  // Date fields keep their separators in place, so they are always
  // overwritten whatever the insert switch says.
  bool Inserting() const { return EditorSwitches().insert_mode != 0 && !DateField(); }
  // A date field's separators stand at 2 and 5 ("yy/mm/dd"); the cursor
  // steps over them from the position before or after one.
  bool BeforeSeparator(int p) const { return DateField() && (p == 1 || p == 4); }
  bool AfterSeparator(int p) const { return DateField() && (p == 3 || p == 6); }
};

// What a key did to the editing session.
enum class Outcome { kGoOn, kEnd, kFull };

// ---- drawing -------------------------------------------------------------

void DrawCell(const Editor& e, int i) {
  char s[3] = {' ', '\0', '\0'};
  if (e.field.IsLead(i)) {
    s[0] = e.field.bytes[i];
    s[1] = e.field.bytes[i + 1];
  } else if (e.field.bytes[i] != '\0') {
    s[0] = e.field.bytes[i];
  }
  PutTextOpaque(e.x + 8 * i, e.y, s);
}

// The plain look from a character boundary to the end of the field.
void DrawFrom(const Editor& e, int from) {
  for (int i = from; i < e.n(); i += e.field.CharWidth(i)) DrawCell(e, i);
}

void DrawCursorLook(const Editor& e) {
  const ScopedTextStyle style(IsHercules() ? TextColour() : kCursorColour);
  SetAsciiAttr(kCursorEffects);
  SetHangulAttr(kCursorEffects);
  DrawCell(e, e.cursor);
}

void ShowCursor(Editor& e) {
  DrawCursorLook(e);
  e.blink_phase = 1;
  e.blink_start = platform::TimerTicks();
}

void HideCursor(const Editor& e) {
  DrawCell(e, e.cursor);
}

void Blink(Editor& e) {
  const std::uint32_t now = platform::TimerTicks();
  if (now - e.blink_start <= kBlinkTicks) return;
  e.blink_phase ^= 1;
  if (e.blink_phase != 0)
    DrawCursorLook(e);
  else
    HideCursor(e);
  e.blink_start = now;
}

// ---- composing -----------------------------------------------------------

// The syllable being composed is always stored at the cursor; committing it
// in place only ends the composition.
void CommitInPlace(Editor& e) {
  e.composing = ComposingSyllable{};
}

// Ends the composition with the cursor behind the syllable, where typing
// goes on (on the syllable itself at the field's end).
void CommitBehind(Editor& e) {
  if (e.composing.Empty()) return;
  e.composing = ComposingSyllable{};
  e.cursor += 2;
  if (e.cursor >= e.n()) e.cursor -= 2;
}

// Room for a new syllable at position p.
bool RoomForSyllable(const Editor& e, int p) {
  if (p + 2 > e.n()) return false;
  return !e.Inserting() || std::max(e.field.UsedLength(), p) + 2 <= e.n();
}

// Makes the two bytes at p ready for a new syllable: opened in insert
// mode; blanked in overwrite mode, with the second half of a syllable that
// the blanking would cut.
void PrepareCell(Editor& e, int p) {
  if (e.Inserting()) {
    e.field.Open(p, 2);
    return;
  }
  const bool cuts_syllable = !e.field.IsLead(p) && e.field.IsLead(p + 1);
  e.field.bytes[p] = ' ';
  e.field.bytes[p + 1] = ' ';
  if (cuts_syllable) e.field.bytes[p + 2] = ' ';
}

// Stores the finished syllable at the cursor and makes room behind it for
// the next one. In insert mode a full field takes no further syllable:
// false, the cursor staying on the finished one. Overwriting at the field's
// end, the next syllable takes the last one's place.
bool CommitSyllable(Editor& e, ComposingSyllable finished) {
  e.field.StoreCode(e.cursor, finished.Code());
  e.composing = ComposingSyllable{};
  if (!RoomForSyllable(e, e.cursor + 2)) return !e.Inserting();
  e.cursor += 2;
  PrepareCell(e, e.cursor);
  return true;
}

// One jamo keystroke; false when the field has no room for it.
bool ComposeJamo(Editor& e, JamoValue v) {
  const StepResult r = CurrentKeyboardLayout() == platform::KeyboardLayout::kTwoBeolsik
                           ? TwoBeolsikStep(e.composing, v)
                           : ThreeBeolsikStep(e.composing, v);
  const int start = e.cursor;
  if (e.composing.Empty()) {
    if (!RoomForSyllable(e, e.cursor)) return false;
    PrepareCell(e, e.cursor);
  }
  if (r.commit && !CommitSyllable(e, r.committed)) {
    DrawFrom(e, start);
    return false;
  }
  e.composing = r.composing;
  e.field.StoreCode(e.cursor, e.composing.Code());
  // From the old cursor on: a final that moved on changed the finished
  // syllable there, and the text behind may have moved.
  DrawFrom(e, start);
  return true;
}

// Inserts or overwrites one byte at the cursor; false when the field is
// full (in insert mode the character that fills the last byte is stored).
bool InsertChar(Editor& e, char b) {
  CommitBehind(e);
  if (e.Inserting()) {
    if (e.field.UsedLength() >= e.n()) return false;
    e.field.Open(e.cursor, 1);
  }
  const int start = e.cursor;
  if (e.field.IsLead(start)) e.field.bytes[start + 1] = ' ';
  e.field.bytes[start] = b;
  DrawFrom(e, start);
  e.cursor += e.BeforeSeparator(start) ? 2 : 1;
  if (e.Inserting()) {
    if (e.field.UsedLength() > e.n() - 1) {
      e.cursor -= 1;
      return false;
    }
  } else if (e.cursor >= e.n()) {
    e.cursor = e.n() - 1;
  }
  return true;
}

// ---- editing keys --------------------------------------------------------

void MoveLeft(Editor& e) {
  if (e.cursor == 0) return;
  if (e.AfterSeparator(e.cursor))
    e.cursor -= 2;
  else
    e.cursor = e.field.PrevCharStart(e.cursor);
}

void MoveRight(Editor& e) {
  if (e.BeforeSeparator(e.cursor) && e.cursor + 2 < e.n()) {
    e.cursor += 2;
    return;
  }
  const int width = e.field.CharWidth(e.cursor);
  if (e.cursor + width >= e.n())
    Beep();
  else
    e.cursor += width;
}

void MoveToEnd(Editor& e) {
  const int used = e.field.UsedLength();
  if (used < e.n() - 1)
    e.cursor = used;
  else
    e.cursor = used > 0 ? e.field.PrevCharStart(used) : 0;
}

void DeleteAtCursor(Editor& e) {
  if (e.DateField()) {
    e.field.bytes[e.cursor] = '\0';
    DrawCell(e, e.cursor);
    return;
  }
  if (e.cursor >= e.field.UsedLength()) return;
  e.field.Remove(e.cursor, e.field.CharWidth(e.cursor));
  DrawFrom(e, e.cursor);
}

void Backspace(Editor& e) {
  if (!e.composing.Empty()) {
    e.composing = RemoveLastJamo(e.composing);
    if (e.composing.Empty())
      e.field.Remove(e.cursor, 2);
    else
      e.field.StoreCode(e.cursor, e.composing.Code());
    DrawFrom(e, e.cursor);
    return;
  }
  // In a date field the step back from behind a separator lands on the
  // digit after it, so the separator is never removed.
  if (e.AfterSeparator(e.cursor)) e.cursor += 1;
  if (e.cursor == 0) return;
  e.cursor = e.field.PrevCharStart(e.cursor);
  DeleteAtCursor(e);
}

void ToggleInputMode(Editor& e) {
  CommitBehind(e);
  if (IsHangulInput())
    SetEnglishInput();
  else
    SetHangulInput();
  RedrawIndicator(Indicator::kInputMode);
}

void ToggleInsertMode(Editor& e) {
  if (e.DateField()) return;
  CommitInPlace(e);
  EditorSwitches().insert_mode = EditorSwitches().insert_mode != 0 ? 0 : 1;
  RedrawIndicator(Indicator::kInsertMode);
}

// ---- character keys ------------------------------------------------------

// The typed-field filter: the byte to store, or 0 when the field's type
// refuses the key.
char TypedCharacter(const Editor& e, char c) {
  switch (e.field_type) {
    case tables::kNumericField:
    case tables::kComputedField:
    case tables::kDateField:
      return (std::isdigit(static_cast<unsigned char>(c)) || c == '-') ? c : '\0';
    case tables::kLogicalField: {
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return (u == 'T' || u == 'F') ? u : '\0';
    }
    default:
      return c;
  }
}

Outcome CharacterKey(Editor& e, char c) {
  const bool two_beolsik = CurrentKeyboardLayout() == platform::KeyboardLayout::kTwoBeolsik;
  const auto result = [two_beolsik](bool fits) {
    return two_beolsik && !fits ? Outcome::kFull : Outcome::kGoOn;
  };
  if (e.typed && e.field_type != tables::kCharacterField) {
    // Typed values are plain characters whatever the input mode.
    const char b = TypedCharacter(e, c);
    if (b == '\0') {
      Beep();
      return Outcome::kGoOn;
    }
    return result(InsertChar(e, b));
  }
  if (two_beolsik) {
    if (IsHangulInput() && std::isalpha(static_cast<unsigned char>(c)))
      return result(ComposeJamo(e, TwoBeolsikValue(c, IsShiftDown())));
    return result(InsertChar(e, c));
  }
  const JamoValue v = IsHangulInput() ? ThreeBeolsikValue(c, IsShiftDown()) : 0;
  if (v == 0)
    InsertChar(e, c);
  else if (IsLiteralValue(v))
    InsertChar(e, static_cast<char>(v));
  else
    ComposeJamo(e, v);
  return Outcome::kGoOn;
}

Outcome HandleKey(Editor& e, KeyCode k) {
  if (IsExitKey(k)) return Outcome::kEnd;
  switch (k) {
    case key::kLeft:
      CommitInPlace(e);
      MoveLeft(e);
      break;
    case key::kRight:
      CommitInPlace(e);
      MoveRight(e);
      break;
    case key::kHome:
      CommitInPlace(e);
      e.cursor = 0;
      break;
    case key::kEnd:
      CommitInPlace(e);
      MoveToEnd(e);
      break;
    case key::kInsert:
      ToggleInsertMode(e);
      break;
    case key::kDelete:
      CommitInPlace(e);
      DeleteAtCursor(e);
      break;
    case key::kBackspace:
      Backspace(e);
      break;
    case key::kSpace:
      if (IsShiftDown())
        ToggleInputMode(e);
      else
        InsertChar(e, ' ');
      break;
    case key::kHanYeong:
      ToggleInputMode(e);
      break;
    default:
      // Extended keys without a meaning here, and bytes that would start
      // half a Hangul code, are dropped.
      if (k > 0 && k < 128) return CharacterKey(e, static_cast<char>(k));
      break;
  }
  return Outcome::kGoOn;
}

// Both magnifications at 1 while the editor draws; the caller's text state
// is back on every way out.
class TextStateScope {
 public:
  TextStateScope() : ascii_(AsciiAttr()), hangul_(HangulAttr()) {}
  ~TextStateScope() {
    SetAsciiAttr(ascii_);
    SetHangulAttr(hangul_);
  }
  TextStateScope(const TextStateScope&) = delete;
  TextStateScope& operator=(const TextStateScope&) = delete;

 private:
  std::uint8_t ascii_, hangul_;
  UnmagnifiedText own_size_;
};

// Runs the key loop; returns the ending key and leaves the finished text in
// the caller's buffer.
KeyCode RunEditor(Editor& e, std::span<char> text) {
  TextStateScope text_state;
  e.field.Load(text.data());
  ShowCursor(e);
  KeyCode k = key::kNone;
  for (;;) {
    k = GetKey(1);
    if (k == key::kNone) {
      Blink(e);
      continue;
    }
    const std::vector<char> before = e.field.bytes;
    HideCursor(e);
    const Outcome outcome = HandleKey(e, k);
    if (EditorSwitches().track_changes != 0 && e.field.bytes != before)
      EditorSwitches().record_modified = 1;
    if (outcome == Outcome::kFull) k = key::kEnter;
    if (outcome != Outcome::kGoOn) break;
    ShowCursor(e);
  }
  CommitInPlace(e);
  HideCursor(e);
  const bool numeric =
      e.field_type == tables::kNumericField || e.field_type == tables::kComputedField;
  const int length =
      e.field.Finalize(EditorSwitches().right_align_numbers != 0 && e.typed && numeric);
  e.field.CopyOut(text, length);
  return k;
}

}  // namespace

LineEditorSwitches& EditorSwitches() {
  static LineEditorSwitches switches;
  return switches;
}

void ResetLineEditor() {
  EditorSwitches() = LineEditorSwitches{};
}

ScopedEditorSwitches::ScopedEditorSwitches() : found_(EditorSwitches()) {}

ScopedEditorSwitches::~ScopedEditorSwitches() {
  LineEditorSwitches& s = EditorSwitches();
  s.typed_field_mode = found_.typed_field_mode;
  s.right_align_numbers = found_.right_align_numbers;
  s.validate_date_on_exit = found_.validate_date_on_exit;
  s.track_changes = found_.track_changes;
}

void SetInsertMode() {
  EditorSwitches().insert_mode = 1;
}
void SetOverwriteMode() {
  EditorSwitches().insert_mode = 0;
}
int IsInsertMode() {
  return EditorSwitches().insert_mode != 0 ? 1 : 0;
}

void ClearFieldBuffer(std::span<char> buffer) {
  std::fill(buffer.begin(), buffer.end(), '\0');
}

KeyCode EditField(int x, int y, std::span<char> text, int n) {
  if (text.empty()) return key::kEnter;
  n = std::min(n, static_cast<int>(text.size()) - 1);
  if (n < 1) {
    text[0] = '\0';
    return key::kEnter;
  }
  Editor e(x, y, n);
  e.typed = EditorSwitches().typed_field_mode != 0;
  e.field_type = e.typed ? CurrentFieldType() : tables::kCharacterField;

  // A logical field takes T and F: English input while it is edited.
  const bool logical = e.field_type == tables::kLogicalField;
  const bool was_hangul = IsHangulInput() != 0;
  if (logical) {
    SetEnglishInput();
    RedrawIndicator(Indicator::kInputMode);
  }

  const KeyCode k = RunEditor(e, text);

  if (logical && was_hangul) {
    SetHangulInput();
    RedrawIndicator(Indicator::kInputMode);
  }
  if (e.DateField() && k != key::kEsc && EditorSwitches().validate_date_on_exit != 0 &&
      CheckDate(text.data()) == 0)
    return 0;
  return k;
}

}  // namespace hangul
