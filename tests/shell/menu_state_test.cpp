/*
 * Checks that the menu flags, the item labels and the command table agree with one another. The
 * flags live in one shared state reached through Menus(), so the fixture resets it on both sides
 * of a test; the command table test compares with a freshly built MenuState instead and needs no
 * fixture. Loops run to kMaxItems rather than to the item count, so the unused slots past a menu's
 * last item are checked as well.
 */
#include "shell/menu_state.h"

#include <gtest/gtest.h>

#include "shell/command_table.h"

namespace shell {
namespace {

class MenuStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMenuState(); }
  void TearDown() override { ResetMenuState(); }
};

TEST_F(MenuStateTest, WorkMenusFollowTheItemCounts) {
  EnableWorkMenus();
  // A reference, so the same name shows the flags after the enabling call and again after the
  // disabling one.
  const MenuState& s = Menus();
  for (int m = 0; m < kMenuCount; ++m) {
    EXPECT_EQ(s.menu_enabled[m], 1) << m;
    for (int i = 0; i < kMaxItems; ++i)
      EXPECT_EQ(s.item_enabled[m][i], i < s.item_count[m] ? 1 : 0) << m << "," << i;
  }
  DisableWorkMenus();
  for (int m = 0; m < kMenuCount; ++m) {
    EXPECT_EQ(s.menu_enabled[m], m < kFirstWorkMenu ? 1 : 0) << m;
    for (int i = 0; i < kMaxItems; ++i)
      EXPECT_EQ(s.item_enabled[m][i], m < kFirstWorkMenu && i < s.item_count[m] ? 1 : 0)
          << m << "," << i;
  }
}

TEST_F(MenuStateTest, LabelListsEndAfterTheItemCount) {
  for (int m = 0; m < kMenuCount; ++m) {
    EXPECT_EQ(static_cast<int>(ItemLabels(m).size()), Menus().item_count[m]) << m;
  }
  // Hangul syllables count two each: 5 for dBASE, 4 and 6 for the two words, 2 for ^O and 2 spaces
  // make 19.
  EXPECT_EQ(LongestLabel(1), 19);  // "dBASE화일 부르기 ^O"
}

TEST_F(MenuStateTest, ShortcutsOfTheBar) {
  struct Case {
    int key;
    bool found;
    int menu, item;
    bool needs;
  };
  const Case cases[] = {
      {301, true, 0, 2, false},   // Alt-X
      {8, true, 6, 0, true},      // Backspace is Ctrl-H
      {19, true, 5, 3, true},     // Ctrl-S runs split
      {306, true, 5, 2, true},    // Alt-M merge
      {279, false, 0, 0, false},  // Alt-I has no entry
      {13, false, 0, 0, false},   // Enter is never a shortcut
  };
  for (const auto& c : cases) {
    const Command* choice = FindShortcut(static_cast<hangul::KeyCode>(c.key));
    // Stops here on a mismatch, so the row below is read just when a match was both expected and
    // found.
    ASSERT_EQ(choice != nullptr, c.found) << c.key;
    if (!choice) continue;
    EXPECT_EQ(choice->menu, c.menu) << c.key;
    EXPECT_EQ(choice->item, c.item) << c.key;
    EXPECT_EQ(choice->needs_workfile, c.needs) << c.key;
  }
}

TEST(CommandTable, HasOneRowForEveryItemAndEachShortcutOnce) {
  const MenuState initial;
  for (int m = 0; m < kMenuCount; ++m) {
    for (int i = 0; i < kMaxItems; ++i)
      EXPECT_EQ(FindCommand(m, i) != nullptr, i < initial.item_count[m]) << m << "," << i;
  }
  for (const Command& c : Commands()) {
    if (c.shortcut == 0) continue;
    // Compares addresses, not contents: if two rows had the same shortcut, the search would return
    // one of them and the other would fail here.
    EXPECT_EQ(FindShortcut(c.shortcut), &c) << c.shortcut;
    EXPECT_EQ(c.needs_workfile, c.menu >= kFirstWorkMenu) << c.menu << "," << c.item;
  }
}

}  // namespace
}  // namespace shell
