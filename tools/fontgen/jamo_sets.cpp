/*
 * Fits the screen and printer jamo glyphs to Unifont's syllables and measures how far the composed
 * syllables are from them. Each syllable becomes a term naming up to three parts (initial, medial,
 * final) that are ORed together, and all parts of one font share a single flat numbering.
 * ScreenTerm and PrinterTerm turn a Johab code into those numbers. Fitting, measuring and the
 * conflict search all go through them, so a change to the numbering must also reach the code that
 * stores the fitted parts as glyphs and reads them back.
 */
#include "jamo_sets.h"

#include <algorithm>

#include "hangul/text/glyph_tables.h"
#include "or_terms.h"
#include "pick_parts.h"
#include "platform/johab.h"
#include "split_syllables.h"
#include "tables/printer_glyphs.h"

namespace fontgen {
namespace {

constexpr int kInitials = hangul::kInitialCount - 1;  // 19
constexpr int kMedials = hangul::kMedialCount - 1;    // 21
constexpr int kFinals = hangul::kFinalCount - 1;      // 27

// Screen part numbers: initial (set, i), then medial (set, m), then final.
constexpr int InitialPart(int set, int i) {
  // Jamo numbers start at 1 and part numbers at 0: with 19 initials, (0, 1) is part 0, (0, 19) is
  // part 18 and (1, 1) is part 19.
  return set * kInitials + i - 1;
}
constexpr int MedialPart(int set, int m) {
  return hangul::kInitialSets * kInitials + set * kMedials + m - 1;
}
constexpr int FinalPart(int set, int f) {
  return hangul::kInitialSets * kInitials + hangul::kMedialSets * kMedials + set * kFinals + f - 1;
}
// The first final of the set after the last one is one past the highest part number, hence the
// number of parts.
constexpr int kScreenParts = FinalPart(hangul::kFinalSets, 1);

OrTerm ScreenTerm(unsigned code) {
  const hangul::JamoParts p = hangul::SelectParts(static_cast<std::uint16_t>(code));
  OrTerm term;
  // Jamo 0 means none; passing it to InitialPart would give the last part of the previous set, or
  // -1 in set 0.
  if (p.initial) term.parts[0] = InitialPart(p.initial_set, p.initial);
  if (p.medial) term.parts[1] = MedialPart(p.medial_set, p.medial);
  if (p.final) term.parts[2] = FinalPart(p.final_set, p.final);
  return term;
}

// Printer parts are the glyph numbers less one.
OrTerm PrinterTerm(unsigned code) {
  const tables::PrinterGlyphs g = tables::PrinterGlyphsOf(static_cast<std::uint16_t>(code));
  OrTerm term;
  // An absent jamo, glyph 0, becomes -1 here.
  term.parts = {g.initial - 1, g.medial - 1, g.final - 1};
  return term;
}

// Syllable s is term s; weights empty: all 1.
std::vector<OrTerm> SyllableTerms(const std::vector<Bitmap>& syllables, OrTerm (*term_of)(unsigned),
                                  const std::vector<long>& weights) {
  std::vector<OrTerm> terms;
  for (int s = 0; s < kSyllables; ++s) {
    OrTerm t = term_of(SyllableCode(s));
    // The term keeps a pointer into syllables, so that vector must outlive the terms and must not
    // be resized meanwhile.
    t.target = &syllables[s];
    if (!weights.empty()) t.weight = weights[s];
    terms.push_back(t);
  }
  return terms;
}

// Per syllable, the pixels in which the composed glyph differs from Unifont's.
std::vector<int> Differences(const std::vector<Bitmap>& syllables, const std::vector<Bitmap>& parts,
                             OrTerm (*term_of)(unsigned)) {
  std::vector<int> d;
  d.reserve(kSyllables);
  for (int s = 0; s < kSyllables; ++s) {
    const Bitmap c = ComposeParts(parts, term_of(SyllableCode(s)), 16, 16);
    int n = 0;
    // Each comparison adds 0 or 1, so n is a pixel count; it relies on both bitmaps being 16 by
    // 16.
    for (std::size_t k = 0; k < c.pixels.size(); ++k) n += c.pixels[k] != syllables[s].pixels[k];
    d.push_back(n);
  }
  return d;
}

Distance Measure(const std::vector<Bitmap>& syllables, const std::vector<Bitmap>& parts,
                 OrTerm (*term_of)(unsigned), const SyllableFrequency& frequency) {
  Distance r;
  r.differing = Differences(syllables, parts, term_of);
  // The copy is sorted below for the percentiles, while r.differing stays in syllable order; the
  // ranked lookups must therefore come before the sort.
  std::vector<int> d = r.differing;
  double weighted = 0;
  for (int s : frequency.ranked) weighted += static_cast<double>(frequency.count[s]) * d[s];
  r.weighted_mean = frequency.total > 0 ? weighted / frequency.total : 0;
  // A ranking shorter than 100 or 500 syllables is simply used up to its end.
  for (std::size_t k = 0; k < frequency.ranked.size() && k < 500; ++k) {
    const int n = d[frequency.ranked[k]];
    if (k < 100) r.top100_worst = std::max(r.top100_worst, n);
    r.top500_worst = std::max(r.top500_worst, n);
  }
  long sum = 0;
  for (int n : d) sum += n, r.exact += n == 0;
  r.mean = static_cast<double>(sum) / kSyllables;
  std::sort(d.begin(), d.end());
  // For an even number of entries this is the upper of the two middle ones: of 200 values, index
  // 100 is the median and index 190 the p95.
  r.median = d[d.size() / 2];
  r.p95 = d[d.size() * 95 / 100];
  r.worst = d.back();
  return r;
}

std::vector<TableConflict> Conflicts(const std::vector<Bitmap>& syllables,
                                     const std::vector<Bitmap>& parts, OrTerm (*term_of)(unsigned),
                                     const PartRules& rules, const std::vector<int>& looked_at) {
  std::vector<Bitmap> composed;
  for (int s = 0; s < kSyllables; ++s)
    composed.push_back(ComposeParts(parts, term_of(SyllableCode(s)), 16, 16));
  // The terms and the composed glyphs are both in syllable order, so the same index means the same
  // syllable in each.
  return FindTableConflicts(SyllableTerms(syllables, term_of, {}), composed, rules, looked_at);
}

// Calls visit(glyph, part) for every glyph of the screen sets but the blank
// ones, with the part number it is fitted as.
template <typename Jamo, typename Visit>
void ForEachScreenGlyph(Jamo& jamo, Visit visit) {
  // Glyph arrays have a blank at the start of each set and part numbers do not, so the strides
  // differ: initial 1 of set 1 is glyph 21 but part 19.
  for (int s = 0; s < hangul::kInitialSets; ++s)
    for (int i = 1; i <= kInitials; ++i)
      visit(jamo.initial[s * hangul::kInitialCount + i], InitialPart(s, i));
  for (int s = 0; s < hangul::kMedialSets; ++s)
    for (int m = 1; m <= kMedials; ++m)
      visit(jamo.medial[s * hangul::kMedialCount + m], MedialPart(s, m));
  for (int s = 0; s < hangul::kFinalSets; ++s)
    for (int f = 1; f <= kFinals; ++f)
      visit(jamo.final[s * hangul::kFinalCount + f], FinalPart(s, f));
}

std::vector<Bitmap> ScreenParts(const ScreenJamo& jamo) {
  // Every part gets filled, because the visits cover each number from 0 to kScreenParts - 1 once.
  std::vector<Bitmap> parts(kScreenParts);
  ForEachScreenGlyph(jamo, [&](const Bitmap& glyph, int part) { parts[part] = glyph; });
  return parts;
}

PrinterJamo WithBlank(const std::vector<Bitmap>& parts) {
  // The blank at index 0 lets a glyph number index the result directly: glyph g is parts[g - 1].
  PrinterJamo jamo{Bitmap(16, 16)};
  jamo.insert(jamo.end(), parts.begin(), parts.end());
  return jamo;
}

// For the table conflicts: the final sets that serve only ㅗ ㅛ ㅜ ㅠ ㅡ over
// a final hold nothing on the rows of the vowel's bar (see BarRows);
// bar_rows must outlive the result.
std::vector<const Bitmap*> ScreenBarred(const Bitmap& bar_rows) {
  std::vector<const Bitmap*> barred(kScreenParts, nullptr);
  // Only final set 3 is restricted; a null entry leaves its part free.
  for (int f = 1; f <= kFinals; ++f) barred[FinalPart(3, f)] = &bar_rows;
  return barred;
}

std::vector<const Bitmap*> PrinterBarred(const Bitmap& bar_rows) {
  std::vector<const Bitmap*> barred(tables::kPrinterGlyphCount, nullptr);
  // The last -1 turns a glyph number into a part number, as in PrinterTerm: f from 1 to 27 marks
  // parts 248 to 274, which are glyphs 249 to 275.
  for (int f = 1; f <= kFinals; ++f) barred[f + 27 * 2 + 194 - 1] = &bar_rows;
  return barred;
}

}  // namespace

unsigned SyllableCode(int s) {
  // The result is dereferenced unchecked, so s must lie in 0 to kSyllables - 1.
  return *platform::johab::EncodeCodePoint(static_cast<char32_t>(0xAC00 + s));
}

std::vector<Bitmap> UnifontSyllables(const Unifont& font, bool& ok) {
  std::vector<Bitmap> out;
  ok = true;
  for (int s = 0; s < kSyllables; ++s) {
    const Bitmap* b = font.Find(static_cast<char32_t>(0xAC00 + s));
    if (b == nullptr || b->width != 16) {
      ok = false;
      // A blank stands in for a missing or wrongly wide glyph, so that later syllables keep their
      // index; the caller learns of it only through ok.
      out.emplace_back(16, 16);
    } else {
      out.push_back(*b);
    }
  }
  return out;
}

ScreenJamo FitScreenJamo(const std::vector<Bitmap>& syllables, const std::vector<long>& weights) {
  const auto parts = PickParts(kScreenParts, 16, 16, SyllableTerms(syllables, ScreenTerm, weights),
                               SplitSyllables(syllables));
  ScreenJamo jamo;
  // Everything starts blank because the copy below skips jamo 0 of each set, which must stay
  // empty.
  jamo.initial.assign(hangul::kInitialSets * hangul::kInitialCount, Bitmap(16, 16));
  jamo.medial.assign(hangul::kMedialSets * hangul::kMedialCount, Bitmap(16, 16));
  jamo.final.assign(hangul::kFinalSets * hangul::kFinalCount, Bitmap(16, 16));
  ForEachScreenGlyph(jamo, [&](Bitmap& glyph, int part) { glyph = parts[part]; });
  return jamo;
}

PrinterJamo FitPrinterJamo(const std::vector<Bitmap>& syllables, const ScreenJamo& screen,
                           const std::vector<long>& weights) {
  std::vector<OrTerm> terms = SyllableTerms(syllables, PrinterTerm, weights);
  // Drawings run parallel to the terms, entry for entry, so whatever is appended to one must be
  // appended to the other.
  std::vector<TermDrawings> drawings = SplitSyllables(syllables);
  // No syllable uses the lone consonants (glyphs 1..19): they are the
  // screen's lone consonants.
  for (int i = 1; i <= kInitials; ++i) {
    OrTerm t;
    t.parts[0] = i - 1;
    // Index i without a set offset is the glyph of initial set 0, so the screen font must be
    // fitted before the printer font.
    t.target = &screen.initial[i];
    terms.push_back(t);
    // The whole picture goes to the initial and the other two drawings are blank, matching a term
    // that sets only its first part.
    drawings.push_back({screen.initial[i], Bitmap(16, 16), Bitmap(16, 16)});
  }
  return WithBlank(PickParts(tables::kPrinterGlyphCount, 16, 16, terms, drawings));
}

Bitmap ComposeScreen(const ScreenJamo& jamo, unsigned code) {
  // This rebuilds the whole part list for a single syllable; Measure and Conflicts build it once
  // for all of them.
  return ComposeParts(ScreenParts(jamo), ScreenTerm(code), 16, 16);
}

Distance MeasureScreen(const ScreenJamo& jamo, const std::vector<Bitmap>& syllables,
                       const SyllableFrequency& frequency) {
  return Measure(syllables, ScreenParts(jamo), ScreenTerm, frequency);
}

Distance MeasurePrinter(const PrinterJamo& jamo, const std::vector<Bitmap>& syllables,
                        const SyllableFrequency& frequency) {
  // Dropping the leading blank undoes WithBlank, so that the part numbers from PrinterTerm fit
  // again.
  const std::vector<Bitmap> parts(jamo.begin() + 1, jamo.end());
  return Measure(syllables, parts, PrinterTerm, frequency);
}

std::vector<TableConflict> ScreenConflicts(const ScreenJamo& jamo,
                                           const std::vector<Bitmap>& syllables,
                                           const std::vector<int>& looked_at) {
  // A named local is needed because the rules hold its address for as long as Conflicts runs.
  const Bitmap bar_rows = BarRows(syllables);
  return Conflicts(syllables, ScreenParts(jamo), ScreenTerm, {ScreenBarred(bar_rows), {}},
                   looked_at);
}

std::vector<TableConflict> PrinterConflicts(const PrinterJamo& jamo,
                                            const std::vector<Bitmap>& syllables,
                                            const std::vector<int>& looked_at) {
  // As in MeasurePrinter, the blank glyph has to go first, or each part number would pick the
  // glyph before its own.
  const std::vector<Bitmap> parts(jamo.begin() + 1, jamo.end());
  const Bitmap bar_rows = BarRows(syllables);
  return Conflicts(syllables, parts, PrinterTerm, {PrinterBarred(bar_rows), {}}, looked_at);
}

}  // namespace fontgen
