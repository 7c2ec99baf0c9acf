// The print preview reads back what the printer output sends: every glyph
// of a printed line at the dot where the font and the layout put it, for
// both printer families; line feeds and form feeds; malformed streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/printer_fixture.h"
#include "platform/johab.h"
#include "print/glyph_check.h"
#include "print_stream.h"

namespace print_preview {
namespace {

using tables::PrinterFamily;

class PrintPreview : public dialogs::test_support::PrinterTest {
 protected:
  // Prints the lines with the generated fonts and reads the stream back.
  std::vector<PageBitmap> PrintAndRead(const std::vector<std::string>& lines) {
    UseDataDirectory(dialogs::test_support::BuildFontDirectory());
    EXPECT_EQ(RunWith("",
                      [&] {
                        if (!dialogs::PreparePrinter()) return 0;
                        for (const auto& line : lines)
                          if (!dialogs::PrintLine(line, 1)) return 0;
                        dialogs::PrintByte(12);
                        dialogs::ReleasePrinterFonts();
                        return 1;
                      }),
              1);
    return Read(Printed());
  }
};

TEST_F(PrintPreview, DotMatrixGlyphsLandWhereTheFontAndTheMarginPutThem) {
  tables::Options().left_margin = 3;
  tables::Options().line_spacing = 4;  // 40/180 inch a line
  const std::vector<std::string> lines = {"레코드#   이름   Age"_jb, "      1   홍길동  37"_jb, "",
                                          "가각갂 ABC xyz 뷁"_jb};
  const auto pages = PrintAndRead(lines);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].dpi, 180);
  const auto fonts = FontsFromFiles(PrinterFamily::kDotMatrix);
  for (std::size_t k = 0; k < lines.size(); ++k) ExpectLine(pages[0], fonts, lines[k], 3, 40 * k);
}

TEST_F(PrintPreview, LaserGlyphsLandWhereTheFontAndTheMarginPutThem) {
  tables::Options().printer_model = tables::kHpLaser;
  tables::Options().left_margin = 2;
  tables::Options().line_spacing = 8;  // 8/48 inch: 50 dots at 300 dots an inch
  const std::vector<std::string> lines = {"레코드#   이름"_jb, "      2   김철수 Kim"_jb};
  const auto pages = PrintAndRead(lines);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].dpi, 300);
  const auto fonts = FontsFromFiles(PrinterFamily::kLaser);
  for (std::size_t k = 0; k < lines.size(); ++k) ExpectLine(pages[0], fonts, lines[k], 2, 50 * k);
}

TEST(PrinterStream, FormFeedsAndLongRunsOfLinesMakePages) {
  // ESC 3 180: an inch a line; 11 lines fill a page and the twelfth goes
  // onto the next one.
  std::string stream =
      "\x1b@\x1b"
      "3\xb4";
  const std::string band = std::string("\x1b*\x27\x01\x00\x80\x00\x00", 8);
  for (int i = 0; i < 12; ++i) stream += band + "\r\n";
  stream += "\x0c\x0c";
  const auto pages = Read(stream);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(pages[0].Dot(0, 0));
  EXPECT_TRUE(pages[0].Dot(0, 180 * 10));
  EXPECT_TRUE(pages[1].Dot(0, 0));
  EXPECT_TRUE(pages[2].bits.empty()) << "the second form feed ejects a blank sheet";
  EXPECT_EQ(pages[0].width, 1530);
  EXPECT_EQ(pages[0].height, 1980);
}

TEST(PrinterStream, LaserBandsThatDoNotFitGoWholeToTheNextPage) {
  // As the laser printer output sends lines: 7/48 inch a line, each a band
  // of 40 raster rows drawn between a cursor push and pop. 75 lines fit on
  // a page (the 76th band would cross the foot), so 160 lines make three.
  std::string stream =
      "\x1b"
      "E\x1b&l7C";
  std::string band = "\x1b&f0S\x1b*t300R\x1b*r0F\x1b*r1A";
  for (int row = 0; row < 40; ++row) band += "\x1b*b1W\xff";
  band += "\x1b*rB\x1b&f1S\r\n";
  for (int line = 0; line < 160; ++line) stream += band;
  const auto pages = Read(stream);
  ASSERT_EQ(pages.size(), 3u);
  const int lines[] = {75, 75, 10};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    int rows = 0;
    for (int y = 0; y < pages[p].height; ++y) rows += pages[p].Dot(0, y);
    EXPECT_EQ(rows, 40 * lines[p]) << "whole bands only";
    EXPECT_TRUE(pages[p].Dot(0, 0) && pages[p].Dot(0, 39)) << "a whole band at the top";
  }
}

TEST(PrinterStream, MalformedStreamsAreSkippedWithWarnings) {
  struct Case {
    std::string name;
    std::string stream;
    std::size_t pages;
  };
  const Case cases[] = {
      {"ESC at the end", "\x1b@\x1b", 0},
      {"cut bit image", std::string("\x1b@\x1b*\x27\xff\xff\x80\0\0\x80", 10), 1},
      {"unknown mode", std::string("\x1b@\x1b*\x07\x01\x00\x0c", 8), 1},
      {"unknown ESC/P command", "\x1b@\x1bxZ\x0c", 1},
      {"plain text", "\x1b@hello\r\n", 0},
      {"PCL row longer than the stream",
       "\x1b"
       "E\x1b*r1A\x1b*b99999W\xff",
       1},
      {"PCL negative row",
       "\x1b"
       "E\x1b*b-5W\x0c",
       1},
      {"PCL number overflow",
       "\x1b"
       "E\x1b&l99999999999999999999C\r\n",
       1},
      {"PCL broken parameter",
       "\x1b"
       "E\x1b*t3\x01\x0c",
       1},
      {"PCL resolution 0",
       "\x1b"
       "E\x1b*t0R\x1b*r1A\x1b*b1W\xff\x1b*rB",
       1},
      {"PCL compression",
       "\x1b"
       "E\x1b*b2M\x1b*b1W\xff",
       0},
      {"PCL huge move",
       "\x1b"
       "E\x1b*p-99999999X\x1b*p99999999Y\x1b*b1W\xff",
       2},
      {"pop without push",
       "\x1b"
       "E\x1b&f1S\x1b&f1S",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamReport report;
    EXPECT_EQ(Read(c.stream, &report).size(), c.pages);
    if (c.name != "pop without push") {
      EXPECT_FALSE(report.warnings.empty());
    }
  }
}

TEST(PrinterStream, FormFeedsAloneStopAtThePageLimit) {
  StreamReport report;
  int pages = 0;
  const std::string stream(kMaxPages + 50, '\x0c');
  ReadPrinterStream(std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()),
                    StreamFamily::kEscP, [&](const PageBitmap&) { ++pages; });
  EXPECT_EQ(pages, kMaxPages);
}

}  // namespace
}  // namespace print_preview
