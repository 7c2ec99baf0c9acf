// The application dialogs: the message box's beep and ESC-only wait, the
// question box, the prompts with their geometry and text shaping, the
// titled choices, the item box, and that each leaves the screen as it was.
#include "dialogs/dialogs.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/colour_scheme.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/line_editor.h"
#include "hangul/widgets/screen_stack.h"
#include "hangul/widgets/window.h"
#include "hangul/widgets_fixture.h"
#include "platform/johab.h"
#include "platform/memory.h"
#include "tables/workfile.h"

namespace {

using widgets_test::Pixel;
using widgets_test::RunWithKeys;
using widgets_test::SameScreen;
using widgets_test::Snapshot;
using widgets_test::StillWaitingAfter;
using widgets_test::TextDrawnAt;

// Sets up a painted screen and no work file. Tests that leave a dialog open start the screen again
// before they go on.
class Dialogs : public testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
  }
};

TEST_F(Dialogs, MessageBoxBeepsTwoTonesAndLeavesOnlyWithEsc) {
  // Taken before the first run but compared after the second. That works because the screen is
  // started and painted in the same way again in between.
  const auto before = Snapshot();
  hangul::SetTextColour(2);
  // None of these keys may close the box, so the run ends with it still open.
  EXPECT_TRUE(StillWaitingAfter("<Enter> x <Space> <Tab> <F1>", [] {
    dialogs::MessageBox("제목"_jb, {"첫 줄"_jb, "<ESC>키를 누르세요."_jb});
    return 0;
  }));
  ASSERT_EQ(harness::Beeps().size(), 2u);
  EXPECT_EQ(harness::Beeps()[0].frequency_hz, 300);
  EXPECT_EQ(harness::Beeps()[0].duration_ms, 80);
  EXPECT_EQ(harness::Beeps()[1].frequency_hz, 200);
  EXPECT_EQ(harness::Beeps()[1].duration_ms, 80);

  // Clears away the box that the first run left on the screen.
  widgets_test::StartScreen();
  widgets_test::PaintBackground();
  hangul::SetTextColour(2);
  RunWithKeys("a <Enter> <Esc>", [] {
    dialogs::MessageBox("제목"_jb, {"첫 줄"_jb, "<ESC>키를 누르세요."_jb});
    return 0;
  });
  // All keys were used up, so the box did not close before the ESC.
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(SameScreen(before, Snapshot()));
  EXPECT_EQ(hangul::TextColour(), 2);
  EXPECT_FALSE(hangul::SaveBackgroundOn());
  // The lines in the message colour: a 19-byte widest line, two lines:
  // centred window from (227, 206), lines from (243, 244).
  EXPECT_EQ(TextDrawnAt(243, 244), "첫 줄");
  bool coloured = false;
  // The trace line carries the colour behind x and y, so the colour used can be checked although
  // the text colour has been put back since.
  for (const auto& line : harness::TraceLines())
    coloured |= line == "243 244 " + std::to_string(dialogs::Colours().message_text) + " -1 첫 줄";
  EXPECT_TRUE(coloured);
}

struct AnswerCase {
  const char* keys;
  int expected;
};

TEST_F(Dialogs, QuestionBoxAnswers) {
  // The result is the index of the chosen answer, 0 to 2. Tab moves like Right, and Left wraps
  // from 0 to 2. ESC is ignored: in the last case only the Right counts, which gives 1.
  const std::array<AnswerCase, 5> cases = {{
      {"<Enter>", 0},
      {"<Tab> <Enter>", 1},
      {"<Right> <Right> <Enter>", 2},
      {"<Left> <Enter>", 2},
      {"<Esc> <Right> <Esc> <Enter>", 1},
  }};
  const auto before = Snapshot();
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(RunWithKeys(c.keys, [] { return dialogs::QuestionBox({"끝낼까요 ?"_jb}); }),
              c.expected)
        << c.keys;
    EXPECT_TRUE(SameScreen(before, Snapshot())) << c.keys;
  }
  // Unlike the message box, the question box makes no sound.
  EXPECT_TRUE(harness::Beeps().empty());
  // Comes last because it leaves the box open.
  EXPECT_TRUE(
      StillWaitingAfter("<Esc> <Esc>", [] { return dialogs::QuestionBox({"끝낼까요 ?"_jb}); }));
}

struct PromptGeometry {
  int prompt_length;
  int len;
  int box_x1, box_x2, field_x;
};

TEST_F(Dialogs, CentredPromptBoxFollowsThePromptAndTheLength) {
  // The boxes are 30, 36 and 14 columns of 8 pixels wide: the 20-byte prompt decides the first and
  // the length of 30 the second. All are centred on x 320, and the field starts 16 pixels inside
  // the left edge.
  const std::array<PromptGeometry, 3> cases = {{
      {20, 16, 200, 440, 216},
      {10, 30, 176, 464, 192},
      {4, 8, 264, 376, 280},
  }};
  for (const PromptGeometry& c : cases) {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
    const auto before = Snapshot();
    const std::string prompt(static_cast<std::size_t>(c.prompt_length), 'p');
    // A prompt needs four bytes more than its length, since the fresh flag sits at index len + 3.
    std::vector<char> buffer(static_cast<std::size_t>(c.len) + 4, '\0');
    std::memcpy(buffer.data(), "abc", 3);
    // No ending key follows, so the prompt is still open when the pixels are read.
    harness::QueueKeys("x");
    harness::Run([&] { return static_cast<int>(dialogs::Prompt(prompt.c_str(), buffer, c.len)); });
    EXPECT_EQ(Pixel(c.box_x1, 160), 15) << c.prompt_length << "/" << c.len;
    // Colour 8 shows one pixel beyond the right edge, while the pixel just left of the box still
    // has the background.
    EXPECT_EQ(Pixel(c.box_x2 + 1, 225), 8) << c.prompt_length << "/" << c.len;
    EXPECT_EQ(Pixel(c.box_x1 - 1, 200), widgets_test::PixelIn(before, c.box_x1 - 1, 200));
    EXPECT_EQ(TextDrawnAt(c.field_x, 195), "abc") << c.prompt_length << "/" << c.len;
  }
}

TEST_F(Dialogs, PromptsReturnTheEndingKeyAndLeaveNoTrace) {
  const auto before = Snapshot();
  std::array<char, 14> buffer{};
  // The result is the key that ended the prompt: 13 for Enter, 27 for ESC and 336 for Down.
  EXPECT_EQ(RunWithKeys("h e y <Enter>",
                        [&] { return static_cast<int>(dialogs::Prompt("이름"_jb, buffer, 10)); }),
            13);
  EXPECT_STREQ(buffer.data(), "hey");
  EXPECT_TRUE(SameScreen(before, Snapshot())) << widgets_test::FirstDifference(before, Snapshot());
  // The screen saved under the prompt has been taken off the stack again; an entry left there
  // would show up in this count.
  EXPECT_EQ(hangul::ScreenStackCount(), 0);

  EXPECT_EQ(RunWithKeys(
                "<Del> <Esc>",
                [&] { return static_cast<int>(dialogs::PromptAt(40, 60, "이름"_jb, buffer, 10)); }),
            27);
  EXPECT_TRUE(SameScreen(before, Snapshot())) << widgets_test::FirstDifference(before, Snapshot());
  EXPECT_FALSE(hangul::SaveBackgroundOn());
  EXPECT_EQ(RunWithKeys(
                "<Down>",
                [&] { return static_cast<int>(dialogs::PromptAt(40, 60, "이름"_jb, buffer, 10)); }),
            336);
}

TEST_F(Dialogs, PlacedPromptBoxAndField) {
  std::array<char, 14> buffer{};
  std::memcpy(buffer.data(), "old", 3);
  harness::QueueKeys("x");
  // Prompt of 4 bytes, len 10: w = 11, box (40, 60)-(128, 124).
  harness::Run([&] { return static_cast<int>(dialogs::PromptAt(40, 60, "abcd", buffer, 10)); });
  EXPECT_EQ(Pixel(40, 60), 15);
  EXPECT_EQ(Pixel(129, 125), 8);
  // The field lies 16 pixels right of and 35 below the corner given: 40 + 16 = 56 and 60 + 35 =
  // 95. The centred prompt keeps the same distances, from y 160 to 195.
  EXPECT_EQ(TextDrawnAt(56, 95), "old");
}

TEST_F(Dialogs, PromptEditsInOverwriteModeAndPutsInsertBack) {
  std::array<char, 14> buffer{};
  std::memcpy(buffer.data(), "abc", 3);
  ASSERT_EQ(hangul::IsInsertMode(), 1);
  RunWithKeys("X <Enter>", [&] { return static_cast<int>(dialogs::Prompt("p", buffer, 10)); });
  // The X replaces the a; in insert mode the result would be "Xabc".
  EXPECT_STREQ(buffer.data(), "Xbc");
  EXPECT_EQ(hangul::IsInsertMode(), 1);

  // The other direction: a caller already in overwrite mode must get that mode back, not insert
  // mode.
  hangul::SetOverwriteMode();
  RunWithKeys("<Enter>", [&] { return static_cast<int>(dialogs::Prompt("p", buffer, 10)); });
  EXPECT_EQ(hangul::IsInsertMode(), 0);
}

TEST_F(Dialogs, FreshBufferIsShownEmptyAndReplaced) {
  std::array<char, 14> buffer{};
  std::memcpy(buffer.data(), "default", 7);
  buffer[13] = 1;  // len 10: the fresh flag at index 13
  RunWithKeys("n e w <Enter>", [&] { return static_cast<int>(dialogs::Prompt("p", buffer, 10)); });
  // The old text is gone as a whole. Without the flag, typing over it would give "newault".
  EXPECT_STREQ(buffer.data(), "new");
  // The prompt clears the flag, so it counts for one call only.
  EXPECT_EQ(buffer[13], 0);
  for (const auto& line : harness::TraceLines())
    EXPECT_EQ(line.find("default"), std::string::npos) << line;
}

struct ShapeCase {
  tables::FieldType type;
  const char* initial;
  bool fresh;
  const char* shown;   // drawn before editing ("" = nothing)
  const char* result;  // after Enter
};

TEST_F(Dialogs, TextIsShapedForTheFieldType) {
  // A date gets slashes at positions 2 and 5 and blanks at the end. In "123456" they replace the 3
  // and the 6, which leaves "12/45/  ". Numeric and computed values lose their leading blanks,
  // character text keeps them.
  const std::array<ShapeCase, 6> cases = {{
      {tables::FieldType::kDate, "123456", false, "12/45/  ", "12/45/  "},
      {tables::FieldType::kDate, "", true, "  /  /  ", "  /  /  "},
      {tables::FieldType::kDate, "99/01/02", false, "99/01/02", "99/01/02"},
      {tables::FieldType::kNumeric, " 15", false, "15", "15"},
      {tables::FieldType::kComputed, "   7", false, "7", "7"},
      {tables::FieldType::kCharacter, " 15", false, " 15", " 15"},
  }};
  for (const ShapeCase& c : cases) {
    widgets_test::StartScreen();
    // "12/45/  " is no valid date, yet Enter must end the prompt with it, and the switch must read
    // 1 again afterwards.
    hangul::EditorSwitches().validate_date_on_exit = 1;
    std::array<char, 12> buffer{};
    std::memcpy(buffer.data(), c.initial, std::strlen(c.initial));
    // With len 8 the fresh flag is at index 11, the last byte of the buffer.
    buffer[11] = c.fresh ? 1 : 0;
    RunWithKeys("<Enter>", [&] {
      return static_cast<int>(
          dialogs::Prompt("날짜"_jb, buffer, 8, dialogs::FieldValue(static_cast<int>(c.type))));
    });
    // Prompt of 4 bytes, len 8: h = 4, field at x 280.
    EXPECT_EQ(TextDrawnAt(280, 195), c.shown) << c.initial;
    EXPECT_STREQ(buffer.data(), c.result) << c.initial;
    EXPECT_EQ(hangul::EditorSwitches().validate_date_on_exit, 1) << c.initial;
  }
}

TEST_F(Dialogs, DigitsPromptTakesDigitsOnlyAndPutsTheEditorBack) {
  std::array<char, 10> buffer{};
  RunWithKeys("1 a 2 - <Enter>",
              [&] { return static_cast<int>(dialogs::Prompt("수", buffer, 6, dialogs::kDigits)); });
  // The a is refused, but the minus sign is accepted along with the digits.
  EXPECT_STREQ(buffer.data(), "12-");
  EXPECT_EQ(hangul::CurrentFieldType(), tables::kCharacterField);
  EXPECT_EQ(hangul::EditorSwitches().typed_field_mode, 0);
  // The next prompt takes letters again.
  RunWithKeys("a <Enter>", [&] { return static_cast<int>(dialogs::Prompt("수", buffer, 6)); });
  // The buffer still holds "12-", and the a overwrites its first character.
  EXPECT_STREQ(buffer.data(), "a2-");
}

TEST_F(Dialogs, PromptWithoutMemoryAsksNothingAndChangesNothing) {
  const auto before = Snapshot();
  std::array<char, 14> buffer{};
  std::memcpy(buffer.data(), "keep", 4);
  // Too little memory for the prompt to open. No keys are queued, so it has to return 0 before it
  // waits for one.
  platform::SetFreeMemoryBytes(64);
  EXPECT_EQ(dialogs::Prompt("p", buffer, 10, dialogs::kDigits), 0);
  // Put back at once, so the limit does not reach the later checks and tests.
  platform::ResetFreeMemory();
  EXPECT_STREQ(buffer.data(), "keep");
  EXPECT_TRUE(SameScreen(before, Snapshot()));
  EXPECT_EQ(hangul::IsInsertMode(), 1);
  // The call asked for kDigits, so a refusal that came too late could leave the typed mode on.
  EXPECT_EQ(hangul::EditorSwitches().typed_field_mode, 0);
  // A buffer too small for the length is refused the same way.
  std::array<char, 6> small{};
  // A length of 10 needs 14 bytes. Memory is available again here, so the refusal comes from the
  // buffer's size.
  EXPECT_EQ(dialogs::Prompt("p", small, 10), 0);
}

TEST_F(Dialogs, ChooseTitledWindowAndResult) {
  const auto before = Snapshot();
  const char* items[] = {"하나"_jb, "둘"_jb, "셋"_jb, "넷"_jb, "다섯"_jb};
  hangul::SetTextColour(6);
  // Down only moves the bar, so the window stays open for the pixel checks.
  harness::QueueKeys("<Down>");
  harness::Run([&] { return dialogs::ChooseTitled(0, 5, "선 택"_jb, items); });
  // "선 택" is five bytes: e = -5, p = 10, window (256, 134)-(376, 282).
  EXPECT_EQ(Pixel(256, 134), 15);
  EXPECT_EQ(Pixel(377, 283), 8);
  EXPECT_EQ(Pixel(255, 200), widgets_test::PixelIn(before, 255, 200));
  // The list inside: (270, 167)-(362, 269).
  EXPECT_EQ(Pixel(270, 167), 15);
  EXPECT_EQ(TextDrawnAt(276, 171), "하나");

  widgets_test::StartScreen();
  widgets_test::PaintBackground();
  hangul::SetTextColour(6);
  EXPECT_EQ(RunWithKeys("<Down> <Down> <Enter>",
                        [&] { return dialogs::ChooseTitled(0, 5, "선 택"_jb, items); }),
            2);
  EXPECT_TRUE(SameScreen(before, Snapshot()));
  EXPECT_EQ(hangul::TextColour(), 6);
  // ESC gives -1 whatever the bar stands on, here after starting on the last item.
  EXPECT_EQ(
      RunWithKeys("<Down> <Esc>", [&] { return dialogs::ChooseTitled(4, 5, "선 택"_jb, items); }),
      -1);
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

TEST_F(Dialogs, ChooseAtReturnsTheChoiceOrEscWithoutATrace) {
  const auto before = Snapshot();
  const char* items[] = {"first", "second", "third"};
  // Up from the first of three items wraps to the last, index 2.
  EXPECT_EQ(
      RunWithKeys("<Up> <Enter>", [&] { return dialogs::ChooseAt(30, 10, 0, 3, "choose", items); }),
      2);
  EXPECT_TRUE(SameScreen(before, Snapshot()));
  EXPECT_EQ(
      RunWithKeys("<Down> <Esc>", [&] { return dialogs::ChooseAt(30, 10, 0, 3, "choose", items); }),
      -1);
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

TEST_F(Dialogs, ChooseAtPlacesItsWindowAroundTheTextPosition) {
  // t = 6, w = 14 + 6 = 20: s = -6, h = -3; n = 3: p = 6.
  // Window (8 x 33, 16 x 9 - 6)-(8 x 47, 16 x 15 + 6) = (264, 138)-(376, 246).
  const char* items[] = {"first", "second", "third"};
  harness::QueueKeys("<Down>");
  harness::Run([&] { return dialogs::ChooseAt(30, 10, 0, 3, "choose", items); });
  EXPECT_EQ(Pixel(264, 138), 15);
  EXPECT_EQ(Pixel(377, 247), 8);
}

TEST_F(Dialogs, ShowItemBoxDrawsAndReturns) {
  hangul::SetTextColour(3);
  // Takes no key and stays on the screen after it returns, so the pixels can be read directly.
  dialogs::ShowItemBox(10, 5, "항목"_jb, {"abc", "de"}, 2);
  // x 80, y 80, c 3: box (80, 80)-(144, 170); grey fill (94, 113)-(133, 158).
  EXPECT_EQ(Pixel(80, 80), 15);
  EXPECT_EQ(Pixel(145, 171), 8);
  EXPECT_EQ(Pixel(94, 113), 7);
  EXPECT_EQ(Pixel(133, 158), 7);
  EXPECT_EQ(TextDrawnAt(102, 118), "abc");
  // The lines are 20 pixels apart: 118, then 138.
  EXPECT_EQ(TextDrawnAt(102, 138), "de");
  bool dialog_colour = false;
  for (const auto& line : harness::TraceLines())
    dialog_colour |= line == "102 138 " + std::to_string(dialogs::Colours().dialog_text) + " -1 de";
  EXPECT_TRUE(dialog_colour);
  EXPECT_EQ(hangul::TextColour(), 3);
}

TEST_F(Dialogs, ColouredTextRoutines) {
  hangul::SetTextColour(2);
  hangul::SetTextBackColour(9);
  // Takes a printf-style format, with the text and background colours in front of it.
  dialogs::PutColouredTextF(16, 32, 4, 15, "%d / %s", 12, "N");
  EXPECT_EQ(TextDrawnAt(16, 32), "12 / N");
  EXPECT_EQ(Pixel(16, 32), 15);  // opaque cells in the background colour
  EXPECT_EQ(hangul::TextColour(), 2);
  EXPECT_EQ(hangul::TextBackColour(), 9);
  dialogs::FillRect(0, 0, 9, 9, 5);
  // The far corner belongs to the filled area: 0 to 9 covers ten pixels each way.
  EXPECT_EQ(Pixel(9, 9), 5);
  dialogs::ClearWholeScreen();
  EXPECT_EQ(Pixel(639, hangul::ScreenBottom()), 0);
}

TEST_F(Dialogs, CloseLastBoxRestoresTheSavedBackground) {
  const auto before = Snapshot();
  // Saving has to be on while the window opens, or there is no background to bring back. It is off
  // again before the close, which must work without it.
  hangul::SetSaveBackground(1);
  hangul::OpenWindowCentred("t", {"line"});
  hangul::SetSaveBackground(0);
  dialogs::CloseLastBox();
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

}  // namespace
