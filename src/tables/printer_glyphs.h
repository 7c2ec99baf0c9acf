// The printer fonts' glyph numbering: which of the 275 glyphs (numbered from
// 1) of a Hangul printer font make up a syllable. Initial glyphs 1..152
// (eight sets of 19), medial glyphs without a final 153..173 and with a
// final 174..194, final glyphs 195..275 (three sets of 27).
#pragma once

#include <array>
#include <cstdint>

#include "platform/jamo_index.h"

namespace tables {

inline constexpr int kPrinterGlyphCount = 275;

inline constexpr std::array<std::uint8_t, platform::johab::kMedialIndices>
    kPrinterInitialSetNoFinal = {0, 1, 1, 1, 1, 1, 1, 1, 1, 3, 6, 6, 6, 3, 4, 6, 6, 6, 4, 3, 6, 1};
inline constexpr std::array<std::uint8_t, platform::johab::kMedialIndices>
    kPrinterInitialSetWithFinal = {0, 2, 2, 2, 2, 2, 2, 2, 2, 5, 7,
                                   7, 7, 5, 5, 7, 7, 7, 5, 5, 7, 2};
inline constexpr std::array<std::uint8_t, platform::johab::kMedialIndices> kPrinterFinalSet = {
    0, 1, 0, 1, 0, 0, 0, 0, 0, 2, 1, 0, 0, 2, 2, 0, 0, 0, 2, 2, 0, 0};

// Glyph numbers of the parts of one syllable; 0 where a part is absent.
struct PrinterGlyphs {
  int initial = 0, medial = 0, final = 0;
};

constexpr PrinterGlyphs PrinterGlyphsOf(std::uint16_t code) {
  const int i = platform::johab::kInitialIndexData[(code >> 10) & 31];
  const int m = platform::johab::kMedialIndexData[(code >> 5) & 31];
  const int f = platform::johab::kFinalIndexData[code & 31];
  PrinterGlyphs g;
  if (f != 0) {
    g.initial = i != 0 ? i + 19 * kPrinterInitialSetWithFinal[m] : 0;
    g.medial = m != 0 ? m + 173 : 0;
    g.final = f + 27 * kPrinterFinalSet[m] + 194;
  } else if (m != 0) {
    g.initial = i != 0 ? i + 19 * kPrinterInitialSetNoFinal[m] : 0;
    g.medial = m + 152;
  } else {
    g.initial = i;
  }
  return g;
}

}  // namespace tables
