// The printed text of a line, the syllable glyphs and the line image.
#include "tables/printer_line.h"

#include <gtest/gtest.h>

#include "platform/johab.h"

namespace tables {
namespace {

TEST(PrintableLineText, TabsTrailingBlanksAndTheBuffer) {
  const std::string syllables_64 = [] {
    std::string s;
    for (int i = 0; i < 64; ++i) s += "한"_jb;
    return s;
  }();
  struct Case {
    std::string text;
    int tab;
    std::string printed;
  };
  const Case cases[] = {
      {"ab\tc", 8, "ab      c"},
      {"\tx", 4, "    x"},
      {"abcd\tx", 4, "abcd    x"},  // a tab at a stop goes to the next one
      {"x\t", 8, "x"},              // trailing blanks from a tab too
      {"x  \n", 8, "x"},            // a final line feed, then the blanks
      {"a\tb", -1, "a b"},          // a size below 1 counts as 1
      {std::string("한"_jb) + "  ", 8, "한"_jb},
      {syllables_64, 8, syllables_64.substr(0, 126)},               // 128 bytes: 63 syllables kept
      {std::string(126, 'x') + "한"_jb, 8, std::string(126, 'x')},  // no half syllable
      {std::string(120, 'x') + "\t" + "y", 8, std::string(120, 'x')},  // tab fills the buffer
      {std::string("a") + char(0xB0), 8, "a"},  // a first byte without its second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PrintableLineText(c.text, c.tab), c.printed);
  }
}

// Fonts whose glyph k (or byte value k) has the single dot number k, so a
// composed syllable shows which glyphs it was made of.
PrinterFonts NumberedFonts(PrinterFamily family) {
  const PrinterGeometry& g = GeometryOf(family);
  PrinterFonts fonts{family, std::vector<std::uint8_t>(g.ascii_file_bytes(), 0),
                     std::vector<std::uint8_t>(g.hangul_file_bytes(), 0)};
  for (int k = 1; k <= 275; ++k)
    fonts.hangul[g.hangul_glyph_bytes() * (k - 1) + k / 8] |= std::uint8_t(0x80 >> (k % 8));
  return fonts;
}

std::vector<int> DotsOf(const std::vector<std::uint8_t>& glyph) {
  std::vector<int> dots;
  for (std::size_t i = 0; i < glyph.size() * 8; ++i)
    if (glyph[i / 8] & (0x80 >> (i % 8))) dots.push_back(static_cast<int>(i));
  return dots;
}

TEST(ComposeSyllable, PartsFollowThePrinterNumbering) {
  const PrinterFonts fonts = NumberedFonts(PrinterFamily::kDotMatrix);
  struct Case {
    const char* syllable;
    std::vector<int> glyphs;
  };
  // ㄱ is initial 1, ㅏ medial 1 (initial set 1 / 2), ㄱ final 1 (final set 1).
  const Case cases[] = {
      {"가"_jb, {1 + 19, 152 + 1}},
      {"각"_jb, {1 + 38, 173 + 1, 194 + 1 + 27}},
      {"고"_jb, {1 + 19 * 3, 152 + 9}},  // ㅗ: initial set 3, no final
      {"곡"_jb, {1 + 19 * 5, 173 + 9, 194 + 1 + 54}},
      {"ㄱ"_jb, {1}},  // initial alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.syllable);
    const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(c.syllable[0]) << 8 |
                                                 static_cast<unsigned char>(c.syllable[1]));
    std::vector<std::uint8_t> glyph(72, 0xFF);
    ComposeSyllable(fonts, code, glyph);
    EXPECT_EQ(DotsOf(glyph), c.glyphs);
  }
}

TEST(LineImage, GlyphsGoInAtAnyBitOffsetAndTheUsedWidthFollows) {
  LineImage image = MakeLineImage(PrinterFamily::kDotMatrix);
  const std::vector<std::uint8_t> glyph(48, 0xFF);  // 12 dots wide, all black
  EXPECT_TRUE(PutGlyph(image, 13, glyph, 2, 12));
  EXPECT_EQ(image.Row(0)[1], 0x07);
  EXPECT_EQ(image.Row(23)[2], 0xFF) << "ORed as whole bytes: the glyph's 16 dots";
  EXPECT_EQ(image.Row(23)[3], 0xF8);
  EXPECT_EQ(UsedWidth(image), 4);
  EXPECT_FALSE(PutGlyph(image, 1536 - 11, glyph, 2, 12)) << "one dot past the image";
  EXPECT_TRUE(PutGlyph(image, 1536 - 12, glyph, 2, 12)) << "ends on the image's last dot";
  EXPECT_EQ(image.Row(5)[191], 0xFF);
  EXPECT_EQ(UsedWidth(image), 192);
  image.Clear();
  EXPECT_EQ(UsedWidth(image), 0);
}

TEST(LineImage, ALongLineIsCutBeforeTheFirstCharacterThatDoesNotFit) {
  const PrinterFonts fonts = NumberedFonts(PrinterFamily::kDotMatrix);
  LineImage image = MakeLineImage(PrinterFamily::kDotMatrix);
  // Margin 20: 240 dots, then 54 syllables end exactly at dot 1536.
  std::string text;
  for (int i = 0; i < 60; ++i) text += "가"_jb;
  EXPECT_EQ(DrawLineText(image, fonts, text, 20), 54u * 2);
  // Margin 21: the 54th syllable would pass the image, and the ASCII
  // character behind it is not drawn either, though it alone would fit.
  text = text.substr(0, 53 * 2) + "가"_jb + "x";
  EXPECT_EQ(DrawLineText(image, fonts, text, 21), 53u * 2);
}

TEST(LineImage, AFullBufferAtMarginOneKeepsItsLastCharacter) {
  // 127 bytes, the line buffer's whole text, at margin 1 end on the last dot
  // of either family's image.
  const std::string line = std::string(126, 'x') + "Z";
  for (const PrinterFamily family : {PrinterFamily::kDotMatrix, PrinterFamily::kLaser}) {
    SCOPED_TRACE(static_cast<int>(family));
    const PrinterFonts fonts = NumberedFonts(family);
    LineImage image = MakeLineImage(family);
    const std::string printable = PrintableLineText(line + "yy", 8);
    EXPECT_EQ(printable, line) << "cut to the buffer";
    EXPECT_EQ(DrawLineText(image, fonts, printable, 1), 127u);
    EXPECT_EQ(PrintableCharacters(family, 1), 127u);
    EXPECT_EQ(PrintableCharacters(family, 20), 108u);
  }
}

}  // namespace
}  // namespace tables
