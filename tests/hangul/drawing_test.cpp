// The drawing set on both back ends, checked pixel by pixel against a model
// computed here: rectangles of every width class, glyphs at every bit offset,
// save and restore, scrolling.
#include <array>
#include <vector>

#include "drawing_fixture.h"
#include "hangul/screen/screen.h"

namespace {

using drawing_test::Backend;
using drawing_test::Picture;

// Runs the drawing calls on both back ends and compares the resulting screen with pictures
// computed pixel by pixel. The usual path is to scramble memory, snapshot it, apply the expected
// change to the snapshot, make the call and compare everything, so damage beside the target counts
// as failure. The box table is shared by the fill, line and save tests, and a fixture parameter
// picks the back end. Expected pictures must be edited in the order of the drawing calls wherever
// shapes overlap.
struct Box {
  const char* name;
  int x1, y1, x2, y2;  // y2 < 0: the bottom row of the screen
};

// Same byte column, adjacent columns, wide spans, and the screen's edges.
constexpr std::array<Box, 10> kBoxes = {{
    {"inside one byte", 10, 5, 13, 20},
    {"one whole byte", 8, 5, 15, 5},
    {"one pixel", 17, 3, 17, 3},
    {"last pixel of a byte", 23, 7, 23, 9},
    {"adjacent columns", 6, 0, 9, 7},
    {"adjacent whole bytes", 8, 10, 23, 12},
    {"three columns", 7, 30, 16, 33},
    {"wide", 3, 1, 300, 40},
    {"right and bottom edge", 630, 380, 639, -1},
    {"whole screen", 0, 0, 639, -1},
}};

// Resolves the negative marker in the table, so one box reaches row 479 on VGA and row 399 on the
// monochrome screen.
int Bottom(const Box& b, Backend backend) {
  return b.y2 < 0 ? drawing_test::Rows(backend) - 1 : b.y2;
}

// The parameter is the back end; the helpers below bind it, so test bodies need to branch only
// where the expected values differ.
class Drawing : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { drawing_test::StartScreen(GetParam()); }
  Backend backend() const { return GetParam(); }
  Picture Snap() const { return drawing_test::Snapshot(backend()); }
  testing::AssertionResult ScreenIs(const Picture& p) const {
    return drawing_test::ScreenIs(backend(), p);
  }
  // Colours that are solid on both screens, and what a pixel reads as.
  std::vector<int> SolidColours() const {
    // 5 and 10 are complementary bit patterns, so between them each VGA plane is both set and
    // cleared. Colours 7 and 8 are left out because the monochrome screen draws them as patterns.
    return backend() == Backend::Vga ? std::vector<int>{0, 5, 10, 15} : std::vector<int>{0, 15, 1};
  }
  // Valid for solid fills and lines only: on the monochrome screen 7 and 8 are patterned, and
  // glyphs follow another rule, in which colour 0 lights pixels.
  int Shown(int colour) const {
    return backend() == Backend::Vga ? colour : (colour != 0 && colour != 13);
  }
};

TEST_P(Drawing, FillBoxPaintsExactlyTheRectangle) {
  for (const Box& b : kBoxes) {
    for (int colour : SolidColours()) {
      SCOPED_TRACE(testing::Message() << b.name << " colour " << colour);
      // The same seed for each box and colour gives the same background, so a failure does not
      // depend on which cases ran before it.
      drawing_test::Scramble(7);
      Picture expected = Snap();
      const int y2 = Bottom(b, backend());
      for (int y = b.y1; y <= y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x)
          expected.at(x, y) = static_cast<std::uint8_t>(Shown(colour));
      hangul::FillBox(b.x1, b.y1, b.x2, y2, colour);
      EXPECT_TRUE(ScreenIs(expected));
    }
  }
}

TEST_P(Drawing, LinesPaintExactlyTheirPixels) {
  for (const Box& b : kBoxes) {
    SCOPED_TRACE(b.name);
    const int y2 = Bottom(b, backend());
    drawing_test::Scramble(11);
    Picture expected = Snap();
    for (int x = b.x1; x <= b.x2; ++x) expected.at(x, b.y1) = static_cast<std::uint8_t>(Shown(15));
    hangul::DrawHLine(b.x1, b.x2, b.y1, 15);
    // The vertical line crosses the end of the horizontal one at (x2, y1). It is drawn second, so
    // that corner must end up as 0; swapping the two steps in the model alone would break the
    // comparison.
    for (int y = b.y1; y <= y2; ++y) expected.at(b.x2, y) = 0;
    hangul::DrawVLine(b.x2, b.y1, y2, 0);
    EXPECT_TRUE(ScreenIs(expected));
  }
}

// A glyph row pattern with set and clear bits in every column.
constexpr std::array<std::uint8_t, 48> kGlyphBits = {
    0x81, 0x7E, 0xC3, 0x3C, 0xA5, 0x5A, 0xF0, 0x0F, 0x01, 0x80, 0xFF, 0x00, 0x00, 0xFF, 0x99, 0x66,
    0x24, 0x42, 0x18, 0xE7, 0x55, 0xAA, 0x7F, 0xFE, 0x11, 0x88, 0x3E, 0x7C, 0xC0, 0x03, 0x6D, 0xB6,
    0x0A, 0x50, 0xE1, 0x87, 0x2C, 0x34, 0xFF, 0xFF, 0x13, 0xC8, 0x9E, 0x79, 0x40, 0x02, 0x77, 0xEE};

// What drawing `bits` (width_bytes x rows) in colour at (x, y) must give:
// set bits take the colour, clear bits leave the background.
Picture WithBitmap(Picture p, Backend backend, int x, int y, const std::uint8_t* bits,
                   int width_bytes, int rows, int colour) {
  // Not the same as Shown: on the monochrome screen a glyph in colour 0 still lights its set bits,
  // and 13 alone clears them.
  const int shown = backend == Backend::Vga ? colour : (colour == 13 ? 0 : 1);
  // The highest bit is the leftmost pixel. Row 0 of a two-byte glyph is 0x81, 0x7E, which sets
  // columns 0, 7 and 9 to 14.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < width_bytes * 8; ++c)
      if (bits[r * width_bytes + c / 8] & (0x80 >> (c % 8)))
        p.at(x + c, y + r) = static_cast<std::uint8_t>(shown);
  return p;
}

TEST_P(Drawing, GlyphsAndBitmapsAtEveryBitOffset) {
  // 13 erases on the monochrome screen; 0 sets pixels there.
  const std::vector<int> colours =
      backend() == Backend::Vga ? std::vector<int>{0, 9, 13, 15} : std::vector<int>{13, 0, 15};
  // 40 to 47 gives all eight bit offsets. At 616 the three-byte bitmap covers 616..639 and so ends
  // exactly at the right edge.
  std::vector<int> xs = {3, 632 - 16};
  for (int x = 40; x < 48; ++x) xs.push_back(x);
  for (int x : xs) {
    for (int colour : colours) {
      SCOPED_TRACE(testing::Message() << "x " << x << " colour " << colour);
      drawing_test::Scramble(static_cast<std::uint32_t>(x * 16 + colour));
      Picture expected = Snap();
      // The three shapes take rows 20..35, 40..55 and 60..64. They do not overlap, so the changes
      // can pile up in one expected picture and be compared once.
      expected = WithBitmap(expected, backend(), x, 20, kGlyphBits.data(), 2, 16, colour);
      hangul::Drawing().PutGlyph16(x, 20, kGlyphBits.data(), colour);
      expected = WithBitmap(expected, backend(), x + 1, 40, kGlyphBits.data(), 1, 16, colour);
      hangul::Drawing().PutGlyph8(x + 1, 40, kGlyphBits.data(), colour);
      expected = WithBitmap(expected, backend(), x, 60, kGlyphBits.data(), 3, 5, colour);
      hangul::Drawing().PutBitmap(x, 60, kGlyphBits.data(), 3, 5, colour);
      EXPECT_TRUE(ScreenIs(expected));
    }
  }
}

// Without clipping, columns 8 to 15 of the glyph would fall on x 640 and beyond, which in memory
// is the left edge of another row.
TEST_P(Drawing, GlyphOnTheEdgeOfTheScreenIsClippedNotWrapped) {
  drawing_test::Scramble(5);
  const int bottom = drawing_test::Rows(backend()) - 1;
  Picture expected = Snap();
  // The glyph's top-left 8x4 corner lands on the screen; the rest is off it.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c)
      if (kGlyphBits[r * 2 + c / 8] & (0x80 >> (c % 8)))
        expected.at(632 + c, bottom - 3 + r) = static_cast<std::uint8_t>(Shown(15));
  hangul::Drawing().PutGlyph16(632, bottom - 3, kGlyphBits.data(), 15);
  // This box lies wholly above the screen, as its bottom row is -1, so the expected picture is not
  // changed for it.
  hangul::FillBox(-20, -5, 2000, -1, 15);
  EXPECT_TRUE(ScreenIs(expected));
}

TEST_P(Drawing, SaveThenRestoreGivesBackEveryPixel) {
  for (const Box& b : kBoxes) {
    const int y2 = std::min(Bottom(b, backend()), b.y1 + 50);  // keep saves under 64 KB
    SCOPED_TRACE(b.name);
    drawing_test::Scramble(21);
    const Picture original = Snap();
    std::vector<std::uint8_t> buffer(hangul::Drawing().SaveRectSize(b.x1, b.y1, b.x2, y2));
    hangul::Drawing().SaveRect(b.x1, b.y1, b.x2, y2, buffer.data());
    // A second, different background makes the restore do real work. Pixels outside the box must
    // keep this new content, even those that share a byte with the box's left or right edge.
    drawing_test::Scramble(22);
    Picture expected = Snap();
    for (int y = b.y1; y <= y2; ++y)
      for (int x = b.x1; x <= b.x2; ++x) expected.at(x, y) = original.at(x, y);
    hangul::Drawing().RestoreRect(b.x1, b.y1, b.x2, y2, buffer.data());
    EXPECT_TRUE(ScreenIs(expected));
  }
}

// The size is two edge bytes plus the bytes between them, per row and per plane, plus 2. For
// 120..519 the byte columns are 15 to 64, so 48 lie between: 48 * 300 * 4 = 57600, edges 2 * 300 *
// 4 = 2400. A box inside one column is still charged for two edges, hence the equal sizes of the
// last two cases.
TEST_P(Drawing, SaveRectSizeFollowsTheBufferFormula) {
  const bool vga = backend() == Backend::Vga;
  struct Case {
    int x1, y1, x2, y2;
    int vga_bytes, mono_bytes;
  };
  const Case cases[] = {
      {0, 0, 639, 0, 4 * 78 + 8 + 2, 78 + 2 + 2},               // one full row
      {120, 100, 519, 399, 57600 + 2400 + 2, 14400 + 600 + 2},  // 400 x 300, mid 48
      {8, 0, 23, 9, 80 + 2, 20 + 2},                            // adjacent columns, mid 0
      {10, 0, 13, 9, 80 + 2, 20 + 2},                           // one column counts as mid 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    EXPECT_EQ(hangul::Drawing().SaveRectSize(c.x1, c.y1, c.x2, c.y2),
              vga ? c.vga_bytes : c.mono_bytes);
  }
}

TEST(DrawingVga, SaveTooLargeForItsBufferWritesNothing) {
  // The whole VGA screen needs 149,762 bytes, more than a 16-bit size holds:
  // the buffer the caller got from SaveRectSize must not be overrun.
  drawing_test::StartScreen(Backend::Vga);
  // The filler value marks the buffer, so that a byte written by the save stands out.
  std::vector<std::uint8_t> buffer(hangul::Drawing().SaveRectSize(0, 0, 639, 479), 0x5C);
  hangul::Drawing().SaveRect(0, 0, 639, 479, buffer.data());
  for (std::uint8_t byte : buffer) ASSERT_EQ(byte, 0x5C);
  drawing_test::Scramble(3);
  const Picture before = drawing_test::Snapshot(Backend::Vga);
  // The restore has to refuse the same rectangle: the buffer holds only filler, and the screen
  // must stay as it was.
  hangul::Drawing().RestoreRect(0, 0, 639, 479, buffer.data());
  EXPECT_TRUE(drawing_test::ScreenIs(Backend::Vga, before));
}

// The rectangle is inclusive on all sides, and n is the number of rows its content moves.
struct Scroll {
  const char* name;
  int x1, y1, x2, y2, n;
};

constexpr std::array<Scroll, 6> kScrolls = {{
    {"one row of ten", 3, 100, 300, 109, 1},
    {"three rows, narrow", 10, 50, 13, 70, 3},
    {"adjacent columns", 6, 0, 9, 20, 5},
    {"all but one row", 64, 200, 127, 209, 9},
    {"no rows", 64, 200, 127, 209, 0},
    {"more than its height", 40, 10, 100, 12, 7},
}};

TEST_P(Drawing, ScrollsMoveRowsAndFillTheFreedOnes) {
  const int colour = 15;
  for (bool up : {true, false}) {
    for (const Scroll& s : kScrolls) {
      SCOPED_TRACE(testing::Message() << s.name << (up ? " up" : " down"));
      drawing_test::Scramble(31);
      const Picture before = Snap();
      // Source rows are read from the untouched copy, so a row already replaced in the model is
      // not used as a source again.
      Picture expected = before;
      const int rows = s.y2 - s.y1 + 1;
      for (int y = s.y1; y <= s.y2; ++y) {
        // Scrolling rows 100..109 up by one gives row 100 the content of 101, while row 109 would
        // need 110, outside the box, and takes the fill colour. With n 0 nothing changes; with n 7
        // on three rows the whole box is filled.
        const int from = up ? y + s.n : y - s.n;
        for (int x = s.x1; x <= s.x2; ++x)
          expected.at(x, y) = from >= s.y1 && from <= s.y2 && s.n < rows
                                  ? before.at(x, from)
                                  : static_cast<std::uint8_t>(Shown(colour));
      }
      if (up)
        hangul::Drawing().ScrollRectUp(s.x1, s.y1, s.x2, s.y2, s.n, colour);
      else
        hangul::Drawing().ScrollRectDown(s.x1, s.y1, s.x2, s.y2, s.n, colour);
      EXPECT_TRUE(ScreenIs(expected));
    }
  }
}

TEST_P(Drawing, EtchedLinesAreDarkGreyOverWhite) {
  // Dark grey lines are black on the monochrome screen.
  const int dark = backend() == Backend::Vga ? 8 : 0;
  const int white = Shown(15);
  // On VGA the light grey ground differs from both line colours, so a line that was not drawn
  // cannot pass.
  hangul::FillBox(0, 0, 100, 100, 7);
  hangul::DrawEtchedHLine(10, 90, 20);
  hangul::DrawEtchedVLine(50, 30, 60);
  for (int x = 10; x <= 90; ++x) {
    EXPECT_EQ(drawing_test::PixelAt(backend(), x, 20), dark) << x;
    EXPECT_EQ(drawing_test::PixelAt(backend(), x, 21), white) << x;
  }
  // The order is reversed here: the vertical line has white on the left and dark on the right,
  // whereas the horizontal one has dark on top.
  for (int y = 30; y <= 60; ++y) {
    EXPECT_EQ(drawing_test::PixelAt(backend(), 50, y), white) << y;
    EXPECT_EQ(drawing_test::PixelAt(backend(), 51, y), dark) << y;
  }
}

// The monochrome screen reads back as 0 or 15, not 0 or 1. The steps of 3 and 7 share no factor
// with 8, so the sampled pixels still reach all bit positions and all four monochrome banks.
TEST_P(Drawing, ReadPixelMatchesTheMemory) {
  drawing_test::Scramble(41);
  const Picture p = Snap();
  for (int y = 0; y < p.rows; y += 7)
    for (int x = 0; x < 640; x += 3)
      ASSERT_EQ(hangul::ReadPixel(x, y), backend() == Backend::Vga ? p.at(x, y) : p.at(x, y) * 15)
          << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Backends, Drawing, testing::Values(Backend::Vga, Backend::Mono),
                         drawing_test::BackendName);

}  // namespace
