// The jamo sets of the screen font (layout 0) and of the printer fonts,
// taken from Unifont's precomposed syllables U+AC00..U+D7A3: each glyph is
// the drawing of its jamo in one of the syllables it serves (see
// split_syllables.h), the one with which composing those syllables by the
// program's rules comes closest to Unifont's own glyphs, weighed by how
// often each occurs (see pick_parts.h).
#pragma once

#include <vector>

#include "bitmap.h"
#include "frequency.h"
#include "table_conflicts.h"
#include "unifont.h"

namespace fontgen {

inline constexpr int kSyllables = 11172;

// The Johab code of syllable s, counted from U+AC00.
unsigned SyllableCode(int s);

// 8 initial sets of 20, 4 medial sets of 22, 4 final sets of 28 glyphs of
// 16x16, glyph 0 of every set blank.
struct ScreenJamo {
  std::vector<Bitmap> initial, medial, final;
};

// Printer glyphs 1..275 at 16x16 (index 0 unused), to be scaled.
using PrinterJamo = std::vector<Bitmap>;

// Differing pixels between composed syllables and Unifont's: over all
// syllables alike, and weighted by how often each occurs in a text.
struct Distance {
  int exact = 0;
  double mean = 0;
  int median = 0, p95 = 0, worst = 0;
  double weighted_mean = 0;
  int top100_worst = 0, top500_worst = 0;  // among the 100 and 500 most frequent
  std::vector<int> differing;              // per syllable
};

// The syllables of Unifont in Unicode order; false in ok when one is missing.
std::vector<Bitmap> UnifontSyllables(const Unifont& font, bool& ok);

// Chosen with a weight per syllable (see FitWeights).
ScreenJamo FitScreenJamo(const std::vector<Bitmap>& syllables, const std::vector<long>& weights);
PrinterJamo FitPrinterJamo(const std::vector<Bitmap>& syllables, const ScreenJamo& screen,
                           const std::vector<long>& weights);

// The glyph of a Johab code composed from the screen sets.
Bitmap ComposeScreen(const ScreenJamo& jamo, unsigned code);

// How far the composed syllables lie from Unifont's.
Distance MeasureScreen(const ScreenJamo& jamo, const std::vector<Bitmap>& syllables,
                       const SyllableFrequency& frequency);
Distance MeasurePrinter(const PrinterJamo& jamo, const std::vector<Bitmap>& syllables,
                        const SyllableFrequency& frequency);

// The syllables among those looked at (most frequent first) that the
// selection tables of the screen sets or of the printer glyphs cannot make
// exact where the fitted jamo draw the others right.
std::vector<TableConflict> ScreenConflicts(const ScreenJamo& jamo,
                                           const std::vector<Bitmap>& syllables,
                                           const std::vector<int>& looked_at);
std::vector<TableConflict> PrinterConflicts(const PrinterJamo& jamo,
                                            const std::vector<Bitmap>& syllables,
                                            const std::vector<int>& looked_at);

}  // namespace fontgen
