#include "jamo_sets.h"

#include <algorithm>

#include "hangul/text/glyph_tables.h"
#include "or_fit.h"
#include "platform/johab.h"
#include "tables/printer_glyphs.h"

namespace fontgen {
namespace {

constexpr int kInitials = hangul::kInitialCount - 1;  // 19
constexpr int kMedials = hangul::kMedialCount - 1;    // 21
constexpr int kFinals = hangul::kFinalCount - 1;      // 27

// Screen part numbers: initial (set, i), then medial (set, m), then final.
constexpr int InitialPart(int set, int i) {
  return set * kInitials + i - 1;
}
constexpr int MedialPart(int set, int m) {
  return hangul::kInitialSets * kInitials + set * kMedials + m - 1;
}
constexpr int FinalPart(int set, int f) {
  return hangul::kInitialSets * kInitials + hangul::kMedialSets * kMedials + set * kFinals + f - 1;
}
constexpr int kScreenParts = FinalPart(hangul::kFinalSets, 1);

OrTerm ScreenTerm(unsigned code) {
  const hangul::JamoParts p = hangul::SelectParts(static_cast<std::uint16_t>(code));
  OrTerm term;
  if (p.initial) term.parts[0] = InitialPart(p.initial_set, p.initial);
  if (p.medial) term.parts[1] = MedialPart(p.medial_set, p.medial);
  if (p.final) term.parts[2] = FinalPart(p.final_set, p.final);
  return term;
}

// Printer parts are the glyph numbers less one.
OrTerm PrinterTerm(unsigned code) {
  const tables::PrinterGlyphs g = tables::PrinterGlyphsOf(static_cast<std::uint16_t>(code));
  OrTerm term;
  term.parts = {g.initial - 1, g.medial - 1, g.final - 1};
  return term;
}

// Syllable s is term s; weights empty: all 1.
std::vector<OrTerm> SyllableTerms(const std::vector<Bitmap>& syllables, OrTerm (*term_of)(unsigned),
                                  const std::vector<long>& weights) {
  std::vector<OrTerm> terms;
  for (int s = 0; s < kSyllables; ++s) {
    OrTerm t = term_of(SyllableCode(s));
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
    for (std::size_t k = 0; k < c.pixels.size(); ++k) n += c.pixels[k] != syllables[s].pixels[k];
    d.push_back(n);
  }
  return d;
}

Distance Measure(const std::vector<Bitmap>& syllables, const std::vector<Bitmap>& parts,
                 OrTerm (*term_of)(unsigned), const SyllableFrequency& frequency) {
  Distance r;
  r.differing = Differences(syllables, parts, term_of);
  std::vector<int> d = r.differing;
  double weighted = 0;
  for (int s : frequency.ranked) weighted += static_cast<double>(frequency.count[s]) * d[s];
  r.weighted_mean = frequency.total > 0 ? weighted / frequency.total : 0;
  for (std::size_t k = 0; k < frequency.ranked.size() && k < 500; ++k) {
    const int n = d[frequency.ranked[k]];
    if (k < 100) r.top100_worst = std::max(r.top100_worst, n);
    r.top500_worst = std::max(r.top500_worst, n);
  }
  long sum = 0;
  for (int n : d) sum += n, r.exact += n == 0;
  r.mean = static_cast<double>(sum) / kSyllables;
  std::sort(d.begin(), d.end());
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
  return FindTableConflicts(SyllableTerms(syllables, term_of, {}), composed, rules, looked_at);
}

// Calls visit(glyph, part) for every glyph of the screen sets but the blank
// ones, with the part number it is fitted as.
template <typename Jamo, typename Visit>
void ForEachScreenGlyph(Jamo& jamo, Visit visit) {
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
  std::vector<Bitmap> parts(kScreenParts);
  ForEachScreenGlyph(jamo, [&](const Bitmap& glyph, int part) { parts[part] = glyph; });
  return parts;
}

PrinterJamo WithBlank(const std::vector<Bitmap>& parts) {
  PrinterJamo jamo{Bitmap(16, 16)};
  jamo.insert(jamo.end(), parts.begin(), parts.end());
  return jamo;
}

// Per vowel m and final presence h, at 2 * m + h: the pixels shown by at
// least half of the syllables with that vowel, whatever the consonants.
std::vector<Bitmap> VowelShapes(const std::vector<Bitmap>& syllables) {
  std::vector<std::vector<int>> counts(2 * (kMedials + 1), std::vector<int>(256, 0));
  std::vector<int> totals(2 * (kMedials + 1), 0);
  for (int s = 0; s < kSyllables; ++s) {
    const int k = 2 * ((s % 588) / 28 + 1) + (s % 28 != 0 ? 1 : 0);
    ++totals[k];
    for (int p = 0; p < 256; ++p) counts[k][p] += syllables[s].pixels[p];
  }
  std::vector<Bitmap> shapes(counts.size(), Bitmap(16, 16));
  for (std::size_t k = 0; k < counts.size(); ++k)
    for (int p = 0; p < 256; ++p)
      shapes[k].pixels[p] = totals[k] > 0 && 2 * counts[k][p] >= totals[k];
  return shapes;
}

// The rows in which ㅗ ㅛ ㅜ ㅠ ㅡ over a final draw their bar (a row of at
// least half the glyph's width in their vowel shapes). Unifont sets the bar
// of ㅜ a row lower over ㄴ than over the other finals; where the consonant
// or the final took the lower bar for those syllables, all the others would
// show it doubled. Keeping the sets beside these vowels off the bar rows
// leaves the bar to the vowel: over ㄴ it is then drawn a row high, whole.
Bitmap BarRows(const std::vector<Bitmap>& vowels) {
  Bitmap rows(16, 16);
  for (int m : {9, 13, 14, 18, 19})
    for (int y = 0; y < 16; ++y) {
      int run = 0;
      for (int x = 0; x < 16; ++x) run += vowels[2 * m + 1].at(x, y);
      if (run >= 12)
        for (int x = 0; x < 16; ++x) rows.at(x, y) = 1;
    }
  return rows;
}

// The bar rows barred to initial set 6 and final set 3 of the screen, which
// serve ㅗ ㅛ ㅜ ㅠ ㅡ over a final (bar_rows must outlive the result).
std::vector<const Bitmap*> ScreenBarred(const Bitmap& bar_rows) {
  std::vector<const Bitmap*> barred(kScreenParts, nullptr);
  for (int i = 1; i <= kInitials; ++i) barred[InitialPart(6, i)] = &bar_rows;
  for (int f = 1; f <= kFinals; ++f) barred[FinalPart(3, f)] = &bar_rows;
  return barred;
}

// The same for the printer glyphs: initial set 5 and final set 2.
std::vector<const Bitmap*> PrinterBarred(const Bitmap& bar_rows) {
  std::vector<const Bitmap*> barred(tables::kPrinterGlyphCount, nullptr);
  for (int i = 1; i <= kInitials; ++i) barred[i + 19 * 5 - 1] = &bar_rows;
  for (int f = 1; f <= kFinals; ++f) barred[f + 27 * 2 + 194 - 1] = &bar_rows;
  return barred;
}

// Where one initial set serves both ㅘ ㅙ ㅚ ㅢ and ㅝ ㅞ ㅟ, Unifont sets the
// consonant one or two rows higher over ㅜ than over ㅗ. Fitting both at once
// gives a blend of the two that reads as neither. So each consonant of such
// a set is fitted to one of the two vowel groups alone (the first 11,172
// terms, without or with a final), the group its syllables weigh more in,
// and then kept: set_parts holds the set's part for each consonant.
std::vector<Bitmap> FitSharedConsonants(int part_count, const std::vector<OrTerm>& terms,
                                        const OrFitOptions& options, bool with_final,
                                        const std::vector<int>& set_parts) {
  std::vector<OrTerm> group[2];  // ㅘ ㅙ ㅚ ㅢ, ㅝ ㅞ ㅟ
  std::vector<long> weight[2] = {std::vector<long>(kInitials, 0), std::vector<long>(kInitials, 0)};
  for (int s = 0; s < kSyllables; ++s) {
    const int m = (s % 588) / 28;  // medial index less one
    const int g = m >= 14 && m <= 16 ? 1 : m == 9 || m == 10 || m == 11 || m == 19 ? 0 : -1;
    if (g < 0 || (s % 28 != 0) != with_final) continue;
    group[g].push_back(terms[s]);
    weight[g][s / 588] += terms[s].weight;
  }
  const std::vector<Bitmap> low = FitOrParts(part_count, 16, 16, group[0], options);
  std::vector<Bitmap> fitted = FitOrParts(part_count, 16, 16, group[1], options);
  for (int i = 0; i < kInitials; ++i)
    if (weight[0][i] > weight[1][i]) fitted[set_parts[i]] = low[set_parts[i]];
  return fitted;
}

// Fixes the given parts to their images in fitted (which must outlive the
// options).
void FixParts(OrFitOptions& options, const std::vector<int>& parts,
              const std::vector<Bitmap>& fitted) {
  if (options.fixed.empty()) options.fixed.assign(fitted.size(), nullptr);
  for (int p : parts) options.fixed[p] = &fitted[p];
}

}  // namespace

unsigned SyllableCode(int s) {
  return *platform::johab::EncodeCodePoint(static_cast<char32_t>(0xAC00 + s));
}

std::vector<Bitmap> UnifontSyllables(const Unifont& font, bool& ok) {
  std::vector<Bitmap> out;
  ok = true;
  for (int s = 0; s < kSyllables; ++s) {
    const Bitmap* b = font.Find(static_cast<char32_t>(0xAC00 + s));
    if (b == nullptr || b->width != 16) {
      ok = false;
      out.emplace_back(16, 16);
    } else {
      out.push_back(*b);
    }
  }
  return out;
}

ScreenJamo FitScreenJamo(const std::vector<Bitmap>& syllables, const std::vector<long>& weights) {
  const std::vector<OrTerm> terms = SyllableTerms(syllables, ScreenTerm, weights);
  OrFitOptions options;
  options.limited.assign(kScreenParts, false);
  options.rank.assign(kScreenParts, 1);
  // Lone jamo are drawn with one part alone (consonants with initial set 0,
  // vowels with medial set 1, the consonant clusters with final set 0), so
  // those parts keep to the strokes that their syllables agree on. The
  // vowels over a final (medial set 3) are left free: Unifont sets their bar
  // a row higher or lower with the final below, and the weighted fit puts it
  // where the frequent syllables have it.
  for (int i = 1; i <= kInitials; ++i)
    options.limited[InitialPart(0, i)] = true, options.rank[InitialPart(0, i)] = 2;
  for (int m = 1; m <= kMedials; ++m)
    options.limited[MedialPart(1, m)] = true, options.rank[MedialPart(1, m)] = 2;
  for (int f = 1; f <= kFinals; ++f) options.limited[FinalPart(0, f)] = true;
  for (int s = 0; s < hangul::kFinalSets; ++s)
    for (int f = 1; f <= kFinals; ++f) options.rank[FinalPart(s, f)] = 0;
  // The vowels drawn beside ㄱ and ㅋ (medial sets 0 and 2) only ever meet
  // those two, which share most of their strokes: keep the consonant's
  // strokes in the consonant by giving those sets only the pixels that the
  // vowel shows beside every consonant.
  const std::vector<Bitmap> vowels = VowelShapes(syllables);
  options.own.assign(kScreenParts, nullptr);
  for (int m = 1; m <= kMedials; ++m) {
    options.own[MedialPart(0, m)] = &vowels[2 * m];
    options.own[MedialPart(2, m)] = &vowels[2 * m + 1];
  }
  const Bitmap bar_rows = BarRows(vowels);
  options.barred = ScreenBarred(bar_rows);
  // Initial set 7 serves ㅘ ㅙ ㅚ ㅢ and ㅝ ㅞ ㅟ over a final.
  std::vector<int> set7;
  for (int i = 1; i <= kInitials; ++i) set7.push_back(InitialPart(7, i));
  const std::vector<Bitmap> shared = FitSharedConsonants(kScreenParts, terms, options, true, set7);
  FixParts(options, set7, shared);

  const auto parts = FitOrParts(kScreenParts, 16, 16, terms, options);
  ScreenJamo jamo;
  jamo.initial.assign(hangul::kInitialSets * hangul::kInitialCount, Bitmap(16, 16));
  jamo.medial.assign(hangul::kMedialSets * hangul::kMedialCount, Bitmap(16, 16));
  jamo.final.assign(hangul::kFinalSets * hangul::kFinalCount, Bitmap(16, 16));
  ForEachScreenGlyph(jamo, [&](Bitmap& glyph, int part) { glyph = parts[part]; });
  return jamo;
}

PrinterJamo FitPrinterJamo(const std::vector<Bitmap>& syllables, const ScreenJamo& screen,
                           const std::vector<long>& weights) {
  std::vector<OrTerm> terms = SyllableTerms(syllables, PrinterTerm, weights);
  // No syllable uses the lone consonants (glyphs 1..19): they are the
  // screen's lone consonants.
  for (int i = 1; i <= kInitials; ++i) {
    OrTerm t;
    t.parts[0] = i - 1;
    t.target = &screen.initial[i];
    terms.push_back(t);
  }
  OrFitOptions options;
  // A printer vowel serves every consonant, ㄱ and ㅋ too, beside which
  // Unifont draws some vowels a little apart: the vowels without a final,
  // which are also drawn alone, take what 17 of the 19 consonants agree on.
  // The vowels over a final are left free, as on the screen.
  options.limit_share = 0.85;
  options.limited.assign(tables::kPrinterGlyphCount, false);
  options.rank.assign(tables::kPrinterGlyphCount, 1);
  for (int k = 1; k <= tables::kPrinterGlyphCount; ++k) {
    if (k <= kInitials) options.limited[k - 1] = true, options.rank[k - 1] = 2;  // lone consonants
    if (k > 152 && k <= 173)
      options.limited[k - 1] = true, options.rank[k - 1] = 2;  // vowels, also alone
    if (k > 194) options.rank[k - 1] = 0;                      // finals
  }
  const Bitmap bar_rows = BarRows(VowelShapes(syllables));
  options.barred = PrinterBarred(bar_rows);
  // Initial sets 6 and 7 serve ㅘ ㅙ ㅚ ㅢ and ㅝ ㅞ ㅟ, without and with a final.
  std::vector<int> set6, set7;
  for (int i = 1; i <= kInitials; ++i)
    set6.push_back(i + 19 * 6 - 1), set7.push_back(i + 19 * 7 - 1);
  const std::vector<Bitmap> shared_open =
      FitSharedConsonants(tables::kPrinterGlyphCount, terms, options, false, set6);
  const std::vector<Bitmap> shared_closed =
      FitSharedConsonants(tables::kPrinterGlyphCount, terms, options, true, set7);
  FixParts(options, set6, shared_open);
  FixParts(options, set7, shared_closed);
  return WithBlank(FitOrParts(tables::kPrinterGlyphCount, 16, 16, terms, options));
}

Bitmap ComposeScreen(const ScreenJamo& jamo, unsigned code) {
  return ComposeParts(ScreenParts(jamo), ScreenTerm(code), 16, 16);
}

Distance MeasureScreen(const ScreenJamo& jamo, const std::vector<Bitmap>& syllables,
                       const SyllableFrequency& frequency) {
  return Measure(syllables, ScreenParts(jamo), ScreenTerm, frequency);
}

Distance MeasurePrinter(const PrinterJamo& jamo, const std::vector<Bitmap>& syllables,
                        const SyllableFrequency& frequency) {
  const std::vector<Bitmap> parts(jamo.begin() + 1, jamo.end());
  return Measure(syllables, parts, PrinterTerm, frequency);
}

std::vector<TableConflict> ScreenConflicts(const ScreenJamo& jamo,
                                           const std::vector<Bitmap>& syllables,
                                           const std::vector<int>& looked_at) {
  const Bitmap bar_rows = BarRows(VowelShapes(syllables));
  const std::vector<Bitmap> parts = ScreenParts(jamo);
  PartRules rules{ScreenBarred(bar_rows), std::vector<const Bitmap*>(kScreenParts, nullptr)};
  for (int i = 1; i <= kInitials; ++i) rules.fixed[InitialPart(7, i)] = &parts[InitialPart(7, i)];
  return Conflicts(syllables, parts, ScreenTerm, rules, looked_at);
}

std::vector<TableConflict> PrinterConflicts(const PrinterJamo& jamo,
                                            const std::vector<Bitmap>& syllables,
                                            const std::vector<int>& looked_at) {
  const std::vector<Bitmap> parts(jamo.begin() + 1, jamo.end());
  const Bitmap bar_rows = BarRows(VowelShapes(syllables));
  PartRules rules{PrinterBarred(bar_rows),
                  std::vector<const Bitmap*>(tables::kPrinterGlyphCount, nullptr)};
  for (int i = 1; i <= kInitials; ++i)
    for (int set : {6, 7}) rules.fixed[i + 19 * set - 1] = &parts[i + 19 * set - 1];
  return Conflicts(syllables, parts, PrinterTerm, rules, looked_at);
}

}  // namespace fontgen
