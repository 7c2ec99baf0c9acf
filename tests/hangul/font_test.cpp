// The font buffers and the font files the generator writes into the build
// tree: sizes, blank glyphs, and that the program embeds what was written.
#include "hangul/text/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hangul/text/glyph_tables.h"

namespace {

// Reads a whole font file as raw bytes; binary mode keeps every byte value unchanged. A file that
// can't be opened gives an empty vector, not an error, so callers assert the size before they
// index into the result.
std::vector<std::uint8_t> ReadFontFile(const std::string& name) {
  std::ifstream in(std::string(MODAON_BUILD_DIR) + "/fonts/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Fonts : public testing::Test {
 protected:
  // Loads the fonts before each test and releases them after it, so no test sees buffers left over
  // from another.
  void SetUp() override { hangul::SetUpTextLayer(); }
  void TearDown() override { hangul::ReleaseTextLayer(); }
};

// True when the size bytes from offset on are all zero. The range is not checked, so offset + size
// must lie within bytes.
bool Blank(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k)
    if (bytes[offset + k] != 0) return false;
  return true;
}

TEST_F(Fonts, BuffersHaveTheirSizesAndBlankFirstGlyphs) {
  const hangul::FontBuffers& f = hangul::Fonts();
  // 256 glyphs of 16 bytes take 4096 bytes; this buffer is 500 bytes longer, so it is larger than
  // ASCII816.FNT, which the embedding test compares with its front.
  EXPECT_EQ(f.ascii.size(), 4596u);
  // With 32 bytes a glyph, the three jamo buffers hold 160, 88 and 112 glyphs.
  EXPECT_EQ(f.initial.size(), 5120u);
  EXPECT_EQ(f.medial.size(), 2816u);
  EXPECT_EQ(f.final.size(), 3584u);
  // Glyph 0 of a set is used when a syllable lacks that part. It must be blank so that combining
  // it with the other parts adds no pixels.
  for (int s = 0; s < hangul::kInitialSets; ++s)
    EXPECT_TRUE(Blank(f.initial, hangul::InitialGlyphOffset(s, 0), 32)) << "initial set " << s;
  for (int s = 0; s < hangul::kMedialSets; ++s)
    EXPECT_TRUE(Blank(f.medial, hangul::MedialGlyphOffset(s, 0), 32)) << "medial set " << s;
  for (int s = 0; s < hangul::kFinalSets; ++s)
    EXPECT_TRUE(Blank(f.final, hangul::FinalGlyphOffset(s, 0), 32)) << "final set " << s;
  // Every jamo of every set has a glyph.
  for (int s = 0; s < hangul::kInitialSets; ++s)
    for (int i = 1; i < hangul::kInitialCount; ++i)
      EXPECT_FALSE(Blank(f.initial, hangul::InitialGlyphOffset(s, i), 32))
          << "initial " << s << "/" << i;
  for (int s = 0; s < hangul::kMedialSets; ++s)
    for (int m = 1; m < hangul::kMedialCount; ++m)
      EXPECT_FALSE(Blank(f.medial, hangul::MedialGlyphOffset(s, m), 32))
          << "medial " << s << "/" << m;
}

TEST_F(Fonts, AsciiGlyphsAreInCodePage437Order) {
  // Copies the glyph into a vector, so that it can be compared with a vector of 16 row bytes. The
  // int parameter takes character literals and hex codes alike.
  const auto glyph = [](int b) {
    const auto g = hangul::AsciiGlyph(static_cast<std::uint8_t>(b));
    return std::vector<std::uint8_t>(g.begin(), g.end());
  };
  EXPECT_EQ(glyph(0), std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(glyph(' '), std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(glyph(0xDB), std::vector<std::uint8_t>(16, 0xFF));  // full block
  // 0xB3 is the single vertical line: the same bits in every row.
  const auto line = glyph(0xB3);
  // Without this check a blank glyph would also pass the equality test below.
  EXPECT_NE(line[0], 0);
  EXPECT_EQ(line, std::vector<std::uint8_t>(16, line[0]));
  // 0xC4 is the horizontal line: one row of 0xFF.
  const auto bar = glyph(0xC4);
  // One row of 0xFF and 15 rows of zero make up all 16 rows, so the two counts together rule out
  // any other row value.
  EXPECT_EQ(std::count(bar.begin(), bar.end(), 0xFF), 1);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), 0), 15);
}

TEST_F(Fonts, TheProgramEmbedsTheGeneratedScreenFonts) {
  const hangul::FontBuffers& f = hangul::Fonts();
  const auto ascii = ReadFontFile("ASCII816.FNT");
  ASSERT_EQ(ascii.size(), 4096u);
  // The length comes from the file, so only the first 4096 bytes of the longer buffer are
  // compared.
  EXPECT_TRUE(std::equal(ascii.begin(), ascii.end(), f.ascii.begin()));
  const auto jamo = ReadFontFile("JAMO844.FNT");
  ASSERT_EQ(jamo.size(), 5120u + 2816u + 3584u);
  // JAMO844.FNT holds the three buffers back to back: initials, then medials, then finals. Joining
  // them in another order would fail even with correct glyphs.
  std::vector<std::uint8_t> buffers = f.initial;
  buffers.insert(buffers.end(), f.medial.begin(), f.medial.end());
  buffers.insert(buffers.end(), f.final.begin(), f.final.end());
  EXPECT_EQ(jamo, buffers);
}

// The size divided by glyph_bytes gives the number of glyphs: 12288 / 48 and 30720 / 120 are 256,
// 19800 / 72 and 55000 / 200 are 275.
struct PrinterFontCase {
  const char* file;
  std::size_t size, glyph_bytes;
  bool hangul;
};

class PrinterFonts : public testing::TestWithParam<PrinterFontCase> {};

TEST_P(PrinterFonts, HaveTheLayoutOfTheirFile) {
  const PrinterFontCase& c = GetParam();
  const auto bytes = ReadFontFile(c.file);
  // Must stop the test on a wrong size, because Blank would read past the end of a short or
  // missing file.
  ASSERT_EQ(bytes.size(), c.size) << c.file;
  if (c.hangul) {
    // 275 glyphs numbered from 1, none of them blank.
    for (std::size_t k = 0; k < 275; ++k)
      EXPECT_FALSE(Blank(bytes, k * c.glyph_bytes, c.glyph_bytes)) << k + 1;
  } else {
    // These files are indexed by character code from 0, so the space of ASCII.PFT starts at 32 *
    // 48 = 1536. Only code 0 and the range from space to '~' are checked.
    EXPECT_TRUE(Blank(bytes, 0, c.glyph_bytes));
    EXPECT_TRUE(Blank(bytes, ' ' * c.glyph_bytes, c.glyph_bytes));
    for (int b = '!'; b <= '~'; ++b)
      EXPECT_FALSE(Blank(bytes, b * c.glyph_bytes, c.glyph_bytes)) << b;
  }
}

INSTANTIATE_TEST_SUITE_P(All, PrinterFonts,
                         testing::Values(PrinterFontCase{"ASCII.PFT", 12288, 48, false},
                                         PrinterFontCase{"HANGUL.PFT", 19800, 72, true},
                                         PrinterFontCase{"ASCII.LFT", 30720, 120, false},
                                         PrinterFontCase{"HANGUL.LFT", 55000, 200, true}));

}  // namespace
