// Reading printer streams back in tests, and checking that each character
// of a printed line shows exactly its glyph, composed from the font files,
// in the cell where the layout puts it.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/support_files.h"
#include "print_stream.h"
#include "tables/printer_fonts.h"

namespace print_preview {

inline std::vector<PageBitmap> Read(std::string_view stream, StreamReport* report = nullptr,
                                    StreamFamily family = StreamFamily::kAuto) {
  std::vector<PageBitmap> pages;
  const auto r = ReadPrinterStream(
      std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()), family,
      [&](const PageBitmap& page) { pages.push_back(page); });
  if (report) *report = r;
  return pages;
}

// The fonts as the build made them, read straight from their files.
inline tables::PrinterFonts FontsFromFiles(tables::PrinterFamily family) {
  const tables::PrinterGeometry& g = tables::GeometryOf(family);
  tables::PrinterFonts fonts{family, std::vector<std::uint8_t>(g.ascii_file_bytes()),
                             std::vector<std::uint8_t>(g.hangul_file_bytes())};
  EXPECT_EQ(platform::ReadSupportFile(g.ascii_file, fonts.ascii), long(fonts.ascii.size()));
  EXPECT_EQ(platform::ReadSupportFile(g.hangul_file, fonts.hangul), long(fonts.hangul.size()));
  return fonts;
}

// Whether the page holds exactly the glyph's dots in its cell at (x, y).
inline ::testing::AssertionResult GlyphAt(const PageBitmap& page, int x, int y,
                                          std::span<const std::uint8_t> glyph, int row_bytes,
                                          int width, int rows) {
  int black = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < width; ++c) {
      const bool want = glyph[std::size_t(r) * row_bytes + c / 8] & (0x80 >> (c % 8));
      if (page.Dot(x + c, y + r) != want)
        return ::testing::AssertionFailure() << "dot (" << c << ", " << r << ") of the cell at ("
                                             << x << ", " << y << ") differs";
      black += want;
    }
  if (black == 0) return ::testing::AssertionFailure() << "blank glyph: nothing shown";
  return ::testing::AssertionSuccess();
}

// Checks every character of the line on the page, band top at y.
inline void ExpectLine(const PageBitmap& page, const tables::PrinterFonts& fonts,
                       std::string_view line, int margin, int y) {
  const tables::PrinterGeometry& g = tables::GeometryOf(fonts.family);
  int x = g.ascii_width * margin;
  std::vector<std::uint8_t> syllable(g.hangul_glyph_bytes());
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<std::uint8_t>(line[i]);
    if (byte & 0x80) {
      tables::ComposeSyllable(fonts, std::uint16_t(byte << 8 | std::uint8_t(line[i + 1])),
                              syllable);
      EXPECT_TRUE(GlyphAt(page, x, y, syllable, g.hangul_row_bytes, g.hangul_width, g.rows))
          << "syllable at byte " << i;
      x += g.hangul_width;
      i += 2;
    } else {
      if (byte != ' ') {
        EXPECT_TRUE(GlyphAt(page, x, y, tables::AsciiGlyph(fonts, byte), g.ascii_row_bytes,
                            g.ascii_width, g.rows))
            << "'" << line[i] << "'";
      }
      x += g.ascii_width;
      ++i;
    }
  }
}

}  // namespace print_preview
