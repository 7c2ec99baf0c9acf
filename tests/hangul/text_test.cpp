// The text writer against the pixels it leaves: positions, tabs, opaque
// cells, attributes and effects, magnification, the trace, and strings that
// end in half a Hangul code.
#include "hangul/text/text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hangul/screen/screen.h"
#include "hangul/text/font.h"
#include "hangul/text/glyph.h"
#include "hangul/text/text_effects.h"
#include "harness/harness.h"
#include "platform/johab.h"

namespace {

// Transparent text must leave this colour between the strokes, and a pixel with any other value
// counts as drawn.
constexpr int kBackground = 7;

class Text : public testing::Test {
 protected:
  void SetUp() override { harness::StartScreen(platform::Adapter::Vga, kBackground); }
  // Colours, attributes and scales stay set from one call to the next, so a test that changes them
  // would alter the text of later ones without this reset.
  void TearDown() override {
    hangul::ResetTextState();
    hangul::ReleaseTextLayer();
  }
};

// A glyph as rows of pixels: width 8 or 16, 16 rows.
struct Cell {
  int width = 8;
  std::vector<std::uint8_t> bytes;
  // The highest bit of a byte is its leftmost pixel. For width 16, x 9 and y 3 the byte is 3 x 2 +
  // 1 = 7 and the shift is 7 - 1 = 6.
  bool On(int x, int y) const {
    const int row_bytes = width / 8;
    return (bytes[y * row_bytes + x / 8] >> (7 - x % 8)) & 1;
  }
};

Cell AsciiCell(char c) {
  const auto g = hangul::AsciiGlyph(static_cast<std::uint8_t>(c));
  return {8, std::vector<std::uint8_t>(g.begin(), g.end())};
}

// The argument must be a syllable that has a Johab code, since the conversion result is used
// unchecked. The lead byte forms the high half of the code. The casts to unsigned char matter
// where char is signed: 0x88 would otherwise become negative and spoil the upper bits.
Cell HangulCell(const char* utf8) {
  const std::string j = *platform::johab::FromUtf8(utf8);
  const auto g = hangul::ComposeHangulGlyph(static_cast<std::uint16_t>(
      static_cast<unsigned char>(j[0]) << 8 | static_cast<unsigned char>(j[1])));
  return {16, std::vector<std::uint8_t>(g.begin(), g.end())};
}

// Every pixel of the cell at (x, y), enlarged sx times across and sy times
// down, is `on` where the glyph has a pixel and `off` elsewhere.
testing::AssertionResult CellIs(int x, int y, const Cell& cell, int on, int off, int sx = 1,
                                int sy = 1) {
  for (int py = 0; py < 16 * sy; ++py)
    for (int px = 0; px < cell.width * sx; ++px) {
      // Integer division maps an enlarged pixel back to its source. With sx 2, pixels 0 and 1 both
      // ask for column 0, and 14 and 15 for column 7.
      const int want = cell.On(px / sx, py / sy) ? on : off;
      const int got = hangul::ReadPixel(x + px, y + py);
      if (got != want)
        return testing::AssertionFailure()
               << "pixel (" << x + px << ", " << y + py << ") is " << got << ", not " << want;
    }
  return testing::AssertionSuccess();
}

// Checks the 16 rows of an unscaled line of text, which is enough to catch a glyph or a filled
// cell that reaches one column too far.
testing::AssertionResult ColumnUntouched(int x, int y) {
  for (int py = 0; py < 16; ++py)
    if (hangul::ReadPixel(x, y + py) != kBackground)
      return testing::AssertionFailure() << "pixel (" << x << ", " << y + py << ") was drawn";
  return testing::AssertionSuccess();
}

// An ASCII letter advances by 8 and a syllable by 16, so the cells start at 100, 108 and 124. The
// position ends at 132, the first column after the text, and y stays the same.
TEST_F(Text, CharactersFollowEachOtherAtTheirWidths) {
  hangul::PutText(100, 50, "A가B"_jb);
  EXPECT_TRUE(CellIs(100, 50, AsciiCell('A'), 13, kBackground));
  EXPECT_TRUE(CellIs(108, 50, HangulCell("가"), 13, kBackground));
  EXPECT_TRUE(CellIs(124, 50, AsciiCell('B'), 13, kBackground));
  EXPECT_TRUE(ColumnUntouched(99, 50));
  EXPECT_TRUE(ColumnUntouched(132, 50));
  EXPECT_EQ(hangul::TextX(), 132);
  EXPECT_EQ(hangul::TextY(), 50);
}

// A tab always moves, so from 16 it goes on to 24. In the last case A ends at 3 + 8 = 11, the tab
// goes to 16 and B ends at 24.
TEST_F(Text, TabsMoveToTheNextMultipleOfEight) {
  struct Case {
    int x;
    const char* text;
    int end_x;
  };
  for (const Case& c :
       {Case{13, "\t", 16}, Case{16, "\t", 24}, Case{0, "\t\t", 16}, Case{3, "A\tB", 24}}) {
    hangul::PutText(c.x, 100, c.text);
    EXPECT_EQ(hangul::TextX(), c.end_x) << "tab from x " << c.x << " in \"" << c.text << "\"";
  }
  hangul::ClearScreen();
  hangul::PutText(0, 0, "\tA");
  // The columns a tab skips are not painted.
  EXPECT_TRUE(ColumnUntouched(0, 0));
  EXPECT_TRUE(CellIs(8, 0, AsciiCell('A'), 13, kBackground));
}

// Inverse swaps the roles within the cell: the strokes keep the background and the rest is painted
// in 13. Hangul and ASCII have separate attributes, so the letter after it is not affected.
TEST_F(Text, InverseHangulAttributeLeavesTheLetterUnpainted) {
  hangul::SetHangulAttr(2);
  hangul::PutText(0, 0, "가A"_jb);
  EXPECT_TRUE(CellIs(0, 0, HangulCell("가"), kBackground, 13));
  EXPECT_TRUE(CellIs(16, 0, AsciiCell('A'), 13, kBackground))
      << "the ASCII attribute is still plain";
}

// The string has four bytes, one for A, two for the syllable and one for the space, so the fill
// covers 4 x 8 = 32 pixels, from x 8 to 39. The rows run from 20 to 35, which makes 19 and 36 the
// first untouched ones.
TEST_F(Text, OpaqueTextFillsEightPixelsPerByte) {
  hangul::PutTextOpaque(8, 20, "A가 "_jb);
  EXPECT_TRUE(CellIs(8, 20, AsciiCell('A'), 13, 15));
  EXPECT_TRUE(CellIs(16, 20, HangulCell("가"), 13, 15));
  EXPECT_TRUE(CellIs(32, 20, AsciiCell(' '), 13, 15));
  EXPECT_TRUE(ColumnUntouched(7, 20));
  EXPECT_TRUE(ColumnUntouched(40, 20));
  EXPECT_EQ(hangul::ReadPixel(8, 19), kBackground);
  EXPECT_EQ(hangul::ReadPixel(8, 36), kBackground);
}

TEST_F(Text, ColouredTextPutsTheColoursBack) {
  // Both values differ from the 13 and 15 in use after a reset, so falling back to the defaults
  // would not pass for putting the caller's colours back.
  hangul::SetTextColour(2);
  hangul::SetTextBackColour(3);
  hangul::PutTextColoured(0, 0, "가"_jb, 14, 1);
  EXPECT_TRUE(CellIs(0, 0, HangulCell("가"), 14, 1));
  EXPECT_EQ(hangul::TextColour(), 2);
  EXPECT_EQ(hangul::TextBackColour(), 3);
}

TEST_F(Text, LoneLeadByteDrawsNothingMoreAndStopsAtTheTerminator) {
  // The byte after the terminator would make a syllable if it were read.
  const char text[] = {'A', static_cast<char>(0x88), '\0', static_cast<char>(0x61), 'Z', '\0'};
  hangul::PutText(0, 0, text);
  EXPECT_TRUE(CellIs(0, 0, AsciiCell('A'), 13, kBackground));
  // These 16 columns are where a whole syllable would have gone. The lone byte neither draws nor
  // advances, so the position stays at 8.
  for (int x = 8; x < 24; ++x) EXPECT_TRUE(ColumnUntouched(x, 0));
  EXPECT_EQ(hangul::TextX(), 8);

  hangul::PutTextOpaque(0, 40, text);
  EXPECT_TRUE(CellIs(0, 40, AsciiCell('A'), 13, 15));
  // Opaque text does not fill the background for the lone byte either.
  for (int x = 8; x < 24; ++x) EXPECT_TRUE(ColumnUntouched(x, 40));
}

TEST_F(Text, WideningDoublesEveryPixelAcross) {
  hangul::SetTextScaleX(2);
  hangul::PutText(0, 0, "AB");
  EXPECT_TRUE(CellIs(0, 0, AsciiCell('A'), 13, kBackground, 2, 1));
  EXPECT_TRUE(CellIs(16, 0, AsciiCell('B'), 13, kBackground, 2, 1));
  EXPECT_EQ(hangul::TextX(), 32);
}

// The setting is not the factor itself: 3 across means four times, while 4 down also means four
// times. The syllable takes 16 x 4 = 64 pixels and the letter 32, which ends the text at 96.
TEST_F(Text, LargestMagnificationOfASyllable) {
  hangul::SetTextScaleX(3);
  hangul::SetTextScaleY(4);
  hangul::PutText(0, 0, "가A"_jb);
  EXPECT_TRUE(CellIs(0, 0, HangulCell("가"), 13, kBackground, 4, 4));
  EXPECT_TRUE(CellIs(64, 0, AsciiCell('A'), 13, kBackground, 4, 4));
  EXPECT_EQ(hangul::TextX(), 96);
}

// The vertical scale leaves the advance alone, so one letter still moves x by 8.
TEST_F(Text, TallTextRepeatsRows) {
  hangul::SetTextScaleY(2);
  hangul::PutText(0, 0, "A");
  EXPECT_TRUE(CellIs(0, 0, AsciiCell('A'), 13, kBackground, 1, 2));
  EXPECT_EQ(hangul::TextX(), 8);
}

// The two limits differ: 4 is refused across but accepted down. The values set first are not the
// defaults, so a refused setting that fell back to normal size would be noticed.
TEST_F(Text, ScaleSettingsOutOfRangeAreIgnored) {
  hangul::SetTextScaleX(2);
  hangul::SetTextScaleY(3);
  for (int bad : {4, 0, -1}) hangul::SetTextScaleX(bad);
  for (int bad : {5, 0}) hangul::SetTextScaleY(bad);
  EXPECT_EQ(hangul::TextScaleX(), 2);
  EXPECT_EQ(hangul::TextScaleY(), 3);
  hangul::SetTextScaleY(4);
  EXPECT_EQ(hangul::TextScaleY(), 4);
}

TEST_F(Text, FormattedTextIsDrawnAndCutAt255Bytes) {
  hangul::PutTextF(0, 0, "%d-%s", 12, "x");
  // Kept before the plain PutText below adds a line with the same content to the trace.
  const auto formatted = harness::TraceLines();
  hangul::ClearScreen();
  hangul::PutText(0, 0, "12-x");
  EXPECT_TRUE(CellIs(0, 0, AsciiCell('1'), 13, kBackground));
  EXPECT_TRUE(CellIs(24, 0, AsciiCell('x'), 13, kBackground));
  ASSERT_FALSE(formatted.empty());
  EXPECT_EQ(formatted.back(), "0 0 13 -1 12-x");

  // Tabs draw nothing and each one moves exactly 8 from a multiple of 8, so the end position
  // counts the bytes that were kept. It also shows that x runs on past the right edge of the
  // screen.
  hangul::PutTextF(0, 0, "%s", std::string(300, '\t').c_str());
  EXPECT_EQ(hangul::TextX(), 255 * 8);
}

// Text without a background is traced with -1, coloured text with both of its colours. The Johab
// bytes come out of the trace as UTF-8, so they can be compared with plain literals.
TEST_F(Text, EveryTextDrawnIsTraced) {
  harness::ClearTrace();
  hangul::PutText(3, 4, "가A"_jb);
  hangul::PutTextColoured(5, 6, "B"_jb, 1, 2);
  const std::vector<std::string> expected = {"3 4 13 -1 가A", "5 6 1 2 B"};
  EXPECT_EQ(harness::TraceLines(), expected);
}

// ---- effects on one glyph ------------------------------------------------

using Glyph8 = std::array<std::uint8_t, 16>;

// Rows that are not listed take the fill value, so a case only has to name the rows that matter.
Glyph8 WithRows(std::initializer_list<std::pair<int, std::uint8_t>> rows, std::uint8_t fill = 0) {
  Glyph8 g;
  g.fill(fill);
  for (const auto& [r, v] : rows) g[r] = v;
  return g;
}

// Even rows are 01010101 and odd rows 10101010, which makes a checkerboard. Half-tone thins a full
// glyph down to it and shading builds it up on a blank one.
Glyph8 Stripes() {
  Glyph8 g;
  for (int r = 0; r < 16; ++r) g[r] = r % 2 == 0 ? 0x55 : 0xAA;
  return g;
}

struct EffectCase {
  const char* name;
  int attr;
  Glyph8 input, expected;
};
// Googletest finds this by its name and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << c.name;
}

class Effects : public testing::TestWithParam<EffectCase> {};

// The effects are applied in place, and the attribute is a set of bits, so one call can combine
// several.
TEST_P(Effects, ChangeTheGlyphByTheirRule) {
  Glyph8 g = GetParam().input;
  hangul::ApplyTextEffects(static_cast<std::uint8_t>(GetParam().attr), g);
  EXPECT_EQ(g, GetParam().expected);
}

// One pixel at row 5, column 3 (0x10), unless said otherwise.
const Glyph8 kDot = WithRows({{5, 0x10}});

// The dot 0x10 shows the rules. Bold adds the pixel to the right, 0x10 with 0x08 giving 0x18.
// Shadow keeps only the pixels to the right and below, and outline only the four neighbours, so
// both drop the dot itself. The combined cases depend on the order: if the underline were drawn
// before inverse, a full glyph would come out blank instead of keeping its line in row 15.
INSTANTIATE_TEST_SUITE_P(
    Rules, Effects,
    testing::Values(
        EffectCase{"plain", 0x01, kDot, kDot},
        EffectCase{"inverse", 0x02, kDot, WithRows({{5, 0xEF}}, 0xFF)},
        EffectCase{"half_tone", 0x04, WithRows({}, 0xFF), Stripes()},
        EffectCase{"shaded", 0x08, WithRows({}), Stripes()},
        EffectCase{"shadow", 0x10, kDot, WithRows({{5, 0x08}, {6, 0x10}})},
        EffectCase{"outline", 0x20, kDot, WithRows({{4, 0x10}, {5, 0x28}, {6, 0x10}})},
        EffectCase{"underline", 0x40, kDot, WithRows({{5, 0x10}, {15, 0xFF}})},
        EffectCase{"bold", 0x80, kDot, WithRows({{5, 0x18}})},
        // Pixels shifted past the edges are dropped; no row above 0 or below 15.
        EffectCase{"bold_at_right_edge", 0x80, WithRows({{0, 0x01}}), WithRows({{0, 0x01}})},
        EffectCase{"outline_at_corner", 0x20, WithRows({{0, 0x80}}),
                   WithRows({{0, 0x40}, {1, 0x80}})},
        EffectCase{"shadow_at_bottom", 0x10, WithRows({{15, 0x01}}), WithRows({})},
        // The order: inverse before half-tone, shadow before bold, underline last.
        EffectCase{"inverse_then_half_tone", 0x06, WithRows({}), Stripes()},
        EffectCase{"shadow_then_bold", 0x90, kDot, WithRows({{5, 0x0C}, {6, 0x18}})},
        EffectCase{"inverse_then_underline", 0x42, WithRows({}, 0xFF), WithRows({{15, 0xFF}})}),
    [](const testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

// A 32-byte glyph has two bytes in each row, so row 3 is bytes 6 and 7. Bold has to carry the last
// bit of the left byte into the top bit of the right one, where an 8-pixel glyph would drop it.
TEST(WideEffects, ShiftsCrossTheMiddleOfASixteenPixelRow) {
  std::array<std::uint8_t, 32> g{};
  g[2 * 3] = 0x01;  // row 3, the last pixel of the left half
  hangul::ApplyTextEffects(0x80, g);
  EXPECT_EQ(g[2 * 3], 0x01);
  EXPECT_EQ(g[2 * 3 + 1], 0x80);
}

}  // namespace
