// The line editor driven by key scripts: composition, editing keys, full
// fields in both layouts, overwrite over Hangul, typed fields, the exit
// keys, the cursor look and its blinking.
#include "hangul/input/line_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "hangul/input/editor_hooks.h"
#include "hangul/input/keys.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "harness/harness.h"
#include "platform/johab.h"
#include "platform/video.h"
#include "tables/field_rules.h"

namespace {

// Top left pixel of the field in every test here; the pixel counts below start from it.
constexpr int kX = 80, kY = 64;

// What one editing session leaves behind; the key is the value EditField returned.
struct Edited {
  std::string text;  // UTF-8
  int key = -1;
  bool tail_zero = true;  // the bytes behind the terminator up to n + 4
};

// Runs EditField on an n-byte field holding `initial` (UTF-8) with the keys.
Edited Edit(int n, std::string_view initial, std::string_view keys) {
  // The initial text may be longer than n, which tests the cutting at the field's end, but it must
  // fit n + 4 bytes because the copy is not bounded. "a가나" has 5 bytes and goes into 7 for n = 3.
  std::vector<char> buffer(static_cast<std::size_t>(n) + 4, '\0');
  const auto johab = platform::johab::FromUtf8(initial);
  EXPECT_TRUE(johab.has_value()) << initial;
  if (johab) std::copy(johab->begin(), johab->end(), buffer.begin());
  // The whole script is queued first; Run then lets EditField consume it. If the keys run out
  // before EditField returns, stopped is set and the status is no exit key.
  harness::QueueKeys(keys);
  const harness::RunResult run =
      harness::Run([&] { return static_cast<int>(hangul::EditField(kX, kY, buffer, n)); });
  EXPECT_FALSE(run.stopped) << "still editing after: " << keys;
  Edited out;
  out.key = run.status;
  out.text = platform::johab::ToUtf8(buffer.data());
  // Starts at the terminator itself, so nothing of a longer earlier text may remain behind the
  // result.
  for (std::size_t i = std::strlen(buffer.data()); i < buffer.size(); ++i)
    out.tail_zero &= buffer[i] == '\0';
  return out;
}

// Starts each test with a fresh screen and Hangul input; tests that type Latin letters switch to
// English themselves.
class LineEditor : public testing::Test {
 protected:
  void SetUp() override {
    harness::StartScreen();
    hangul::SetHangulInput();
  }
};

enum Input { kEnglish, kHangul };
enum Mode { kOverwrite, kInsert };

// One row of the tables below: the state before editing, the keys, then the expected text and exit
// key.
struct Case {
  int layout;
  Input input;
  Mode mode;
  int n;
  const char* initial;
  const char* keys;
  const char* text;
  int key;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Every case sets layout, input and mode anew, because a case may change them, as the
    // Shift-Space cases do.
    hangul::ResetLineEditor();
    hangul::SetKeyboardLayout(harness::Beolsik(c.layout));
    c.input == kHangul ? hangul::SetHangulInput() : hangul::SetEnglishInput();
    c.mode == kInsert ? hangul::SetInsertMode() : hangul::SetOverwriteMode();
    const Edited e = Edit(c.n, c.initial, c.keys);
    const std::string where = std::to_string(c.layout) + "-beolsik, " + std::to_string(c.n) +
                              " bytes \"" + c.initial + "\", keys: " + c.keys;
    // Expectations rather than assertions, so one failing row does not hide the rows after it.
    EXPECT_EQ(e.text, c.text) << where;
    EXPECT_EQ(e.key, c.key) << where;
    EXPECT_TRUE(e.tail_zero) << where;
    harness::ClearTrace();
  }
}

// In 2-beolsik a consonant after a vowel first joins as the final and moves on when a vowel
// follows: r k s shows 간, and the next k turns it into 가나. Backspace takes the open syllable apart
// one keystroke at a time, so 와 goes to 오, ㅇ and nothing. Once closed, a syllable is deleted
// whole: three Backspaces after "rksk" remove ㅏ, ㄴ and then 가. In 3-beolsik finals have keys of
// their own, so nothing moves on.
TEST_F(LineEditor, ComposesAndTakesSyllablesApart) {
  RunCases({
      {2, kHangul, kInsert, 20, "", "rksrk <Enter>", "간가", 13},
      {2, kHangul, kInsert, 20, "", "rksk <Enter>", "가나", 13},
      {2, kHangul, kInsert, 20, "", "dhk <BS> <Enter>", "오", 13},
      {2, kHangul, kInsert, 20, "", "dhk <BS> <BS> <Enter>", "ㅇ", 13},
      {2, kHangul, kInsert, 20, "", "dhk <BS> <BS> <BS> <Enter>", "", 13},
      {2, kHangul, kInsert, 20, "ab", "<End> dhk <BS> <BS> <BS> <Enter>", "ab", 13},
      {2, kHangul, kInsert, 20, "AB", "<Right> rk <Enter>", "A가B", 13},
      {2, kHangul, kInsert, 20, "", "rk <BS> <BS> sk <Enter>", "나", 13},
      {2, kHangul, kInsert, 20, "", "rksk <BS> <BS> <Enter>", "가", 13},  // 가 is not reopened
      {2, kHangul, kInsert, 20, "", "rksk <BS> <BS> <BS> <Enter>", "", 13},
      {2, kHangul, kInsert, 20, "", "rk <Space> sk . <Enter>", "가 나.", 13},
      {2, kHangul, kInsert, 20, "", "rk1 <Enter>", "가1", 13},
      {3, kHangul, kInsert, 20, "", "kfa <BS> <Enter>", "가", 13},
      {3, kHangul, kInsert, 20, "", "kfhfs <Enter>", "가난", 13},
      {3, kHangul, kInsert, 20, "", "kf U , <Enter>", "가7,", 13},
      {2, kHangul, kInsert, 20, "", "rk <Esc>", "가", 27},
  });
}

// Toggling closes the open syllable: after 가 the next k is a Latin letter and does not join it.
TEST_F(LineEditor, ShiftSpaceAndTheHangulKeyToggleTheInput) {
  RunCases({
      {2, kHangul, kInsert, 10, "", "<Shift-Space> rk <Enter>", "rk", 13},
      {2, kEnglish, kInsert, 10, "", "<Shift-Space> rk <Enter>", "가", 13},
      {2, kHangul, kInsert, 10, "", "<Hangul> rk <Enter>", "rk", 13},
      {2, kHangul, kInsert, 10, "", "rk <Shift-Space> k <Enter>", "가k", 13},
      {2, kEnglish, kInsert, 10, "", "a <Space> b <Enter>", "a b", 13},
  });
}

// Movement and deletion work on whole characters, so Right and Delete in "가나다" remove both bytes
// of 나. Backspace at the start and Delete behind the text change nothing. Left closes a syllable
// being composed and steps back over one character, which is why "rksk <Left> <Del>" deletes 가 and
// keeps 나.
TEST_F(LineEditor, EditingKeys) {
  RunCases({
      {2, kEnglish, kInsert, 10, "abc", "<Del> <Enter>", "bc", 13},
      {2, kEnglish, kInsert, 10, "abc", "<End> <BS> <Enter>", "ab", 13},
      {2, kEnglish, kInsert, 10, "abc", "<Right> <BS> <Enter>", "bc", 13},
      {2, kEnglish, kInsert, 10, "abc", "<BS> <Enter>", "abc", 13},
      {2, kEnglish, kInsert, 10, "abc", "<End> <Del> <Enter>", "abc", 13},
      {2, kEnglish, kInsert, 10, "abc", "<End> <Home> x <Enter>", "xabc", 13},
      {2, kEnglish, kInsert, 10, "abc", "<End> <Left> x <Enter>", "abxc", 13},
      {2, kEnglish, kOverwrite, 10, "abc", "<Right> xyz <Enter>", "axyz", 13},
      {2, kEnglish, kInsert, 10, "가나다", "<Right> <Del> <Enter>", "가다", 13},
      {2, kEnglish, kInsert, 10, "가나다", "<End> <Left> <BS> <Enter>", "가다", 13},
      {2, kEnglish, kInsert, 10, "가나다", "<End> <Left> x <Enter>", "가나x다", 13},
      {2, kHangul, kInsert, 10, "", "rksk <Left> <Del> <Enter>", "나", 13},
      {2, kHangul, kInsert, 10, "", "rk <Del> <Enter>", "", 13},
      {2, kEnglish, kInsert, 10, "", "a <F2> <Alt-X> b <Enter>", "ab", 13},  // keys without meaning
      // A syllable that the field's end would cut in half is not taken over.
      {2, kEnglish, kInsert, 2, "a가", "<Enter>", "a", 13},
      {2, kEnglish, kInsert, 3, "a가나", "<Enter>", "a가", 13},
      // End: behind the text, or on the last character of a nearly full field.
      {2, kEnglish, kInsert, 4, "abc", "<End> x <Enter>", "abxc", 13},
  });
}

// The cursor may move past the text. Five Rights over "AB" bring it to position 5, so typing X
// fills positions 2 to 4 with spaces. Moving without typing leaves zeros, and the text keeps its
// length.
TEST_F(LineEditor, GapsBecomeSpacesTrailingSpacesStayZerosDoNot) {
  RunCases({
      {2, kEnglish, kInsert, 10, "AB", "<Right> <Right> <Right> <Right> <Right> X <Enter>",
       "AB   X", 13},
      {2, kEnglish, kInsert, 10, "", "ab <Space> <Space> <Enter>", "ab  ", 13},
      {2, kEnglish, kInsert, 10, "", "ab <Right> <Right> <Enter>", "ab", 13},
  });
}

// A filled field does not end at once while its last syllable can still take a final. In "rksk ek"
// the ㄷ first joins 나; the next k would move it to a third syllable, which has no room, so the
// result is 가나 and code 13. Rows without Enter in the keys rely on this ending. In overwrite mode,
// a one-byte character that replaces the last syllable leaves a space in its second byte, as in
// "가나. ".
TEST_F(LineEditor, FullFields) {
  RunCases({
      // 2-beolsik: the keystroke that fills (or does not fit) ends as Enter.
      {2, kEnglish, kInsert, 10, "", "abcdefghij", "abcdefghij", 13},
      {2, kHangul, kInsert, 4, "", "rksk ek", "가나", 13},
      {2, kHangul, kInsert, 5, "abc", "<End> rksk", "abc가", 13},  // the moved ㄴ does not fit
      {2, kHangul, kInsert, 4, "abc", "<End> r", "abc", 13},       // one free byte: no syllable
      // 3-beolsik: keys that do not fit are ignored.
      {3, kEnglish, kInsert, 10, "", "abcdefghij klm <Enter>", "abcdefghij", 13},
      {3, kHangul, kInsert, 4, "", "kfhfuf <Enter>", "가나", 13},
      {3, kHangul, kInsert, 4, "", "kfhfuf s <Enter>", "가나", 13},
      {3, kHangul, kInsert, 5, "abc", "<End> kf y <Enter>", "abc가", 13},
      // Overwrite: the last position takes every further character or syllable.
      {2, kEnglish, kOverwrite, 3, "", "abcde <Enter>", "abe", 13},
      {2, kHangul, kOverwrite, 6, "가나다", "<End> rksk <Enter>", "가나나", 13},
      {3, kHangul, kOverwrite, 6, "가나다", "<End> kfhf <Enter>", "가나나", 13},
      {2, kHangul, kOverwrite, 6, "가나다", "<End> rk. <Enter>", "가나. ", 13},
      {2, kHangul, kOverwrite, 5, "abcde", "<End> r <Enter>", "abcde", 13},  // odd end: no room
  });
}

TEST_F(LineEditor, TwoBeolsikFullFieldLeavesTheRestOfTheScript) {
  hangul::SetEnglishInput();
  const Edited e = Edit(10, "", "abcdefghij klm");
  EXPECT_EQ(e.key, 13);
  // The three letters after the gap are still queued; they belong to whatever reads keys next.
  EXPECT_FALSE(harness::ScriptDone());  // editing ended right after the tenth
}

// Replacing one byte of a syllable turns its other byte into a space. In "a가나" a new ㄱ covers the
// a and the first byte of 가, so the second byte becomes a space and 나 stays whole.
TEST_F(LineEditor, OverwriteOverHangulLeavesNoHalfSyllable) {
  RunCases({
      {2, kEnglish, kOverwrite, 10, "가나다", "a <Enter>", "a 나다", 13},
      {2, kEnglish, kOverwrite, 10, "가나다", "<End> <Left> ab <Enter>", "가나ab", 13},
      {2, kHangul, kOverwrite, 10, "a가나", "r <Enter>", "ㄱ 나", 13},
      {2, kHangul, kOverwrite, 10, "가나다", "<Right> rk <Enter>", "가가다", 13},
      {2, kHangul, kOverwrite, 10, "abcd", "<Right> rkr <Enter>", "a각d", 13},
      {3, kHangul, kOverwrite, 10, "x가나", "kf <Enter>", "가 나", 13},
  });
}

TEST_F(LineEditor, ExitKeysCommitAndReturnTheirCode) {
  const std::pair<const char*, int> keys[] = {
      {"<Up>", 328},         {"<Down>", 336},      {"<PgUp>", 329},  {"<PgDn>", 337},
      {"<Ctrl-PgUp>", 388},  {"<Ctrl-PgDn>", 374}, {"<Tab>", 9},     {"<F1>", 315},
      {"<F10>", 324},        {"<Ctrl-A>", 1},      {"<Ctrl-D>", 4},  {"<Ctrl-Left>", 371},
      {"<Ctrl-Right>", 372}, {"<Alt-S>", 287},     {"<Alt-F>", 289}, {"<Alt-R>", 275},
      {"<Alt-I>", 279},      {"<Alt-C>", 302},
  };
  for (const auto& [name, code] : keys) {
    // The exit key arrives while 가 is still being composed, so each key must also commit the open
    // syllable.
    const Edited e = Edit(10, "", std::string("rk ") + name);
    EXPECT_EQ(e.text, "가") << name;
    EXPECT_EQ(e.key, code) << name;
  }
}

TEST_F(LineEditor, RightOnTheLastPositionBeeps) {
  hangul::SetEnglishInput();
  hangul::SetOverwriteMode();
  // The first two Rights go from a to c and the third has nowhere to go. In overwrite mode x then
  // replaces c.
  const Edited e = Edit(3, "abc", "<Right> <Right> <Right> x <Enter>");
  EXPECT_EQ(e.text, "abx");  // the cursor stayed on c
  // One refusal sounds two tones, 300 Hz and then 200 Hz. The typed field tests therefore count
  // two beeps for each refused key.
  ASSERT_EQ(harness::Beeps().size(), 2u);
  EXPECT_EQ(harness::Beeps()[0].frequency_hz, 300);
  EXPECT_EQ(harness::Beeps()[1].frequency_hz, 200);
}

TEST_F(LineEditor, InsertTogglesTheModeAndRedrawsItsIndicator) {
  // Static because the hook is a lambda without captures, which can't reach an ordinary local. The
  // clear keeps a repeated run of the test from seeing old entries.
  static std::vector<hangul::Indicator> redraws;
  redraws.clear();
  hangul::SetIndicatorHook([](hangul::Indicator which) { redraws.push_back(which); });
  hangul::SetEnglishInput();
  // Insert switches to overwrite, so x replaces a. Shift-Space then turns on Hangul input, and
  // each switch redraws only its own indicator, in that order.
  const Edited e = Edit(10, "abc", "<Ins> x <Shift-Space> <Enter>");
  EXPECT_EQ(e.text, "xbc");
  EXPECT_EQ(hangul::IsInsertMode(), 0);
  EXPECT_EQ(hangul::IsHangulInput(), 1);
  EXPECT_EQ(redraws, (std::vector<hangul::Indicator>{hangul::Indicator::kInsertMode,
                                                     hangul::Indicator::kInputMode}));
}

// ---- typed fields --------------------------------------------------------

int g_field_type = tables::kCharacterField;

// Fixture for fields whose type limits what can be typed. The editor asks for the type through a
// hook, and the type is consulted with typed_field_mode on.
class TypedField : public LineEditor {
 protected:
  void SetUp() override {
    LineEditor::SetUp();
    // The lambda captures nothing and reads the global, which lets a test change the type without
    // setting the hook again.
    hangul::SetCurrentFieldTypeHook([] { return g_field_type; });
    hangul::EditorSwitches().typed_field_mode = 1;
  }
  // The type has to be set before Edit runs, since the editor asks for it while editing.
  Edited EditTyped(int type, int n, std::string_view initial, std::string_view keys) {
    g_field_type = type;
    return Edit(n, initial, keys);
  }
};

TEST_F(TypedField, NumericTakesDigitsAndMinusOnly) {
  for (const int layout : {2, 3}) {
    hangul::SetKeyboardLayout(harness::Beolsik(layout));
    // Starts the beep record anew, so the second layout does not count the beeps of the first.
    harness::ResetMachine();
    // The letters a and b are refused with two tones each, hence four beeps. Hangul input is on,
    // yet digits must arrive as digits.
    const Edited e = EditTyped(tables::kNumericField, 8, "", "a1-2b3 <Enter>");
    EXPECT_EQ(e.text, "1-23") << layout;  // digits stay digits in 3-beolsik too
    EXPECT_EQ(harness::Beeps().size(), 4u) << layout;
  }
}

// On exit the text moves to the right end of the field and spaces fill the front: 42 in 4 bytes
// becomes "  42". Gaps are kept, so "4  2" in 6 bytes moves as a whole by two. An empty field
// stays empty, and character fields are never moved.
TEST_F(TypedField, RightAlignment) {
  hangul::EditorSwitches().right_align_numbers = 1;
  EXPECT_EQ(EditTyped(tables::kNumericField, 4, "", "42 <Enter>").text, "  42");
  EXPECT_EQ(EditTyped(tables::kComputedField, 4, "", "7 <Tab>").text, "   7");
  EXPECT_EQ(EditTyped(tables::kNumericField, 4, "", "<Enter>").text, "");
  EXPECT_EQ(EditTyped(tables::kNumericField, 6, "", "4 <Right> <Right> 2 <Enter>").text, "  4  2");
  EXPECT_EQ(EditTyped(tables::kCharacterField, 4, "", "42 <Enter>").text, "42");
  hangul::EditorSwitches().right_align_numbers = 0;
  EXPECT_EQ(EditTyped(tables::kNumericField, 4, "", "42 <Enter>").text, "42");
}

TEST_F(TypedField, LogicalTakesTAndFInEnglishAndGivesHangulBack) {
  // The input mode each time the indicator is redrawn.
  static std::vector<int> modes;
  hangul::SetIndicatorHook([](hangul::Indicator) { modes.push_back(hangul::IsHangulInput()); });
  for (const int layout : {2, 3}) {
    modes.clear();
    harness::ResetMachine();
    hangul::SetKeyboardLayout(harness::Beolsik(layout));
    hangul::SetHangulInput();
    const Edited e = EditTyped(tables::kLogicalField, 1, "", "x t <Enter>");
    EXPECT_EQ(e.text, "T") << layout;
    EXPECT_EQ(harness::Beeps().size(), 2u) << layout;  // x refused
    // The editor goes to English on entry and back to Hangul on exit, with a redraw each time. The
    // small t is stored as a capital.
    EXPECT_EQ(modes, (std::vector<int>{0, 1})) << layout;
    EXPECT_EQ(hangul::IsHangulInput(), 1) << layout;
  }
  modes.clear();
  hangul::SetEnglishInput();
  EXPECT_EQ(EditTyped(tables::kLogicalField, 1, "", "f <Enter>").text, "F");
  EXPECT_EQ(hangul::IsHangulInput(), 0);
  // English was already on, so there is one redraw on entry and nothing to give back on exit.
  EXPECT_EQ(modes, (std::vector<int>{0}));
}

// In "92/01/15" the separators sit at positions 2 and 5, and the cursor skips them in both
// directions. Typing replaces digits in place, and deleting blanks a digit instead of closing the
// gap, so the length stays 8.
TEST_F(TypedField, DateFieldsKeepTheirSeparators) {
  struct DateCase {
    const char* keys;
    const char* text;
  };
  // In the last row the digits 1 to 5 go to positions 0, 1, 3, 4 and 6; then 6, 7 and 8 each land
  // on position 7, which ends up holding 8.
  const DateCase cases[] = {
      {"<Right> <Right> 7 <Enter>", "92/71/15"},           // Right from 1 goes to 3
      {"<Right> <Right> <Right> 59 <Enter>", "92/05/95"},  // typing at 4 moves on to 6
      {"<Right> <Right> <Del> <Enter>", "92/ 1/15"},       // Delete leaves a blank
      {"<Right> <Right> <BS> <Enter>", "92/ 1/15"},        // Backspace at 3 blanks 3
      {"<Right> <Right> <BS> 3 <Enter>", "92/31/15"},
      {"<Right> <Right> <Right> <Right> <Left> <Left> 8 <Enter>", "92/81/15"},  // Left: 6 to 4 to 3
      {"<End> 9 <Enter>", "92/01/19"},
      {"<Ins> 8 <Enter>", "82/01/15"},          // Insert does nothing here
      {"<Home> 12345678 <Enter>", "12/34/58"},  // the last position takes the rest
  };
  for (const DateCase& c : cases) {
    // Insert mode is on before each case to show that date fields overwrite regardless, and that
    // editing leaves the mode as it was.
    hangul::SetInsertMode();
    const Edited e = EditTyped(tables::kDateField, 8, "92/01/15", c.keys);
    EXPECT_EQ(e.text, c.text) << c.keys;
    EXPECT_EQ(hangul::IsInsertMode(), 1) << c.keys;
  }
}

// With the check on, a bad date makes EditField return 0 instead of the exit key's code, here for
// month 13 with Tab. Escape leaves without the check, so the user is not trapped in the field.
// With the switch off the same date is accepted.
TEST_F(TypedField, DateCheckOnExit) {
  hangul::EditorSwitches().validate_date_on_exit = 1;
  EXPECT_EQ(EditTyped(tables::kDateField, 8, "  /  /  ", "711021 <Enter>").key, 13);
  const Edited bad = EditTyped(tables::kDateField, 8, "  /  /  ", "711301 <Tab>");
  EXPECT_EQ(bad.key, 0);
  EXPECT_EQ(bad.text, "71/13/01");  // the text is kept for the next try
  EXPECT_EQ(EditTyped(tables::kDateField, 8, "  /  /  ", "711301 <Esc>").key, 27);
  hangul::EditorSwitches().validate_date_on_exit = 0;
  EXPECT_EQ(EditTyped(tables::kDateField, 8, "  /  /  ", "711301 <Enter>").key, 13);
}

// A plain test, as the rule works on text alone. Once a year is given, month and day must be
// complete. 71/02/29 passes although 71 is no leap year, while months 00 and 13 and days 00 and 32
// fail.
TEST(DateRule, ValidAndInvalidDates) {
  const std::pair<const char*, int> cases[] = {
      {"71/10/21", 1}, {"99/12/31", 1}, {"  /  /  ", 1}, {"", 1},         {"71/02/29", 1},
      {"71/13/01", 0}, {"71/00/10", 0}, {"71/02/32", 0}, {"71/02/00", 0}, {"71/1 /  ", 0},
      {"71/  /  ", 0}, {"  /05/40", 1},  // a blank year passes whatever follows
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(tables::IsValidDateText(text), valid) << text;
}

// Moving the cursor, toggling the insert mode and a Backspace at the start are not changes. Insert
// is pressed twice so that the mode is the same for the following cases. Leaving with Escape still
// counts the typed space.
TEST_F(LineEditor, TrackChangesOnlyWhenTheTextChanges) {
  hangul::SetEnglishInput();
  hangul::EditorSwitches().track_changes = 1;
  const std::pair<const char*, int> cases[] = {
      {"<Right> <Home> <End> <Ins> <Ins> <Enter>", 0},
      {"<BS> <Enter>", 0},
      {"x <Enter>", 1},
      {"<Del> <Enter>", 1},
      {"<Space> <Esc>", 1},
  };
  for (const auto& [keys, modified] : cases) {
    // Cleared for every case, so that a flag set by one case can't carry over to the next.
    hangul::EditorSwitches().record_modified = 0;
    Edit(10, "abc", keys);
    EXPECT_EQ(hangul::EditorSwitches().record_modified, modified) << keys;
  }
}

// ---- the cursor ----------------------------------------------------------

// How many pixels of a cell show the colour.
int CountColour(int x, int width, int colour) {
  // Covers the full height of 16 rows, so a one-byte cell has 128 pixels and a syllable 256.
  int count = 0;
  for (int y = kY; y < kY + 16; ++y)
    for (int i = x; i < x + width; ++i) count += hangul::ReadPixel(i, y) == colour;
  return count;
}

TEST_F(LineEditor, TheCursorBlinksEveryThreeTicks) {
  const int back = hangul::TextBackColour();
  struct Blink {
    const char* keys;
    int cursor_x;
    bool cursor_look;
  };
  // After two ticks the cursor is still shown, after three it is hidden, and after six it is back.
  // The last case also moves the cursor one cell of 8 pixels.
  const Blink cases[] = {
      {"", kX, true},
      {"<Wait 2>", kX, true},
      {"<Wait 3>", kX, false},
      {"<Wait 3> <Wait 3>", kX, true},
      {"<Wait 3> <Space>", kX + 8, true},  // a key shows the cursor again
  };
  hangul::SetEnglishInput();
  for (const Blink& c : cases) {
    // Removes what the previous case drew, so only this case's cursor is counted.
    hangul::ClearScreen();
    std::vector<char> buffer(14, '\0');
    harness::QueueKeys(c.keys);
    // The script holds no exit key. Run therefore stops the editor once the keys are used up, and
    // the screen is examined as it looks in the middle of editing.
    EXPECT_TRUE(harness::Run([&] {
                  return static_cast<int>(hangul::EditField(kX, kY, buffer, 10));
                }).stopped);
    // An empty position under the cursor is a solid light red block.
    EXPECT_EQ(CountColour(c.cursor_x, 8, hangul::kCursorColour), c.cursor_look ? 128 : 0) << c.keys;
    // A hidden cursor must leave the whole cell in the background colour, not merely without red.
    if (!c.cursor_look) {
      EXPECT_EQ(CountColour(c.cursor_x, 8, back), 128) << c.keys;
    }
  }
}

TEST_F(LineEditor, TheCursorShowsTheCharacterInInverse) {
  hangul::SetEnglishInput();
  std::vector<char> buffer(14, '\0');
  // Left puts the cursor back on the A, whose strokes then appear in the background colour on a
  // red block.
  harness::QueueKeys("A <Left>");
  EXPECT_TRUE(harness::Run([&] {
                return static_cast<int>(hangul::EditField(kX, kY, buffer, 10));
              }).stopped);
  const int red = CountColour(kX, 8, hangul::kCursorColour);
  const int back = CountColour(kX, 8, hangul::TextBackColour());
  EXPECT_GT(red, 64);
  EXPECT_GT(back, 8);  // the letter's strokes
  // The two colours add up to the whole cell, so no pixel keeps the normal text colour.
  EXPECT_EQ(red + back, 128);
  // The next cell holds the plain look of an empty position.
  EXPECT_EQ(CountColour(kX + 8, 8, hangul::TextBackColour()), 128);
}

TEST_F(LineEditor, TheComposingSyllableIsShownUnderTheCursor) {
  std::vector<char> buffer(14, '\0');
  harness::QueueKeys("rk");
  EXPECT_TRUE(harness::Run([&] {
                return static_cast<int>(hangul::EditField(kX, kY, buffer, 10));
              }).stopped);
  // The cursor is two cells wide over a syllable, even one still being composed: 16 by 16 pixels,
  // mostly red, with the strokes in the background colour.
  const int red = CountColour(kX, 16, hangul::kCursorColour);
  EXPECT_GT(red, 128);
  EXPECT_LT(red, 256);
  EXPECT_EQ(red + CountColour(kX, 16, hangul::TextBackColour()), 256);
}

TEST_F(LineEditor, OnTheMonochromeScreenTheCursorIsTheTextColour) {
  // Replaces the screen the fixture started, so Hangul input is switched on again afterwards.
  harness::StartScreen(platform::Adapter::Mono, 15);
  hangul::SetHangulInput();  // black (13) on white (15)
  std::vector<char> buffer(14, '\0');
  harness::QueueKeys("rk");
  EXPECT_TRUE(harness::Run([&] {
                return static_cast<int>(hangul::EditField(kX, kY, buffer, 10));
              }).stopped);
  // Here ReadPixel gives 0 for dark and 15 for white pixels, not the colour number of the text.
  const int dark = CountColour(kX, 16, 0);
  EXPECT_GT(dark, 128);  // a dark block with the syllable's strokes left white
  EXPECT_LT(dark, 256);
  EXPECT_EQ(CountColour(kX + 16, 8, 15), 128);  // the next cell: a plain blank
}

TEST_F(LineEditor, TheCallersTextStateComesBack) {
  // The editor draws with the same global text settings as its caller and has to restore them. The
  // four values all differ, so a restore that mixed up two of them would be noticed.
  hangul::SetTextScaleX(2);
  hangul::SetTextScaleY(3);
  hangul::SetAsciiAttr(0x80);
  hangul::SetTextColour(4);
  Edit(10, "", "rk <Enter>");
  EXPECT_EQ(hangul::TextScaleX(), 2);
  EXPECT_EQ(hangul::TextScaleY(), 3);
  EXPECT_EQ(hangul::AsciiAttr(), 0x80);
  EXPECT_EQ(hangul::TextColour(), 4);
}

}  // namespace
