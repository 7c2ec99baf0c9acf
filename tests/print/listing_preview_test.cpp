// A listing printed by the search command, driven by keys through the whole
// program, read back by the print preview: the heading line and exactly the
// three matching records, glyph for glyph, without the picked field.
#include <gtest/gtest.h>

#include <algorithm>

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
                                       std::int16_t spacing, std::uint8_t paper = 100) {
    const std::uint8_t settings[14] = {std::uint8_t(model),
                                       0,
                                       std::uint8_t(spacing),
                                       0,
                                       std::uint8_t(margin),
                                       0,
                                       8,
                                       0,
                                       paper,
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

// PEOPLE.MOX with four fields of 40 characters behind its own three.
std::string WideTable() {
  using tables::FieldType;
  auto structure = commands::test_support::ListingStructure();
  for (const char* name : {"W1", "W2", "W3", "W4"}) {
    auto& f = structure.fields[static_cast<std::size_t>(structure.count++)];
    f.type = FieldType::kCharacter;
    f.width = 40;
    tables::SetFieldName(f, name);
  }
  tables::AssignOffsets(structure);
  auto records = commands::test_support::ListingRecords();
  for (auto& record : records)
    for (char c : {'a', 'b', 'c', 'd'}) record.push_back(std::string(39, c) + "Z");
  return tables::test_support::TableOf(structure, records);
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

TEST_F(ListingPreview, AWideListingPrintsEveryFieldWholeInBandsOfThePrintableLine) {
  // 132-column paper at margin 20: 108 characters a line. 이름, 부서 and W1
  // fill band 0 to character 75; W2 and W3 make band 1, W4 band 2.
  cwd.WriteFile("PEOPLE.MOX", WideTable());
  const auto pages = PrintListing(tables::kEpson24Pin, 20, 4, 132);
  ASSERT_EQ(pages.size(), 1u);
  const auto fonts = FontsFromFiles(tables::PrinterFamily::kDotMatrix);
  const std::string ten(10, ' '), gap(19, ' ');
  auto value = [](char c) { return std::string(39, c) + "Z"; };
  const std::vector<std::string> lines = {
      "레코드#      이름        부서     "_jb + gap + "W1",
      ten + gap + "W2" + gap + "   " + gap + "W3",
      ten + gap + "W4",
      "      4   "_jb + Padded("홍길동4"_jb, 13) + Padded("영업"_jb, 11) + value('a'),
      ten + value('b') + "   " + value('c'),
      ten + value('d'),
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(k);
    ExpectLine(pages[0], fonts, lines[k], 20, 40 * static_cast<int>(k));
  }
  // The three records of three bands each below the three heading lines.
  EXPECT_TRUE(BlankFrom(pages[0], 40 * 11 + 24));
}

TEST_F(ListingPreview, AtMargin99AFieldWiderThanTheLineGoesOnBelowItsColumn) {
  // 29 characters a line: a band a field; each value of 40 goes on in two
  // more lines behind ten blanks. Ten heading lines (the headings of W1 to
  // W4 take two each), then record 4: 이름, 부서 and W1's three lines.
  cwd.WriteFile("PEOPLE.MOX", WideTable());
  const auto pages = PrintListing(tables::kEpson24Pin, 99, 4, 132);
  ASSERT_FALSE(pages.empty());
  const auto fonts = FontsFromFiles(tables::PrinterFamily::kDotMatrix);
  const std::string ten(10, ' ');
  const std::pair<int, std::string> lines[] = {
      {10, "      4   홍길동4"_jb},
      {12, ten + std::string(19, 'a')},
      {13, ten + std::string(19, 'a')},
      {14, ten + "aZ"},
  };
  for (const auto& [k, line] : lines) {
    SCOPED_TRACE(k);
    ExpectLine(pages[0], fonts, line, 99, 40 * k);
  }
}

}  // namespace
}  // namespace print_preview
