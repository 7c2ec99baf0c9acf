// A listing printed by the search command, driven by keys through the whole
// program, read back by the print preview: the heading line and exactly the
// three matching records, glyph for glyph, without the picked field.
#include <gtest/gtest.h>

#include "commands/query/listing_fixture.h"
#include "platform/printer.h"
#include "print/glyph_check.h"
#include "tables/print_options.h"

namespace print_preview {
namespace {

class ListingPreview : public commands::test_support::ListingTest {
 protected:
  // Sets the printer with the settings file, prints the listing, reads the
  // stream back.
  std::vector<PageBitmap> PrintListing(std::int16_t model, std::int16_t margin,
                                       std::int16_t spacing) {
    const std::uint8_t settings[14] = {std::uint8_t(model),
                                       0,
                                       std::uint8_t(spacing),
                                       0,
                                       std::uint8_t(margin),
                                       0,
                                       8,
                                       0,
                                       100,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0};
    cwd.WriteFile("MOA.CFG", std::string(reinterpret_cast<const char*>(settings), 14));
    RunProgramWith("<Esc> <Alt-O> <Enter> <Enter> " +
                   commands::test_support::ListingKeys("duddjq", "<Enter>"));
    EXPECT_TRUE(harness::ScriptDone());
    platform::ClosePrinters();
    return Read(cwd.ReadFile("LPT1.PRN"));
  }

  static std::vector<std::string> ExpectedLines() {
    return {"레코드#      이름        부서     "_jb, "      4   홍길동4      영업       "_jb,
            "     11   홍길동11     영업       "_jb, "     17   홍길동17     영업       "_jb};
  }

  // Nothing below the last line's band.
  static bool BlankFrom(const PageBitmap& page, int y) {
    for (int row = y; row < page.height; ++row)
      for (int x = 0; x < page.width; ++x)
        if (page.Dot(x, row)) return false;
    return true;
  }
};

TEST_F(ListingPreview, DotMatrixListingShowsTheHeadingAndTheThreeRecords) {
  const auto pages = PrintListing(tables::kEpson24Pin, 2, 4);
  ASSERT_EQ(pages.size(), 1u) << "one sheet, ended by the form feed";
  const auto fonts = FontsFromFiles(tables::PrinterFamily::kDotMatrix);
  const auto lines = ExpectedLines();
  for (std::size_t k = 0; k < lines.size(); ++k) ExpectLine(pages[0], fonts, lines[k], 2, 40 * k);
  EXPECT_TRUE(BlankFrom(pages[0], 40 * 3 + 24));
}

TEST_F(ListingPreview, LaserListingShowsTheHeadingAndTheThreeRecords) {
  const auto pages = PrintListing(tables::kHpLaser, 1, 8);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].dpi, 300);
  const auto fonts = FontsFromFiles(tables::PrinterFamily::kLaser);
  const auto lines = ExpectedLines();
  for (std::size_t k = 0; k < lines.size(); ++k) ExpectLine(pages[0], fonts, lines[k], 1, 50 * k);
  EXPECT_TRUE(BlankFrom(pages[0], 50 * 3 + 40));
}

}  // namespace
}  // namespace print_preview
