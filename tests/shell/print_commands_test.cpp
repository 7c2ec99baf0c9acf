// The print-option, printer and keyboard-layout commands.
#include "shell/print_commands.h"

#include "shell/print_options.h"
#include "shell/screen_session.h"
#include "shell_fixture.h"
#include "tables/print_options.h"

namespace shell::test_support {
namespace {

// The print options are global and outlive a test, so they are reset on both sides. TearDown
// undoes SetUp in reverse order, with the base class last.
class PrintCommands : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    tables::ResetPrintOptions();
  }
  void TearDown() override {
    tables::ResetPrintOptions();
    ShellTest::TearDown();
  }
  // Runs one command on a started screen with the keys.
  harness::RunResult RunCommand(std::string_view keys, int (*command)()) {
    // The keys have to be queued before the run starts, because the command reads them as soon as
    // it asks for input. It must return int, as the run's result carries a status; the void
    // commands get small wrappers below.
    harness::QueueKeys(keys);
    return harness::Run([command] {
      StartScreen();
      return command();
    });
  }
};

TEST_F(PrintCommands, TypedNumbersAreStoredByTheOptionsRules) {
  struct Case {
    NumericOption option;
    const char* typed;
    std::int16_t stored;
  };
  // Just 0 and empty text are raised to a margin of 1, so -5 goes through unchanged. The port is
  // stored one lower than typed: "2" gives 1, and "-" reads as 0 and gives -1.
  const Case cases[] = {
      {NumericOption::kLeftMargin, "0", 1},  // a margin of 0 becomes 1
      {NumericOption::kLeftMargin, "", 1},
      {NumericOption::kLeftMargin, "15", 15},
      {NumericOption::kPort, "2", 1},  // typed from 1
      {NumericOption::kPort, "1", 0},
      {NumericOption::kLineSpacing, "45", 45},  // out of the prompt's range: kept
      {NumericOption::kTabSize, " 7", 7},
      {NumericOption::kLineSpacing, "-5", -5},  // a sign typed is kept
      {NumericOption::kLeftMargin, "-5", -5},
      {NumericOption::kPort, "-", -1},  // no digits: 0, minus 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Called directly, without the prompt, so that texts outside the prompt's range reach the
    // storing rules too.
    StoreNumericOption(c.option, c.typed);
    const tables::PrintOptions& o = tables::Options();
    // The last branch stands for line spacing, so a case with a new option needs its own branch
    // here.
    const std::int16_t value = c.option == NumericOption::kLeftMargin ? o.left_margin
                               : c.option == NumericOption::kPort     ? o.port
                               : c.option == NumericOption::kTabSize  ? o.tab_size
                                                                      : o.line_spacing;
    EXPECT_EQ(value, c.stored);
  }
}

// The reverse of storing: port 1 is shown as "2". Cutting keeps the leading digits, so 130 gives
// "13" and not "30". Line spacing was not touched and shows its reset value.
TEST_F(PrintCommands, PromptTextsStartWithTheCurrentValue) {
  tables::Options().port = 1;
  tables::Options().left_margin = 130;  // cut to the prompt's two digits
  EXPECT_EQ(NumericOptionText(NumericOption::kPort), "2");
  EXPECT_EQ(NumericOptionText(NumericOption::kLeftMargin), "13");
  EXPECT_EQ(NumericOptionText(NumericOption::kLineSpacing), "4");
}

// Gives the void command the int result that RunCommand expects.
int PrintOptionsMenu() {
  PrintOptionsCommand();
  return 0;
}

TEST_F(PrintCommands, OptionsMenuActions) {
  struct Case {
    const char* keys;
    std::int16_t margin, paper_choice, paper_width;
  };
  // After a reset the margin is 20, the paper choice 0 and the width 100, so a case expecting
  // these three expects no change. Up from paper 0 wraps to 3, and the width follows the choice to
  // 130.
  const Case cases[] = {
      // 왼쪽 띄기: the old "20" deleted, 0 typed; the menu stays open until ESC.
      {"<Down> <Enter> <Del> <Del> 0 <Enter> <Esc>", 1, 0, 100},
      // 용지 설정: Up from " A4 용지 " wraps to "프린터132".
      {"<Down> <Down> <Down> <Enter> <Up> <Enter> <Esc>", 20, 3, 130},
      // ESC in the paper list or the prompt keeps everything.
      {"<Down> <Down> <Down> <Enter> <Down> <Esc> <Esc>", 20, 0, 100},
      {"<Down> <Enter> <Del> 5 <Esc> <Esc>", 20, 0, 100},
      // A negative margin typed is stored as typed.
      {"<Down> <Enter> <Del> <Del> - 5 <Enter> <Esc>", -5, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Resets the options as well; otherwise the margin of 1 from the first case would carry over
    // into the second.
    SetUp();
    const auto result = RunCommand(c.keys, PrintOptionsMenu);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(tables::Options().left_margin, c.margin);
    EXPECT_EQ(tables::Options().paper_choice, c.paper_choice);
    EXPECT_EQ(tables::Options().paper_width, c.paper_width);
    // The menu and the boxes opened from it must have taken their saved areas off the stack again,
    // by Enter and ESC alike.
    EXPECT_EQ(hangul::ScreenStackCount(), 0);
  }
}

int PrinterChoice() {
  PrinterChoiceCommand();
  return 0;
}

int LayoutChoice() {
  KeyboardLayoutCommand();
  return 0;
}

// The runs build on each other with no reset between them: the ESC run starts from the value just
// stored, moves the bar off it, and must leave it alone.
TEST_F(PrintCommands, ChoiceListsStoreOnEnterAndKeepOnEsc) {
  EXPECT_FALSE(RunCommand("<Down> <Down> <Enter>", PrinterChoice).stopped);
  EXPECT_EQ(tables::Options().printer_model, tables::kHpLaser);
  EXPECT_FALSE(RunCommand("<Down> <Esc>", PrinterChoice).stopped);
  EXPECT_EQ(tables::Options().printer_model, tables::kHpLaser);

  EXPECT_FALSE(RunCommand("<Down> <Enter>", LayoutChoice).stopped);
  EXPECT_EQ(tables::Options().keyboard_layout, platform::KeyboardLayout::kThreeBeolsik);
  // Enter also has to switch the layout used for typing, not just the stored option.
  EXPECT_EQ(hangul::CurrentKeyboardLayout(), harness::Beolsik(3));
  EXPECT_FALSE(RunCommand("<Down> <Esc>", LayoutChoice).stopped);
  EXPECT_EQ(tables::Options().keyboard_layout, platform::KeyboardLayout::kThreeBeolsik);
  EXPECT_EQ(hangul::ScreenStackCount(), 0);
}

TEST_F(PrintCommands, PrinterChoiceStartsInsideTheListAfterADamagedFile) {
  // -1 is no place in the list. Enter without a move stores the item the bar starts on, so the
  // result shows where that was.
  tables::Options().printer_model = -1;
  EXPECT_FALSE(RunCommand("<Enter>", PrinterChoice).stopped);
  EXPECT_EQ(tables::Options().printer_model, tables::kEpson24Pin);
}

}  // namespace
}  // namespace shell::test_support
