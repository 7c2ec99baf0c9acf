// Frames, windows, buttons, button dialogs, input boxes and choice lists:
// their pixels, their keys, and that each leaves the screen as it found it.
#include "hangul/widgets/widgets.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/johab.h"
#include "widgets_fixture.h"

namespace {

using widgets_test::Pixel;
using widgets_test::RunWithKeys;
using widgets_test::SameScreen;
using widgets_test::Snapshot;

// The drawing state lives outside the fixture, in video memory and the program's own records, so
// each test rebuilds the screen instead of relying on members of this class.
class Widgets : public testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
  }
};

// The colour a pixel of a frame must have: rings are drawn light edges
// first, then dark ones, so the right and bottom edges win at the corners.
int FrameModel(int x, int y, int x1, int y1, int x2, int y2, const hangul::FrameStyle& s) {
  // Number of the ring the pixel lies on, counted from 0 at the outer edge. In the frame (10,
  // 10)-(50, 30), pixel (49, 20) has the distances 39, 10, 1 and 10, so it is on ring 1.
  const int ring = std::min({x - x1, y - y1, x2 - x, y2 - y});
  if (ring >= s.thickness) return s.fill;
  // Testing the right and bottom distances first settles the shared corners: at (50, 10) both x2 -
  // x and y - y1 are 0, and the pixel counts as dark.
  return (x2 - x == ring || y2 - y == ring) ? s.dark : s.light;
}

TEST_F(Widgets, EveryFrameStyleMatchesTheRingModel) {
  for (int style = 0; style < 8; ++style) {
    const auto before = Snapshot();
    hangul::DrawFrame(10, 10, 50, 30, style, true);
    for (int y = 8; y <= 32; ++y)
      for (int x = 8; x <= 52; ++x) {
        const bool inside = x >= 10 && x <= 50 && y >= 10 && y <= 30;
        const int expected = inside ? FrameModel(x, y, 10, 10, 50, 30, hangul::FrameStyles[style])
                                    : widgets_test::PixelIn(before, x, y);
        ASSERT_EQ(Pixel(x, y), expected) << "style " << style << " at " << x << "," << y;
      }
    // Puts the stripes back, as otherwise the next style would take this frame as its background.
    platform::Vram() = before;
  }
}

TEST_F(Widgets, ThickRaisedFrameHasDarkCornersTopRightAndBottomLeft) {
  hangul::DrawFrame(10, 10, 50, 30, hangul::kFrameThick, true);
  EXPECT_EQ(Pixel(10, 10), 15);
  EXPECT_EQ(Pixel(11, 11), 15);
  EXPECT_EQ(Pixel(30, 11), 15);
  EXPECT_EQ(Pixel(11, 20), 15);
  EXPECT_EQ(Pixel(30, 29), 8);
  EXPECT_EQ(Pixel(49, 20), 8);
  EXPECT_EQ(Pixel(50, 10), 8);
  EXPECT_EQ(Pixel(10, 30), 8);
  EXPECT_EQ(Pixel(30, 20), 7);
  EXPECT_EQ(Pixel(12, 12), 7);
}

TEST_F(Widgets, FrameWithoutFillLeavesTheInsideAlone) {
  // The stripe here is colour (30 / 3 + 20) / 5 = 6, read before the frame is drawn so that the
  // comparison does not depend on the pattern.
  const int inside = Pixel(30, 20);
  hangul::DrawFrame(10, 10, 50, 30, hangul::kFrameSunken, false);
  EXPECT_EQ(Pixel(30, 20), inside);
  EXPECT_EQ(Pixel(10, 10), 8);
  EXPECT_EQ(Pixel(50, 30), 15);
}

TEST_F(Widgets, PanelTitleIsCentredOnThePanel) {
  harness::ClearTrace();
  hangul::Panel panel;
  panel.title = "abcdef";
  panel.width = 200;
  panel.height = 100;
  hangul::DrawPanel(panel, 100, 50);
  ASSERT_FALSE(harness::TraceLines().empty());
  // Six bytes of 8 pixels make the title 48 wide; the panel's middle is 100 + 200 / 2 = 200, so
  // the text starts at 200 - 24 = 176. Searching at position 0 alone makes rfind a prefix test,
  // and back() takes the last text drawn.
  EXPECT_EQ(harness::TraceLines().back().rfind("176 60 ", 0), 0u) << harness::TraceLines().back();
  // Title bar in dark grey, client area white, the panel edge raised.
  EXPECT_EQ(Pixel(130, 75), 8);
  EXPECT_EQ(Pixel(200, 120), 15);
  EXPECT_EQ(Pixel(100, 50), 15);
  EXPECT_EQ(Pixel(300, 150), 8);
  EXPECT_EQ(hangul::TextColour(), 13);
}

TEST_F(Widgets, CentredWindowIsSizedToItsLines) {
  const auto before = Snapshot();
  // One 8-byte line: 64 by 16 pixels of text.
  hangul::OpenWindowCentred("T", {"12345678"});
  // Centre (319, 249); half sizes 48 and 35; the panel reaches one pixel
  // past the right and bottom corners.
  EXPECT_EQ(Pixel(271, 214), 15);
  EXPECT_EQ(Pixel(368, 285), 8);
  EXPECT_EQ(Pixel(270, 250), widgets_test::PixelIn(before, 270, 250));
  EXPECT_EQ(Pixel(300, 286), widgets_test::PixelIn(before, 300, 286));
  EXPECT_EQ(Pixel(369, 250), widgets_test::PixelIn(before, 369, 250));
}

struct Placement {
  const char* name;
  std::function<int()> open;
  int x1, y1;  // light corner
  int x2, y2;  // dark corner
};

TEST_F(Widgets, PlacedAndCentredVariantsAreSizedToTheirText) {
  // Text of 24 by 32 pixels (list) or 24 by 16 (button dialog); the
  // viewport's centre is (319, 239).
  const std::vector<Placement> cases = {
      {"list at a point",
       [] {
         return hangul::ChooseFromListAt(100, 50, {"abc", "de"}, 0);
       },
       100, 50, 137, 94},
      {"list centred",
       [] {
         return hangul::ChooseFromListCentred({"abc", "de"}, 0);
       },
       301, 217, 338, 262},
      {"button dialog at a point", [] { return hangul::ButtonDialogAt(100, 50, {"abc"}, {"A"}); },
       100, 50, 156, 136},
      {"button dialog centred", [] { return hangul::ButtonDialogCentred({"abc"}, {"A"}); }, 291,
       196, 347, 282},
      {"input box centred",
       [] {
         static char text[14];
         return static_cast<int>(hangul::InputBoxCentred("t", text, 10));
       },
       259, 202, 380, 277},
  };
  for (const Placement& c : cases) {
    // The previous case was stopped with its box still open, so the screen has to be built again
    // before the next snapshot.
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
    const auto before = Snapshot();
    harness::Run(c.open);  // stops at its first key read
    EXPECT_EQ(Pixel(c.x1, c.y1), 15) << c.name;
    EXPECT_EQ(Pixel(c.x2, c.y2), 8) << c.name;
    EXPECT_EQ(Pixel(c.x1 - 1, c.y1), widgets_test::PixelIn(before, c.x1 - 1, c.y1)) << c.name;
    EXPECT_EQ(Pixel(c.x2 + 1, c.y2), widgets_test::PixelIn(before, c.x2 + 1, c.y2)) << c.name;
    EXPECT_EQ(Pixel(c.x2, c.y2 + 1), widgets_test::PixelIn(before, c.x2, c.y2 + 1)) << c.name;
  }
}

TEST_F(Widgets, TextBlockMetricsFollowTheMagnification) {
  const char* lines[] = {"ab", "가나다"_jb, "x"};
  // The widest line counts: three Johab syllables of two bytes give 6 * 8 = 48, against 16 for
  // "ab". Three lines of 16 pixels give the height, also 48.
  EXPECT_EQ(hangul::TextBlockWidth(lines), 48);
  EXPECT_EQ(hangul::TextBlockHeight(lines), 48);
  hangul::SetTextScaleX(3);
  hangul::SetTextScaleY(2);
  // The scale setting is not itself the factor: 3 turns the width 48 into 192, four times as much,
  // while 2 turns the height 48 into 96, twice as much.
  EXPECT_EQ(hangul::TextBlockWidth(lines), 192);
  EXPECT_EQ(hangul::TextBlockHeight(lines), 96);
  // An empty text ends the list.
  const char* ended[] = {"abc", "", "longer text"};
  EXPECT_EQ(hangul::StringList(ended).size(), 1u);
}

// Every widget that saves its background: run it, close it, compare.
struct ClosingCase {
  const char* name;
  const char* keys;
  std::function<void()> show;
};

// Each case runs on both adapters. Left edges such as x 37, 203 and 301 are not multiples of 8, so
// the boxes begin inside a byte of video memory, where a restore could disturb neighbouring
// pixels.
TEST_F(Widgets, EveryBoxLeavesTheScreenAsItFoundIt) {
  static char text[24];
  const std::vector<ClosingCase> cases = {
      {"window", "",
       [] {
         hangul::SetSaveBackground(1);
         hangul::OpenWindow(100, 80, 400, 300, "창"_jb, {"줄 하나"_jb, "line two"});
         hangul::RestoreBackground();
       }},
      {"window at a point", "",
       [] {
         hangul::SetSaveBackground(1);
         hangul::OpenWindowAt(37, 41, "title", {"abc", "defgh"});
         hangul::RestoreBackground();
       }},
      {"button dialog", "<Tab> <Enter>",
       [] {
         hangul::SetSaveBackground(1);
         hangul::ButtonDialogCentred({"질문입니다"_jb}, {"  예  "_jb, "아니오"_jb, "중지"_jb});
         hangul::RestoreBackground();
       }},
      {"choice list, own save", "<Down> <Down> <Enter>",
       [] {
         // No RestoreBackground follows: with the slot chosen, the list has to put the screen back
         // itself before it returns, unlike the button dialog and the input box, whose caller does
         // it.
         hangul::SetSaveBackground(1);
         hangul::ChooseFromListAt(203, 101, {"one", "two", "three"}, 0);
         hangul::SetSaveBackground(0);
       }},
      {"list box", "",
       [] {
         hangul::SetSaveBackground(1);
         hangul::DrawListBoxCentred({"하나"_jb, "둘"_jb});
         hangul::RestoreBackground();
       }},
      {"input box", "a b c <Enter>",
       [] {
         // The buffer is static and keeps "abc" from the VGA pass, so it is emptied before the
         // monochrome one.
         std::memset(text, 0, sizeof text);
         hangul::SetSaveBackground(1);
         hangul::InputBoxCentred("입력"_jb, text, 10);
         hangul::RestoreBackground();
       }},
      {"highlight", "",
       [] {
         hangul::HighlightBar bar = hangul::MakeHighlightBar(113, 20);
         hangul::ShowHighlight(bar, 301, 77, true);
         // The bar has to clear the place where it was shown, (301, 77), although the point passed
         // for hiding is (0, 0).
         hangul::ShowHighlight(bar, 0, 0, false);
       }},
  };
  for (const platform::Adapter adapter : {platform::Adapter::Vga, platform::Adapter::Mono}) {
    for (const auto& c : cases) {
      widgets_test::StartScreen(adapter);
      widgets_test::PaintBackground();
      const auto before = Snapshot();
      RunWithKeys(c.keys, [&] {
        c.show();
        return 0;
      });
      // Equal screens prove little if the widget returned early, so the keys must all have been
      // used as well.
      EXPECT_TRUE(harness::ScriptDone()) << c.name;
      EXPECT_TRUE(SameScreen(before, Snapshot()))
          << c.name << (adapter == platform::Adapter::Mono ? " (mono)" : " (vga)");
    }
  }
}

TEST_F(Widgets, DiscardBackgroundKeepsTheBox) {
  hangul::SetSaveBackground(1);
  hangul::OpenWindow(100, 80, 300, 200, "t", {});
  const auto with_box = Snapshot();
  hangul::DiscardBackground();
  // With the saved picture discarded, this restore has nothing to put back and must leave the
  // window alone.
  hangul::RestoreBackground();
  EXPECT_TRUE(SameScreen(with_box, Snapshot()));
}

TEST_F(Widgets, WindowWithoutTheSaveSlotSavesNothing) {
  hangul::SetSaveBackground(0);
  hangul::OpenWindow(100, 80, 300, 200, "t", {});
  const auto with_box = Snapshot();
  hangul::RestoreBackground();
  EXPECT_TRUE(SameScreen(with_box, Snapshot()));
}

struct ListCase {
  int initial;
  const char* keys;
  int expected;
};

// The selection wraps at both ends: from 0, four times Down goes 1, 2, 0, 1, and Up goes straight
// to 2. Left, Right, Tab and x change nothing.
TEST_F(Widgets, ChooseFromListKeys) {
  const std::array<ListCase, 8> cases = {{
      {2, "<Down> <Enter>", 0},
      {0, "<Up> <Enter>", 2},
      {2, "<Up> <Up> <Esc>", -1},
      {1, "<Enter>", 1},
      {0, "<Down> <Down> <Down> <Down> <Enter>", 1},
      {0, "<Left> <Right> <Tab> x <Enter>", 0},
      {1, "<Esc>", -1},
      {0, "<Up> <Up> <Enter>", 1},
  }};
  for (const ListCase& c : cases) {
    const int chosen = RunWithKeys(c.keys, [&] {
      return hangul::ChooseFromList(200, 100, 300, 170, {"one", "two", "three"}, c.initial);
    });
    EXPECT_EQ(chosen, c.expected) << "from " << c.initial << " keys " << c.keys;
  }
}

TEST_F(Widgets, ChooseFromListDrawsItsHighlightOnTheCurrentItem) {
  // Stop while the list waits on item 1: the thick frame is at y 100 + 2 + 20.
  harness::QueueKeys("<Down>");
  // Run is called directly because the list is meant to be still waiting when the keys end, which
  // RunWithKeys would report as a failure.
  harness::Run([] {
    return hangul::ChooseFromList(200, 100, 300, 170, {"one", "two", "three"}, 0);
  });
  EXPECT_EQ(Pixel(202, 122), 15);
  EXPECT_EQ(Pixel(203, 123), 15);
  EXPECT_EQ(Pixel(200 + 101 - 2, 130), 8);
  EXPECT_EQ(Pixel(202, 102), 7);  // item 0 no longer framed
  // Box edges: raised from (200, 100) to one past (300, 170).
  EXPECT_EQ(Pixel(200, 100), 15);
  EXPECT_EQ(Pixel(301, 171), 8);
}

struct ButtonCase {
  const char* keys;
  int expected;
};

// With two buttons either direction wraps: Right twice returns to 0 and Left from 0 gives 1. Esc
// and Down are read but move nothing.
TEST_F(Widgets, ButtonDialogKeys) {
  const std::array<ButtonCase, 6> cases = {{
      {"<Enter>", 0},
      {"<Tab> <Enter>", 1},
      {"<Right> <Right> <Enter>", 0},
      {"<Left> <Enter>", 1},
      {"<Esc> <Down> <Enter>", 0},
      {"<Tab> <Esc> <Enter>", 1},
  }};
  for (const ButtonCase& c : cases) {
    const int chosen = RunWithKeys(c.keys, [] {
      return hangul::ButtonDialog(100, 100, 300, 200, {"line"}, {"A", "B"});
    });
    EXPECT_EQ(chosen, c.expected) << c.keys;
  }
}

TEST_F(Widgets, ButtonDialogIsLeftOnlyWithEnter) {
  EXPECT_TRUE(widgets_test::StillWaitingAfter("<Esc> <Esc> <Tab> x <Space>", [] {
    return hangul::ButtonDialog(100, 100, 300, 200, {"line"}, {"A", "B"});
  }));
}

TEST_F(Widgets, ButtonDialogLeavesTheChosenButtonPressed) {
  // One line: the etched line at 130, buttons at y 150; pitch 84, centres
  // 153 and 237, so the buttons start at x 149 and 233.
  RunWithKeys("<Tab> <Enter>", [] {
    return hangul::ButtonDialog(100, 100, 300, 200, {"line"}, {"A", "B"});
  });
  // The dialog does not put back what was under it, so its line and buttons can still be checked
  // after it has returned.
  EXPECT_EQ(Pixel(130, 130), 8);
  EXPECT_EQ(Pixel(130, 131), 15);
  EXPECT_EQ(Pixel(233, 150), 13);  // pressed: black top-left edge
  EXPECT_EQ(Pixel(251, 170), 15);  // and white bottom-right
  EXPECT_EQ(Pixel(149, 150), 15);  // the other one stays raised
  EXPECT_EQ(Pixel(167, 170), 8);
}

TEST_F(Widgets, ButtonDialogDrawsTheFocusFrameAroundTheSelectedButton) {
  harness::QueueKeys("<Tab>");
  harness::Run([] { return hangul::ButtonDialog(100, 100, 300, 200, {"line"}, {"A", "B"}); });
  // Focus on button 1 (centre 237, L 4): sunken frame (228, 145)-(256, 176).
  EXPECT_EQ(Pixel(228, 145), 8);
  // The frame stands off the button (233, 150)-(251, 170) by 5 pixels at the left, top and right
  // and by 6 at the bottom.
  EXPECT_EQ(Pixel(256, 176), 15);
  EXPECT_EQ(Pixel(144, 145), 7);  // none around button 0 any more
}

TEST_F(Widgets, InputBoxEditsItsField) {
  char text[14] = {};
  const int key =
      RunWithKeys("h i <Enter>", [&] { return hangul::InputBox(100, 100, "t", text, 10); });
  // 13 is the code of Enter, the key that ended the editing; the text itself comes back through
  // the buffer.
  EXPECT_EQ(key, 13);
  EXPECT_STREQ(text, "hi");
  // The box is (100, 100)-(220, 174): its panel edge reaches 221, 175.
  EXPECT_EQ(Pixel(100, 100), 15);
  EXPECT_EQ(Pixel(221, 175), 8);
}

}  // namespace
