// The monochrome screen's colour patterns: checkerboard and dotted fills,
// dotted lines, and the row-parity phase of filled boxes.
#include <array>
#include <functional>

#include "drawing_fixture.h"
#include "hangul/screen/screen.h"

namespace {

using drawing_test::Backend;
using drawing_test::Picture;

// Checks which pixels the monochrome screen lights for given colours in filled boxes, horizontal
// lines and vertical lines. The pixel tests share one path: scramble video memory, take a
// snapshot, edit it by the rule under test, draw, then compare the whole screen. The snapshot has
// to come after the scramble and before the drawing. A random background makes a stray write
// outside the shape show up as well as a wrong pixel inside it.
class MonoPatterns : public testing::Test {
 protected:
  void SetUp() override { drawing_test::StartScreen(Backend::Mono); }
};

// Whether a pixel of a filled box of the colour is lit; y1 is the box's top.
using FillRule = std::function<bool(int x, int y, int y1)>;

// The rule is given the box's top as well as the pixel, because colour 8 counts its rows from
// there; the other rules ignore it.
struct FillCase {
  int colour;
  const char* what;
  FillRule lit;
};

// With the top at 11, colour 8 lights odd x on row 11, nothing on row 12 and odd x again on row
// 13; with the top at 10 it starts on even x.
const std::array<FillCase, 6> kFills = {{
    {0, "black", [](int, int, int) { return false; }},
    {13, "colour 13 is black", [](int, int, int) { return false; }},
    {4, "red is white", [](int, int, int) { return true; }},
    {15, "white", [](int, int, int) { return true; }},
    {7, "light grey: checkerboard by absolute parity",
     [](int x, int y, int) { return (x + y) % 2 == 0; }},
    {8, "dark grey: every other row from the top, dots in checkerboard phase",
     [](int x, int y, int y1) { return (y - y1) % 2 == 0 && (x + y) % 2 == 0; }},
}};

TEST_F(MonoPatterns, FillBoxPatternsFollowTheRowParity) {
  struct Area {
    int x1, y1, x2, y2;
  };
  // The first two areas differ only in the parity of the top row. The last two are narrow: 9..12
  // stays inside one byte, while 6..9 crosses the byte boundary at x 8.
  const Area areas[] = {{5, 10, 200, 30}, {5, 11, 200, 31}, {9, 3, 12, 9}, {6, 4, 9, 12}};
  for (const FillCase& f : kFills) {
    for (const Area& a : areas) {
      SCOPED_TRACE(testing::Message()
                   << f.what << " top " << a.y1 << " x " << a.x1 << ".." << a.x2);
      drawing_test::Scramble(static_cast<std::uint32_t>(f.colour + a.y1));
      Picture expected = drawing_test::Snapshot(Backend::Mono);
      for (int y = a.y1; y <= a.y2; ++y)
        for (int x = a.x1; x <= a.x2; ++x) expected.at(x, y) = f.lit(x, y, a.y1);
      hangul::FillBox(a.x1, a.y1, a.x2, a.y2, f.colour);
      EXPECT_TRUE(drawing_test::ScreenIs(Backend::Mono, expected));
    }
  }
}

TEST_F(MonoPatterns, LightGreyRowsWithEvenYStartWithAA) {
  for (int top : {40, 41}) {
    hangul::FillBox(0, top, 639, top + 7, 7);
    for (int y = top; y <= top + 7; ++y) {
      const auto& mem = platform::Vram().mono;
      // Rows are spread over four banks of 8192 bytes: y 40 starts at 800, y 41 at 8192 + 800 =
      // 8992.
      const int row = (y % 4) * 8192 + (y / 4) * 80;
      EXPECT_EQ(mem[row], y % 2 == 0 ? 0xAA : 0x55) << "top " << top << " y " << y;
      EXPECT_EQ(mem[row + 79], mem[row]) << "top " << top << " y " << y;
    }
  }
}

// Unlike a box, a line takes no phase from its row: at y 77 colour 7 lights even x, where a filled
// box would light odd x. Colour 8 gives a wholly dark line.
TEST_F(MonoPatterns, HorizontalLinesUseTheLinePattern) {
  struct Case {
    int colour;
    std::function<bool(int x)> lit;
  };
  const Case cases[] = {
      {7, [](int x) { return x % 2 == 0; }},
      {8, [](int) { return false; }},
      {13, [](int) { return false; }},
      {2, [](int) { return true; }},
  };
  for (const Case& c : cases) {
    // The spans cover several bytes, the inside of one byte, and the two pixels on either side of
    // a byte boundary.
    for (auto [x1, x2] : {std::pair{5, 50}, std::pair{9, 12}, std::pair{15, 16}}) {
      SCOPED_TRACE(testing::Message() << "colour " << c.colour << " x " << x1 << ".." << x2);
      drawing_test::Scramble(static_cast<std::uint32_t>(c.colour * 100 + x1));
      Picture expected = drawing_test::Snapshot(Backend::Mono);
      for (int x = x1; x <= x2; ++x) expected.at(x, 77) = c.lit(x);
      hangul::DrawHLine(x1, x2, 77, c.colour);
      EXPECT_TRUE(drawing_test::ScreenIs(Backend::Mono, expected));
    }
  }
}

TEST_F(MonoPatterns, VerticalLinesTurnThePatternOneBitPerRow) {
  // Row y1 is always lit; each later row is lit when the bit turned out of
  // the top of the pattern is set, and keeps its pixel otherwise.
  struct Case {
    int colour;
    // 1 lit, 0 dark, -1 unchanged, for the k-th row of the line.
    std::function<int(int k)> rule;
  };
  // For colour 7 the line from row 101 lights rows 101, 102, 104, 106 and so on; row 103 keeps its
  // scrambled pixel, so clearing it would fail.
  const Case cases[] = {
      {7, [](int k) { return k == 0 || k % 2 == 1 ? 1 : -1; }},
      {15, [](int) { return 1; }},
      {8, [](int) { return 0; }},
      {0, [](int) { return 0; }},
  };
  for (const Case& c : cases) {
    for (int x : {0, 13, 639}) {
      SCOPED_TRACE(testing::Message() << "colour " << c.colour << " x " << x);
      drawing_test::Scramble(static_cast<std::uint32_t>(c.colour + x));
      Picture expected = drawing_test::Snapshot(Backend::Mono);
      for (int k = 0; k <= 20; ++k)
        if (c.rule(k) >= 0) expected.at(x, 101 + k) = static_cast<std::uint8_t>(c.rule(k));
      hangul::DrawVLine(x, 101, 121, c.colour);
      EXPECT_TRUE(drawing_test::ScreenIs(Backend::Mono, expected));
    }
  }
}

}  // namespace
