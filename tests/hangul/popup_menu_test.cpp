// Item boxes and the two pop-up menus: geometry, keys, handlers, the
// enabled look of pull-downs, and the area that stays pushed until the
// caller pops it.
#include "hangul/widgets/popup_menu.h"

#include <array>
#include <functional>
#include <vector>

#include "hangul/widgets/menu_flags.h"
#include "hangul/widgets/screen_stack.h"
#include "hangul/widgets_fixture.h"
#include "platform/johab.h"

namespace {

using widgets_test::Pixel;
using widgets_test::RunWithKeys;
using widgets_test::SameScreen;
using widgets_test::Snapshot;
using widgets_test::TextDrawnAt;

// Most tests compare the screen with a snapshot of a painted background, so a box that is not
// fully taken away shows up as changed pixels.
class PopupMenu : public testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
  }
  // The query installed by PullDownItemsFollowTheMenuFlag is held outside the fixture, so it is
  // cleared here to keep it from answering for later tests in the same process.
  void TearDown() override { hangul::SetMenuEnabledQuery(nullptr); }
};

// The width comes from the longest item: six syllables of 16 pixels and a space of 8 make 104,
// plus 24 for the frame, so the right edge is 300 + 128 = 428. Two rows of 20 plus 15 put the
// bottom edge at 153 + 55 = 208.
TEST_F(PopupMenu, ItemsBoxIsSizedToItsItems) {
  const auto before = Snapshot();
  const char* items[] = {"누적합 구하기"_jb, "총평균 구하기"_jb, ""};
  ASSERT_EQ(hangul::MenuItemsBox(300, 153, 1, 7, items), 1);
  EXPECT_EQ(Pixel(300, 153), 15);
  EXPECT_EQ(Pixel(428, 208), 8);
  // Both corners belong to the box, so the first background pixels are one past them, at x 429 and
  // y 209.
  EXPECT_EQ(Pixel(429, 180), widgets_test::PixelIn(before, 429, 180));
  EXPECT_EQ(Pixel(380, 209), widgets_test::PixelIn(before, 380, 209));
  EXPECT_EQ(TextDrawnAt(314, 165), "누적합 구하기");
  EXPECT_EQ(TextDrawnAt(314, 185), "총평균 구하기");
  EXPECT_EQ(hangul::ScreenStackCount(), 1);
  hangul::PopScreenArea();
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

TEST_F(PopupMenu, ItemsBoxNearTheTopIsInTextCells) {
  // Column 10, row 5: (80, 100); cells of 8 by 20 pixels.
  ASSERT_EQ(hangul::MenuItemsBox(10, 5, 1, 7, {"abc"}), 1);
  EXPECT_EQ(Pixel(80, 100), 15);
  // Three letters of 8 pixels plus 24 give the width, and one row of 20 plus 15 gives the height,
  // the same sums as for a box placed in pixels.
  EXPECT_EQ(Pixel(80 + 24 + 24, 100 + 35), 8);
  EXPECT_EQ(TextDrawnAt(94, 112), "abc");
}

TEST_F(PopupMenu, PullDownItemsFollowTheMenuFlag) {
  // The query makes menu 1 enabled and menu 3 disabled, so the two boxes below differ in look
  // although both are given colour 14.
  hangul::SetMenuEnabledQuery([](int menu) { return menu < 2; });
  ASSERT_EQ(hangul::PullDownItemsBox(1, 100, 100, 14, 7, {"on"}), 1);
  ASSERT_EQ(hangul::PullDownItemsBox(3, 300, 100, 14, 7, {"off"}), 1);
  EXPECT_EQ(harness::TraceLines().size() >= 2, true);
  bool enabled_seen = false, disabled_seen = false;
  for (const auto& line : harness::TraceLines()) {
    // A trace line holds x, y, text colour, background (-1 for none) and the text. The text starts
    // 14 right of and 12 below the box corner, so 100, 100 becomes 114, 112.
    enabled_seen |= line == "114 112 14 -1 on";
    disabled_seen |= line == "314 112 " + std::to_string(hangul::kDisabledItemColour) + " -1 off";
  }
  EXPECT_TRUE(enabled_seen);
  EXPECT_TRUE(disabled_seen);
}

// One run of the menu: the item it opens on, the keys typed, and the result, which is the index of
// the chosen item or 27 for Esc.
struct MenuCase {
  int initial;
  const char* keys;
  int expected;
};

// With two items a step past either end wraps round, so Up from 0 gives 1 and two Lefts from 1 end
// on 1 again. Esc gives 27 wherever the bar is, and the letter, Tab and PgDn leave the choice at
// 0.
TEST_F(PopupMenu, KeysOfTheOptionMenu) {
  const std::array<MenuCase, 9> two = {{
      {0, "<Up> <Enter>", 1},
      {1, "<Down> <Enter>", 0},
      {0, "<End> <Enter>", 1},
      {1, "<Home> <Enter>", 0},
      {0, "<Esc>", 27},
      {0, "<Down> <Esc>", 27},
      {0, "<Right> <Enter>", 1},
      {1, "<Left> <Left> <Enter>", 1},
      {0, "x <Tab> <PgDn> <Enter>", 0},
  }};
  for (const MenuCase& c : two) {
    // PopupMenu returns with its box still pushed, so without this reset the entries of earlier
    // cases would pile up on the stack.
    hangul::ResetScreenStack();
    const int chosen = RunWithKeys(c.keys, [&] {
      return hangul::PopupMenu(200, 150, c.initial, 1, 7, {"first", "second"});
    });
    EXPECT_EQ(chosen, c.expected) << "from " << c.initial << " keys " << c.keys;
  }
}

TEST_F(PopupMenu, BoxStaysUntilTheCallerPops) {
  const auto before = Snapshot();
  EXPECT_EQ(RunWithKeys("<Esc>",
                        [] {
                          return hangul::PopupMenu(200, 150, 0, 1, 7, {"first", "second"});
                        }),
            27);
  EXPECT_FALSE(SameScreen(before, Snapshot()));
  EXPECT_EQ(Pixel(200, 150), 15);
  EXPECT_EQ(hangul::ScreenStackCount(), 1);
  hangul::PopScreenArea();
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

TEST_F(PopupMenu, HighlightSitsOnTheCurrentItem) {
  // Neither Enter nor Esc is queued, so the pixels read below show the bar resting on item 1 and
  // not a menu that was answered.
  harness::QueueKeys("<Down>");
  harness::Run([] { return hangul::PopupMenu(200, 150, 0, 1, 7, {"first", "second"}); });
  // Item 1's bar: (206, 178), 8 x 6 + 13 = 61 wide, 20 high.
  EXPECT_EQ(Pixel(206, 178), 15);
  EXPECT_EQ(Pixel(267, 198), 8);
  // This is the corner where item 0's bar began, one row of 20 above item 1's.
  EXPECT_EQ(Pixel(206, 158), 13);  // back to the pressed inner frame
}

// The bar starts on 0 and Enter runs handler 0. Two Downs and Enter run handler 2, one more Down
// wraps to 0 and Enter runs handler 0 again, which gives 0, 2, 0. Only Esc ends the loop, and the
// box is left for the caller to pop.
TEST_F(PopupMenu, ActionMenuRunsHandlersAndStaysOpen) {
  std::vector<int> calls;
  int bar_pixel = -1;
  const std::vector<hangul::MenuHandler> handlers = {
      [&] {
        calls.push_back(0);
        bar_pixel = Pixel(206, 158);
      },
      [&] { calls.push_back(1); },
      [&] { calls.push_back(2); },
  };
  const int result = RunWithKeys("<Enter> <Down> <Down> <Enter> <Down> <Enter> <Esc>", [&] {
    return hangul::PopupActionMenu(200, 150, 0, 1, 1, {"a", "b", "c"}, handlers);
  });
  EXPECT_EQ(result, 27);
  EXPECT_EQ(calls, (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(bar_pixel, 15);  // the bar is shown while the handler runs
  EXPECT_EQ(hangul::ScreenStackCount(), 1);
}

TEST_F(PopupMenu, ActionMenuOnABoxAlreadyShownPushesNothing) {
  const auto before = Snapshot();
  // Both handlers are empty. Enter on item 1 has to pass over its handler, because calling an
  // empty std::function throws.
  const std::vector<hangul::MenuHandler> handlers(2);
  EXPECT_EQ(RunWithKeys("<Down> <Enter> <Esc>",
                        [&] {
                          return hangul::PopupActionMenu(200, 150, 0, 0, 1, {"a", "b"}, handlers);
                        }),
            27);
  EXPECT_EQ(hangul::ScreenStackCount(), 0);
  // With the fourth argument 0 no box is drawn, and since nothing was pushed the bar itself has to
  // be wiped without a trace before the menu returns.
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

}  // namespace
