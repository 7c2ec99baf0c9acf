#include "shell/main_menu.h"

#include "datafile/workfile.h"
#include "hangul/widgets/menu_flags.h"
#include "hangul/widgets/popup_menu.h"
#include "hangul/widgets/screen_stack.h"
#include "hangul/widgets/frame.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/text/text.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "shell/child_programs.h"
#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "shell/info_screens.h"
#include "shell/main_screen.h"
#include "shell/menu_state.h"
#include "shell/print_commands.h"
#include "shell/start_drive.h"
#include "shell/structure_view.h"

namespace shell {

namespace {

constexpr int kBarTop = 31, kBarBottom = 62, kBarLeft = 12, kBarRight = 628;

int Previous(int menu) {
  return (menu + kMenuCount - 1) % kMenuCount;
}
int Next(int menu) {
  return (menu + 1) % kMenuCount;
}

void ShowMemoryBox() {
  dialogs::MessageBox("메모리 부족"_jb, {"메모리가 부족합니다."_jb, "<ESC>키를 누르세요."_jb});
}

void ShowGuardBox() {
  dialogs::MessageBox("작업할 화일이 설정이 않돼 있습니다."_jb,
             {"현재 작업할 화일이 설정이 않되있습니다.."_jb,
              "불러오기나 작업틀만들기를 먼저 실행시켜서"_jb, "작업할 화일을 설정해주십시오."_jb,
              "ESC키를 누르시면 계속됩니다."_jb});
}

// The screen areas a command that redraws the screen keeps aside: the
// pull-down's area and the bar. Popped in reverse order when it ends.
class FramedCommand {
 public:
  // k: pixels per item of the pull-down's saved height.
  FramedCommand(int menu, int k, int right_extra, bool with_bar) {
    const MenuState& s = Menus();
    const int x = s.bar_x[menu];
    if (hangul::PushScreenArea(x - 20, 33, x + 120 + right_extra, s.item_count[menu] * k + 33) !=
        1) {
      ShowMemoryBox();
      return;
    }
    ++pushed_;
    if (with_bar) {
      if (hangul::PushScreenArea(kBarLeft, kBarTop, kBarRight, kBarBottom) != 1) {
        Release();
        ShowMemoryBox();
        return;
      }
      ++pushed_;
    }
    ready_ = true;
  }
  ~FramedCommand() { Release(); }
  FramedCommand(const FramedCommand&) = delete;
  FramedCommand& operator=(const FramedCommand&) = delete;

  bool ready() const { return ready_; }

 private:
  void Release() {
    for (; pushed_ > 0; --pushed_) hangul::PopScreenArea();
  }
  int pushed_ = 0;
  bool ready_ = false;
};

int PullDownK(int menu) {
  switch (menu) {
    case 0:
      return 35;
    case 3:
      return 50;
    case 4:
      return 43;
    default:
      return 28;
  }
}

void LoadDataFile() {
  const bool was_set = datafile::WorkFileSet();
  if (ChooseDrive() == 27) return;
  const int result = datafile::LoadMoxInteractive();
  if (result == 1) {
    // A new work file: nothing of the last one's records is being edited.
    hangul::EditorSwitches().record_modified = 0;
    RedrawStatusLine();
    SelectStartDrive();
    if (!was_set) EnableWorkMenus();
  } else if (result == 0) {
    // A failed load has left no work file.
    DisableWorkMenus();
    RedrawStatusLine();
  }
}

// 자료틀 수정: a dBASE work file's structure cannot be changed. The
// structure editor that changes a .MOX file's structure is not part of the
// program yet, so for those the item does nothing.
void ModifyStructure() {
  if (datafile::Work().dbase) {
    dialogs::MessageBox("dBASE화일은 수정안됨"_jb, {"dBASE화일의 틀은 수정할 수 없습니다."_jb,
                                           "dBASE화일을 모다온화일로 변환후 실행해주세요."_jb,
                                           "<ESC>키를 누르시면 계속됩니다."_jb});
  }
}

void DrawBar() {
  const MenuState& s = Menus();
  hangul::DrawFrame(kBarLeft, kBarTop, kBarRight, kBarBottom, hangul::kFrameRaised, true);
  for (int m = 0; m < kMenuCount; ++m)
    hangul::PutTextColoured(s.bar_x[m], 40, MenuTitle(m), dialogs::Colours().menu_title, 7);
}

int MoveToEnabled(int menu, int item, int step) {
  const MenuState& s = Menus();
  const int n = s.item_count[menu];
  for (int tries = 0; tries < n; ++tries) {
    item = (item + step + n) % n;
    if (s.item_enabled[menu][item] == 1) break;
  }
  return item;
}

// Runs the pull-down of `menu` → -1 (leave), Left or Right (move to the
// neighbour and open it), or 1.
int PullDown(int menu) {
  MenuState& s = Menus();
  const int x = s.bar_x[menu];
  if (hangul::PullDownItemsBox(menu, x - 16, 63, dialogs::Colours().menu_title, 7, ItemLabels(menu)) != 1) {
    ShowMemoryBox();
    return 1;
  }
  hangul::HighlightBar bar = hangul::MakeHighlightBar(LongestLabel(menu) * 8 + 13, 20);
  int result = 0;
  while (result == 0) {
    const bool enabled = s.menu_enabled[menu] == 1;
    std::int16_t& item = s.current_item[menu];
    hangul::KeyCode key;
    if (enabled) {
      hangul::ShowHighlight(bar, x - 10, item * 20 + 71, true);
      ShowHelpLine(ItemHelp(menu, item));
      key = hangul::GetKey(0);
      hangul::ShowHighlight(bar, x - 10, item * 20 + 71, false);
    } else {
      key = hangul::GetKey(0);
    }
    switch (key) {
      case hangul::key::kEnter:
        if (!enabled) break;
        hangul::ShowHighlight(bar, x - 10, item * 20 + 71, true);
        if (Dispatch(menu) == status::kLeave) result = status::kLeave;
        hangul::ShowHighlight(bar, x - 10, s.current_item[menu] * 20 + 71, false);
        break;
      case hangul::key::kUp:
        if (enabled) item = static_cast<std::int16_t>(MoveToEnabled(menu, item, -1));
        break;
      case hangul::key::kDown:
        if (enabled) item = static_cast<std::int16_t>(MoveToEnabled(menu, item, 1));
        break;
      case hangul::key::kLeft:
      case hangul::key::kRight:
        result = key;
        break;
      case hangul::key::kEsc:
        result = 1;
        break;
      default:
        break;
    }
  }
  hangul::PopScreenArea();
  return result;
}

}  // namespace

void ConnectMenuFlags() {
  hangul::SetMenuEnabledQuery(
      [](int menu) { return menu >= 0 && menu < kMenuCount && Menus().menu_enabled[menu] == 1; });
}

int Dispatch(int menu) {
  const int item = Menus().current_item[menu];
  switch (menu * 10 + item) {
    case 0:  // 모다온이란
      ShowAboutScreen();
      break;
    case 1: {  // 도스로
      FramedCommand frame(menu, PullDownK(menu), 0, true);
      if (!frame.ready()) break;
      RunDosShell();
      DrawMainScreen();
      break;
    }
    case 2:  // 끝
      return status::kLeave;
    case 10:  // 불러오기
      LoadDataFile();
      break;
    case 23:  // 자료틀 수정
      ModifyStructure();
      break;
    case 31:  // 자료틀 보기
      ShowStructureView();
      break;
    case 41: {  // 아래아한글로
      FramedCommand frame(menu, PullDownK(menu), 10, false);
      if (!frame.ready()) break;
      LaunchWordProcessor();
      break;
    }
    case 42:  // 인쇄 옵션
      PrintOptionsCommand();
      break;
    case 43:  // 프린터 선택
      PrinterChoiceCommand();
      break;
    case 61:  // 자판 상태
      KeyboardLayoutCommand();
      break;
    default:  // commands of later work, and 색인 화일, which does nothing
      break;
  }
  return 1;
}

void RunMainMenu() {
  ConnectMenuFlags();
  MenuState& s = Menus();
  DrawBar();
  hangul::HighlightBar bar = hangul::MakeHighlightBar(80, 20);
  ShowAboutScreen();
  while (true) {
    const int x = s.bar_x[s.current_menu] - 7;
    hangul::ShowHighlight(bar, x, 37, true);
    ShowHelpLine("<-   ->키로 원하는 메뉴로 이동해서 Enter키를 누르세요."_jb);
    const hangul::KeyCode key = hangul::GetKey(0);
    hangul::ShowHighlight(bar, x, 37, false);

    if (const auto choice = FindShortcut(key)) {
      if (choice->needs_work_file && !datafile::WorkFileSet()) {
        ShowGuardBox();
        continue;
      }
      s.current_item[choice->menu] = static_cast<std::int16_t>(choice->item);
      if (Dispatch(choice->menu) == status::kLeave) return;
      continue;
    }
    switch (key) {
      case hangul::key::kEnter:
      case hangul::key::kDown: {
        int result = PullDown(s.current_menu);
        while (result == hangul::key::kLeft || result == hangul::key::kRight) {
          s.current_menu = static_cast<std::int16_t>(
              result == hangul::key::kLeft ? Previous(s.current_menu) : Next(s.current_menu));
          result = PullDown(s.current_menu);
        }
        if (result == status::kLeave) return;
        break;
      }
      case hangul::key::kLeft:
        s.current_menu = static_cast<std::int16_t>(Previous(s.current_menu));
        break;
      case hangul::key::kRight:
        s.current_menu = static_cast<std::int16_t>(Next(s.current_menu));
        break;
      default:
        break;
    }
  }
}

}  // namespace shell
