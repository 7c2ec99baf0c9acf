/*
 * Runs the menu bar and its pull-downs, and starts the chosen commands. RunMainMenu reads keys on
 * the bar; a shortcut goes straight to Dispatch, while Enter or Down opens PullDown, which calls
 * Dispatch for its current item. All of them share the state behind Menus(), and Dispatch takes
 * the item from there, so current_item must be set before it is called. Only status::kLeave
 * travels back up to end the loop.
 */
#include "shell/main_menu.h"

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/help_line.h"
#include "hangul/input/keys.h"
#include "hangul/text/text.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/menu_flags.h"
#include "hangul/widgets/popup_menu.h"
#include "hangul/widgets/screen_stack.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "shell/command_table.h"
#include "shell/info_screens.h"
#include "shell/main_screen.h"
#include "shell/menu_state.h"
#include "tables/workfile.h"

namespace shell {

namespace {

constexpr int kBarTop = 31, kBarBottom = 62, kBarLeft = 12, kBarRight = 628;

// Adding kMenuCount - 1 in place of subtracting 1 keeps the left side of % from going negative.
// With seven menus, 0 gives (0 + 7 - 1) % 7 = 6, the last one.
int Previous(int menu) {
  return (menu + kMenuCount - 1) % kMenuCount;
}
int Next(int menu) {
  return (menu + 1) % kMenuCount;
}

// Answers shortcut keys only. Inside a pull-down, Enter is held back by the menu's enabled flag
// instead.
void ShowGuardBox() {
  dialogs::MessageBox("작업할 화일이 설정이 않돼 있습니다."_jb,
                      {"현재 작업할 화일이 설정이 않되있습니다.."_jb,
                       "불러오기나 작업틀만들기를 먼저 실행시켜서"_jb,
                       "작업할 화일을 설정해주십시오."_jb, "ESC키를 누르시면 계속됩니다."_jb});
}

// Used only for the height of the saved area; the rows themselves stand 20 pixels apart. With two
// items, menu 3 is saved down to 2 * 50 + 33 = 133, while its second row is highlighted at 1 * 20
// + 71 = 91.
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

void ShowDbaseRefusal() {
  dialogs::MessageBox(
      "dBASE화일은 수정안됨"_jb,
      {"dBASE화일의 틀은 수정할 수 없습니다."_jb,
       "dBASE화일을 모다온화일로 변환후 실행해주세요."_jb, "<ESC>키를 누르시면 계속됩니다."_jb});
}

// Keeps aside the screen areas of the command's frame while it runs.
class CommandFrame {
 public:
  // Either the whole frame is saved or nothing is. If the second push fails, Release takes the
  // first one back, the user is told, and ready() stays false so that Dispatch does not run the
  // command.
  CommandFrame(Frame frame, int menu) {
    switch (frame) {
      case Frame::kNone:
        ready_ = true;
        break;
      case Frame::kPullDown:
        ready_ = Push(PullDownArea(menu));
        break;
      case Frame::kPullDownAndBar:
        ready_ = Push(PullDownArea(menu)) && Push({kBarLeft, kBarTop, kBarRight, kBarBottom});
        break;
      case Frame::kExportAreas:
        // The second area takes in the bottom row of the option menu's
        // frame, which lies one pixel below its box.
        ready_ = Push({180, 159, 500, 303}) && Push({240, 64, 409, 391});
        break;
    }
    if (!ready_) {
      Release();
      dialogs::ShowMemoryShortage();
    }
  }
  ~CommandFrame() { Release(); }
  CommandFrame(const CommandFrame&) = delete;
  CommandFrame& operator=(const CommandFrame&) = delete;

  bool ready() const { return ready_; }

 private:
  struct Area {
    int x1, y1, x2, y2;
  };
  // The pull-down's area: k pixels an item, and ten more to the right for
  // menu 4's wider labels.
  static Area PullDownArea(int menu) {
    const MenuState& s = Menus();
    const int x = s.bar_x[menu];
    const int right_extra = menu == 4 ? 10 : 0;
    return {x - 20, 33, x + 120 + right_extra, s.item_count[menu] * PullDownK(menu) + 33};
  }
  // Counts successful pushes only, so Release pops just this frame's areas and not the one
  // belonging to the open pull-down below them on the stack.
  bool Push(Area a) {
    if (hangul::PushScreenArea(a.x1, a.y1, a.x2, a.y2) != 1) return false;
    ++pushed_;
    return true;
  }
  // Leaves pushed_ at 0, so the destructor does nothing more after a failed constructor has
  // already released.
  void Release() {
    for (; pushed_ > 0; --pushed_) hangul::PopScreenArea();
  }
  int pushed_ = 0;
  bool ready_ = false;
};

void DrawBar() {
  const MenuState& s = Menus();
  hangul::DrawFrame(kBarLeft, kBarTop, kBarRight, kBarBottom, hangul::kFrameRaised, true);
  for (int m = 0; m < kMenuCount; ++m)
    hangul::PutTextColoured(s.bar_x[m], 40, MenuTitle(m), dialogs::Colours().menu_title, 7);
}

// Wraps at both ends: with three items, going up from 0 gives (0 - 1 + 3) % 3 = 2. At most n steps
// are tried, so with no item enabled the search ends back where it began, and an empty menu
// returns before any division by zero.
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
  if (hangul::PullDownItemsBox(menu, x - 16, 63, dialogs::Colours().menu_title, 7,
                               ItemLabels(menu)) != 1) {
    dialogs::ShowMemoryShortage();
    return 1;
  }
  hangul::HighlightBar bar = hangul::MakeHighlightBar(LongestLabel(menu) * 8 + 13, 20);
  int result = 0;
  while (result == 0) {
    // Read again on each pass, because a load command run from here can switch menus on or off.
    const bool enabled = s.menu_enabled[menu] == 1;
    // A reference into the shared state: moving the bar changes what Dispatch will run, and the
    // menu reopens on the same item.
    std::int16_t& item = s.current_item[menu];
    hangul::KeyCode key;
    if (enabled) {
      hangul::ShowHighlight(bar, x - 10, item * 20 + 71, true);
      dialogs::ShowHelpLine(ItemHelp(menu, item));
      key = hangul::GetKey(0);
      hangul::ShowHighlight(bar, x - 10, item * 20 + 71, false);
    } else {
      // A disabled menu shows no bar or item help and answers only Left, Right and Esc.
      key = hangul::GetKey(0);
    }
    switch (key) {
      case hangul::key::kEnter:
        if (!enabled) break;
        // The bar was taken off when the key arrived. It goes back on before Dispatch, so the
        // chosen item stays marked while the command starts.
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
        // The key code itself is the result; RunMainMenu compares it with kLeft and kRight to open
        // the neighbour.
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
  // The range is tested before indexing, so a menu number outside the bar counts as disabled.
  hangul::SetMenuEnabledQuery(
      [](int menu) { return menu >= 0 && menu < kMenuCount && Menus().menu_enabled[menu] == 1; });
}

int Dispatch(int menu) {
  const Command* command = FindCommand(menu, Menus().current_item[menu]);
  if (command == nullptr) return status::kDone;
  if (command->needs_mox_file && tables::Work().dbase) {
    ShowDbaseRefusal();
    return status::kDone;
  }
  if (command->run == nullptr) return status::kDone;
  int result = status::kDone;
  {
    // The block sets the order: the main screen is drawn while the frame still holds its areas,
    // then the frame's end puts the pull-down and bar back over it. The record counter waits until
    // after that.
    const CommandFrame frame(command->frame, menu);
    if (!frame.ready()) return status::kDone;
    result = command->run();
    if (command->after == After::kMainScreen) DrawMainScreen();
  }
  if (command->after == After::kRecordCounter) RedrawRecordCounter();
  // Other results, such as a cancelled or failed load, become kDone, since the menu carries on in
  // the same way.
  return result == status::kLeave ? status::kLeave : status::kDone;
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
    dialogs::ShowHelpLine("<-   ->키로 원하는 메뉴로 이동해서 Enter키를 누르세요."_jb);
    const hangul::KeyCode key = hangul::GetKey(0);
    hangul::ShowHighlight(bar, x, 37, false);

    // Shortcuts are tried before the bar's own keys, so a key listed in the table never reaches
    // the switch below.
    if (const Command* choice = FindShortcut(key)) {
      if (choice->needs_workfile && !tables::WorkFileSet()) {
        ShowGuardBox();
        continue;
      }
      // Dispatch finds its row through this field. current_menu is left alone, so the bar's
      // highlight stays where it was.
      s.current_item[choice->menu] = static_cast<std::int16_t>(choice->item);
      if (Dispatch(choice->menu) == status::kLeave) return;
      continue;
    }
    switch (key) {
      case hangul::key::kEnter:
      case hangul::key::kDown: {
        int result = PullDown(s.current_menu);
        // Each Left or Right closes one pull-down and opens the next, until a pull-down ends in
        // another way.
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
