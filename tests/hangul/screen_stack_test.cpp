// The screen-area stack: eleven entries, text-cell rectangles, a push
// without memory, pops in reverse order, and the menu frame drawn over a
// pushed area.
#include "hangul/widgets/screen_stack.h"

#include <vector>

#include "hangul/screen/screen.h"
#include "hangul/widgets_fixture.h"
#include "platform/memory.h"

namespace {

using widgets_test::Pixel;
using widgets_test::SameScreen;
using widgets_test::Snapshot;

class ScreenStack : public testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
  }
};

// Neighbouring rectangles overlap, so each push saves pixels that the earlier boxes have already
// painted. Only popping in reverse order can then bring back every picture.
TEST_F(ScreenStack, ElevenPushesThenFullAndPopsRestoreInReverse) {
  std::vector<widgets_test::Picture> before;
  for (int i = 0; i < hangul::kScreenStackSize; ++i) {
    // Taken before the push, so before[i] is the picture that popping entry i has to bring back.
    before.push_back(Snapshot());
    // The last rectangle, for i = 10, runs from (420, 280) to (570, 380) and still lies inside a
    // 640 by 480 screen.
    const int x = 20 + 40 * i, y = 30 + 25 * i;
    ASSERT_EQ(hangul::PushScreenArea(x, y, x + 150, y + 100), 1) << "push " << i;
    hangul::FillBox(x, y, x + 150, y + 100, i % 15 + 1);
  }
  const auto full = Snapshot();
  // A full stack answers -1, and neither the count nor the screen changes.
  EXPECT_EQ(hangul::PushScreenArea(0, 0, 100, 100), -1);
  EXPECT_EQ(hangul::ScreenStackCount(), hangul::kScreenStackSize);
  EXPECT_TRUE(SameScreen(full, Snapshot()));
  for (int i = hangul::kScreenStackSize - 1; i >= 0; --i) {
    hangul::PopScreenArea();
    EXPECT_TRUE(SameScreen(before[static_cast<std::size_t>(i)], Snapshot())) << "pop " << i;
  }
  EXPECT_EQ(hangul::ScreenStackCount(), 0);
}

TEST_F(ScreenStack, PopOnAnEmptyStackDoesNothing) {
  const auto before = Snapshot();
  // The count has to stay at 0 and not drop below it, or the next push would start from a wrong
  // entry.
  hangul::PopScreenArea();
  EXPECT_TRUE(SameScreen(before, Snapshot()));
  EXPECT_EQ(hangul::ScreenStackCount(), 0);
}

// A cell here is 8 by 16 pixels, unlike the rows of 20 used to place an items box. Column 2 starts
// at 2 x 8 = 16 and row 3 at 3 x 16 = 48. The far corner (80, 80) is part of the saved area.
TEST_F(ScreenStack, SmallBottomEdgeMeansTextCells) {
  const auto before = Snapshot();
  // Columns 2..10, rows 3..5: pixels (16, 48)-(80, 80).
  ASSERT_EQ(hangul::PushScreenArea(2, 3, 10, 5), 1);
  // The fill reaches beyond the saved area on all sides, so the pixels just outside it must still
  // be 14 after the pop.
  hangul::FillBox(8, 40, 100, 100, 14);
  hangul::PopScreenArea();
  EXPECT_EQ(Pixel(16, 48), widgets_test::PixelIn(before, 16, 48));
  EXPECT_EQ(Pixel(80, 80), widgets_test::PixelIn(before, 80, 80));
  EXPECT_EQ(Pixel(15, 60), 14);
  EXPECT_EQ(Pixel(81, 60), 14);
  EXPECT_EQ(Pixel(40, 81), 14);
  // A bottom edge of 25 is already pixels.
  ASSERT_EQ(hangul::PushScreenArea(2, 3, 10, 25), 1);
  hangul::FillBox(0, 0, 30, 30, 0);
  hangul::PopScreenArea();
  // The area now starts at pixel (2, 3), so its left neighbour keeps the fill while the corner
  // itself comes back.
  EXPECT_EQ(Pixel(1, 3), 0);
  EXPECT_EQ(Pixel(2, 3), widgets_test::PixelIn(before, 2, 3));
}

TEST_F(ScreenStack, PushWithoutMemoryForTheImageSavesNothing) {
  ASSERT_EQ(hangul::PushScreenArea(0, 0, 50, 50), 1);
  // An image of 301 by 201 pixels cannot fit in 100 bytes. That failure returns 0, which callers
  // can tell from the -1 of a full stack, and it uses up no entry.
  platform::SetFreeMemoryBytes(100);
  EXPECT_EQ(hangul::PushScreenArea(100, 100, 400, 300), 0);
  EXPECT_EQ(hangul::ScreenStackCount(), 1);
  platform::ResetFreeMemory();
  EXPECT_EQ(hangul::PushScreenArea(100, 100, 400, 300), 1);
  EXPECT_EQ(hangul::ScreenStackCount(), 2);
}

// The raised outer frame is light (15) at the top left and dark (8) at the bottom right, two
// pixels thick. The inner frame lies 5 and 7 pixels in from the top left corner and 3 and 5 from
// the bottom right, and the fill starts three pixels inside it.
TEST_F(ScreenStack, MenuFrameDrawsOverItsPushedArea) {
  const auto before = Snapshot();
  ASSERT_EQ(hangul::MenuFrame(100, 100, 200, 150, 9), 1);
  EXPECT_EQ(Pixel(100, 100), 15);  // thick raised outer frame
  EXPECT_EQ(Pixel(101, 120), 15);
  EXPECT_EQ(Pixel(200, 150), 8);
  EXPECT_EQ(Pixel(199, 120), 8);
  EXPECT_EQ(Pixel(105, 107), 13);  // pressed inner frame (105, 107)-(197, 145)
  EXPECT_EQ(Pixel(197, 145), 15);
  EXPECT_EQ(Pixel(108, 110), 9);  // the middle in the fill colour
  EXPECT_EQ(Pixel(194, 142), 9);
  EXPECT_EQ(Pixel(107, 109), 7);
  hangul::PopScreenArea();
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

// The frame passes on the -1 of its failed push and paints nothing, since no saved area would
// exist to take it away again.
TEST_F(ScreenStack, MenuFrameOnAFullStackDrawsNothing) {
  for (int i = 0; i < hangul::kScreenStackSize; ++i)
    ASSERT_EQ(hangul::PushScreenArea(0, 0, 20, 30), 1);
  const auto before = Snapshot();
  EXPECT_EQ(hangul::MenuFrame(100, 100, 200, 150, 9), -1);
  EXPECT_TRUE(SameScreen(before, Snapshot()));
}

}  // namespace
