// The main menu driven by key scripts: the bar, the pull-downs, the
// shortcuts and the commands that set and drop the work file.
#include "shell/main_menu.h"
#include "shell/menu_state.h"
#include "shell/screen_session.h"
#include "shell_fixture.h"
#include "tables/mox_format.h"
#include "tables/structure.h"

namespace shell::test_support {
namespace {

using MainMenu = ShellTest;

// A table of three records whose fields show every line shape of the
// structure view.
std::string SampleTable(std::string_view password) {
  tables::Structure s;
  struct Field {
    const char* name;
    tables::FieldType type;
    int width, attribute;
  };
  const Field fields[] = {
      {"NAME", tables::FieldType::kCharacter, 20, 0},
      {"AGE", tables::FieldType::kNumeric, 3, 0},
      {"BORN", tables::FieldType::kDate, 8, 1},
      {"OK", tables::FieldType::kLogical, 1, 0},
  };
  for (const auto& f : fields) {
    // The count serves as the next free slot and grows with each field, so NAME goes to slot 0 and
    // the count ends at 4.
    auto& d = s.fields[static_cast<std::size_t>(s.count++)];
    tables::SetFieldName(d, f.name);
    d.type = f.type;
    d.width = static_cast<std::int16_t>(f.width);
    d.attribute = static_cast<std::int16_t>(f.attribute);
  }
  // Runs once all the fields are filled in. The record length is taken after it and used both in
  // the header and for the size of the body.
  tables::AssignOffsets(s);
  const auto length = static_cast<std::uint16_t>(tables::RecordLengthOf(s));
  const auto header = tables::EncodeHeader(s, length, 0, 3, "TITLE", password);
  std::string bytes(header.begin(), header.end());
  // The header announces 3 records, so three blank ones of that length have to follow it.
  bytes.append(3 * static_cast<std::size_t>(length), '\0');
  return bytes;
}

TEST_F(MainMenu, LeftAndRightWrapOnTheBarAndFromAnOpenPullDown) {
  struct Case {
    const char* keys;
    int menu;
    const char* shown;  // an item label of the pull-down left open, or nullptr
  };
  // The bar has seven menus, 0 to 6: Left from 0 gives 6 and Right from 6 gives 0. From an open
  // pull-down the same keys also open the neighbour's list, which its label in the trace proves.
  const Case cases[] = {
      {"<Esc> <Left>", 6, nullptr},
      {"<Esc> <Left> <Right>", 0, nullptr},
      {"<Esc> <Enter> <Left>", 6, "자판  상태"},
      {"<Esc> <Left> <Enter> <Right>", 0, "모다온이란"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each case needs the bar back on menu 0 and an empty trace, and gtest runs SetUp just once
    // per test.
    SetUp();
    RunProgramWith(c.keys);
    EXPECT_EQ(Menus().current_menu, c.menu);
    if (c.shown != nullptr)
      EXPECT_TRUE(TraceHas(c.shown));
    else
      EXPECT_FALSE(TraceHas("자판  상태") || TraceHas("모다온이란"));
  }
}

TEST_F(MainMenu, DisabledPullDownHasNoHighlightAndIgnoresChoosingKeys) {
  // Two Rights reach menu 2, which is disabled while no work file is set. Down and Up cancel out,
  // so the Enter between them matters: had the keys worked, it would have run a command or raised
  // a box, and the beep check would see it.
  RunProgramWith("<Esc> <Right> <Right> <Enter> <Down> <Enter> <Up> <Enter>");
  EXPECT_EQ(Menus().current_item[2], 0);
  // Every label in the disabled colour, and no help line of its items.
  EXPECT_NE(TraceLine("자 료 추 가 @A").find(" 8 "), std::string::npos)
      << TraceLine("자 료 추 가 @A");
  EXPECT_FALSE(TraceHas("새로운 자료를 추가하거나 수정합니다."));
  EXPECT_TRUE(harness::Beeps().empty()) << "no command ran, no box came up";
}

TEST_F(MainMenu, EnabledPullDownMovesAndShowsHelpLines) {
  RunProgramWith("<Esc> <Right> <Enter> <Up>");
  // Menu 1 has four items, so Up from item 0 gives 3.
  EXPECT_EQ(Menus().current_item[1], 3) << "Up from the first item wraps to the last";
  EXPECT_TRUE(TraceHas("자료틀을 불러와서 작업을 할 수 있게 준비합니다."));
  EXPECT_TRUE(TraceHas("dBASE의 데이타화일을 불러와서"));
}

TEST_F(MainMenu, WorkShortcutsWithoutAWorkFileShowTheGuardBox) {
  // One shortcut each from three work menus; Backspace has the code of Ctrl-H. The last Esc is for
  // the box, and a finished script shows that the box took it.
  for (const char* keys : {"<Esc> <Alt-A> <Esc>", "<Esc> <BS> <Esc>", "<Esc> <Ctrl-S> <Esc>"}) {
    SCOPED_TRACE(keys);
    SetUp();
    RunProgramWith(keys);
    EXPECT_TRUE(harness::ScriptDone());
    EXPECT_EQ(TraceCount("작업할 화일이 설정이 않돼 있습니다."), 1);
    EXPECT_FALSE(harness::Beeps().empty());
    EXPECT_EQ(Menus().current_item, MenuState{}.current_item) << "the menu state is unchanged";
  }
}

TEST_F(MainMenu, AltXInsideAPullDownDoesNothing) {
  // On the bar Alt-X would leave the program. Here Esc closes the list and Right moves from menu 0
  // to 1, which needs the program to be still running.
  const ProgramRun run = RunProgramWith("<Esc> <Enter> <Alt-X> <Esc> <Right>");
  EXPECT_TRUE(harness::ScriptDone()) << "the keys after Alt-X were read by the menu";
  EXPECT_EQ(Menus().current_menu, 1);
}

TEST_F(MainMenu, LeaveItemEndsTheProgramFromThePullDown) {
  // The last Right is bait: it must stay unread, since the program has ended by then.
  RunProgramWith("<Esc> <Enter> <Down> <Down> <Enter> <Right>");
  EXPECT_FALSE(harness::ScriptDone()) << "the program ended at 끝";
  EXPECT_EQ(Menus().current_item[0], 2);
}

TEST_F(MainMenu, CommandsRunFromAPullDownLeaveItOpenOnTheSameItem) {
  cwd.WriteFile("SAMPLE.MOX", SampleTable(""));
  struct Case {
    const char* keys;
    int menu, item;
  };
  // In the second case the bar is still on menu 0 after the load, so two Lefts go over 6 to 5.
  // Down, Enter, Down then ends on item 2, which works only if the list stayed open on item 1.
  const Case cases[] = {
      // 모다온이란 from its pull-down, any key closes it, Down moves on.
      {"<Esc> <Enter> <Enter> x <Down>", 0, 1},
      // With a table loaded: 색인 화일 does nothing and the list stays open.
      {"<Esc> <Alt-O> <Enter> <Enter> <Left> <Left> <Enter> <Down> <Enter> <Down>", 5, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    RunProgramWith(c.keys);
    EXPECT_TRUE(harness::ScriptDone());
    EXPECT_EQ(Menus().current_menu, c.menu);
    EXPECT_EQ(Menus().current_item[c.menu], c.item);
  }
}

TEST_F(MainMenu, LoadEnablesTheWorkMenusAndAFailedLoadDisablesThemAgain) {
  cwd.WriteFile("SAMPLE.MOX", SampleTable("12"));
  // Drive choice on C:, the only file, the password.
  RunProgramWith("<Esc> <Alt-O> <Enter> <Enter> 1 2 <Enter>");
  EXPECT_TRUE(harness::ScriptDone());
  for (int m = kFirstWorkMenu; m < kMenuCount; ++m) EXPECT_EQ(Menus().menu_enabled[m], 1) << m;
  EXPECT_TRUE(TraceHas("C:\\SAMPLE.MOX"));
  // Record 1 of 3: the number in the status highlight, the count after it.
  EXPECT_TRUE(TraceHas("329 450 5 -1 1 "));
  EXPECT_TRUE(TraceHas("345 450 1 -1 / 3"));

  // The first load in this run succeeds, so the menus are enabled before the wrong password.
  // Without it the flags would be 0 anyway and the check would prove nothing. The last Esc closes
  // the error box.
  SetUp();
  RunProgramWith(
      "<Esc> <Alt-O> <Enter> <Enter> 1 2 <Enter> <Alt-O> <Enter> <Enter> 3 4 <Enter> <Esc>");
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("암호가 틀림"));
  for (int m = kFirstWorkMenu; m < kMenuCount; ++m) EXPECT_EQ(Menus().menu_enabled[m], 0) << m;
}

TEST_F(MainMenu, StructureViewListsTheFields) {
  cwd.WriteFile("SAMPLE.MOX", SampleTable(""));
  RunProgramWith("<Esc> <Alt-O> <Enter> <Enter> <Alt-V>");
  EXPECT_TRUE(TraceHas("자료틀 내용"));
  // Fields are numbered from 1. BORN is the one field with attribute 1 and so the one listed as
  // 숨김.
  for (const char* line :
       {"번호  필드 이름   형  태   길 이  속성", "  1   NAME        문자형      20  보통",
        "  2   AGE         숫자형       3  보통", "  3   BORN        날짜형       8  숨김",
        "  4   OK          논리형       1  보통"})
    EXPECT_TRUE(TraceHas(line)) << line;
}

TEST_F(MainMenu, CommandIsSkippedWhenItsScreenAreasCannotBeSaved) {
  // This Esc answers the out-of-memory box; no about screen is opened in this test.
  harness::QueueKeys("<Esc>");
  const harness::RunResult result = harness::Run([] {
    StartScreen();
    // Set after StartScreen, so that the shortage meets the command and not the start of the
    // screen.
    platform::SetFreeMemoryBytes(100);
    Menus().current_item[0] = 1;  // 도스로
    return Dispatch(0);
  });
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("메모리가 부족합니다."));
  EXPECT_FALSE(TraceHas("run ")) << "no child program";
  // A save that fails halfway must leave nothing on the screen stack, or later restores would be
  // out of step.
  EXPECT_EQ(hangul::ScreenStackCount(), 0);
}

}  // namespace
}  // namespace shell::test_support
