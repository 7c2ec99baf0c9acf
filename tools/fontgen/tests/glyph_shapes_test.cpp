// The fitted fonts against GNU Unifont: every frequent syllable reads as
// itself on the screen, and the printer's look-alike consonants stay apart
// once enlarged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frequency.h"
#include "jamo_sets.h"
#include "scale.h"
#include "unifont.h"

namespace fontgen {
namespace {

struct Fitted {
  std::vector<Bitmap> syllables;
  SyllableFrequency frequency;
  ScreenJamo screen;
  PrinterJamo printer;
};

const Fitted& Fit() {
  static const Fitted fitted = [] {
    Fitted f;
    std::string error;
    const auto font = Unifont::Load(MODAON_UNIFONT_HEX, error);
    const auto counts = LoadSyllableFrequency(MODAON_SYLLABLE_COUNTS, error);
    if (!font || !counts) ADD_FAILURE() << error;
    bool ok = false;
    f.syllables = UnifontSyllables(*font, ok);
    f.frequency = *counts;
    const std::vector<long> weights = FitWeights(f.frequency);
    f.screen = FitScreenJamo(f.syllables, weights);
    f.printer = FitPrinterJamo(f.syllables, f.screen, weights);
    return f;
  }();
  return fitted;
}

int Differing(const Bitmap& a, const Bitmap& b) {
  int n = 0;
  for (std::size_t k = 0; k < a.pixels.size(); ++k) n += a.pixels[k] != b.pixels[k];
  return n;
}

std::string Utf8(int s) {
  const char32_t c = 0xAC00 + s;
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

// ㅜ ㅝ ㅞ ㅟ ㅠ (counted from 0) over the final ㄴ: Unifont sets the bar a
// row lower than over the other finals (문 against 물); the font draws it a
// row high, as over them.
bool BarOverN(int m, int t) {
  return t == 4 && m >= 13 && m <= 17;
}

// One consonant glyph serves vowels over which Unifont sets the consonant at
// two heights; the glyph has one of them, so the syllables of the other show
// the consonant whole, a row or two off, which the pixel count takes for
// another consonant: initial set 7 (ㅘ ㅙ ㅚ ㅢ with ㅝ ㅞ ㅟ, the consonant
// at the height of ㅝ, clear of its bar) and ㅈ of set 6 (ㅗ ㅛ ㅡ with ㅜ ㅠ).
bool TwoHeights(int i, int m) {
  return m == 9 || m == 10 || m == 11 || m == 19 || (i == 12 && (m == 8 || m == 12 || m == 18));
}

// Among the syllables that differ from a frequent syllable in one slot only,
// its composed glyph lies nearer to its own Unifont glyph than to theirs,
// save the syllables with a final of the two kinds above.
TEST(ScreenGlyphs, EveryFrequentSyllableIsNearestItsOwnGlyph) {
  const Fitted& f = Fit();
  std::string misread;
  for (std::size_t k = 0; k < f.frequency.ranked.size() && k < 2000; ++k) {
    const int s = f.frequency.ranked[k];
    const std::string name = Utf8(s);
    const int i = s / 588, m = s / 28 % 21, t = s % 28;
    if (t > 0 && (BarOverN(m, t) || TwoHeights(i, m))) continue;
    const Bitmap composed = ComposeScreen(f.screen, SyllableCode(s));
    const int own = Differing(composed, f.syllables[s]);
    std::vector<int> others;
    for (int j = 0; j < 19; ++j) others.push_back((j * 21 + m) * 28 + t);
    for (int n = 0; n < 21; ++n) others.push_back((i * 21 + n) * 28 + t);
    for (int g = 0; g < 28; ++g) others.push_back((i * 21 + m) * 28 + g);
    for (int o : others)
      if (o != s && Differing(composed, f.syllables[o]) <= own)
        misread += " " + name + "~" + Utf8(o);
  }
  EXPECT_EQ(misread, "") << "composed syllables as near another syllable as their own";
}

// The bounding box of what a glyph shows.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

Box BoxOf(const Bitmap& g) {
  Box b;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.at(x, y)) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b;
}

int CornersShown(const Bitmap& g) {
  const Box b = BoxOf(g);
  return g.at(b.left, b.top) + g.at(b.right, b.top) + g.at(b.left, b.bottom) +
         g.at(b.right, b.bottom);
}

// Whether the glyph is round: along each edge of its box, the pixels within
// a fifth of the box's shorter side (rounded up) of each corner are empty.
// A square with its corners cut is not.
bool Round(const Bitmap& g) {
  const Box b = BoxOf(g);
  const int cut = (std::min(b.right - b.left, b.bottom - b.top) + 5) / 5;
  for (int k = 0; k < cut; ++k)
    if (g.at(b.left + k, b.top) || g.at(b.right - k, b.top) || g.at(b.left + k, b.bottom) ||
        g.at(b.right - k, b.bottom))
      return false;
  for (int k = 0; k < cut; ++k)
    if (g.at(b.left, b.top + k) || g.at(b.right, b.top + k) || g.at(b.left, b.bottom - k) ||
        g.at(b.right, b.bottom - k))
      return false;
  return true;
}

// The strokes a vertical line through the middle of the box crosses.
int StrokesAcrossMiddle(const Bitmap& g) {
  const Box b = BoxOf(g);
  const int x = (b.left + b.right) / 2;
  int strokes = 0;
  for (int y = b.top; y <= b.bottom; ++y) strokes += g.at(x, y) && (y == b.top || !g.at(x, y - 1));
  return strokes;
}

// Whether the top edge of the box is one stroke from corner to corner.
bool TopClosed(const Bitmap& g) {
  const Box b = BoxOf(g);
  for (int x = b.left; x <= b.right; ++x)
    if (!g.at(x, b.top)) return false;
  return true;
}

// On paper ㅇ must not read as ㅁ (이영희 as 이명희), nor ㅂ as ㅁ, nor ㄹ as
// ㄷ: in every initial and final set, enlarged to both printer sizes, ㅇ is
// round (its box's corners cleared) where ㅁ is square, ㅂ is open at the top
// where ㅁ is closed, and ㄹ has three strokes across its middle where ㄷ
// has two.
TEST(PrinterGlyphs, LookAlikeConsonantsStayApartAtBothSizes) {
  const Fitted& f = Fit();
  struct Set {
    int first, count;  // glyph number of the set's first consonant, sets
  };
  // Initial glyphs: consonant k of set n is k + 19 n; finals: 194 + f + 27 n,
  // with ㄷ ㄹ ㅁ ㅂ ㅇ at 7 8 16 17 21 among the finals.
  struct Letters {
    int d, r, m, b, o;
  };
  const Letters initial{4, 6, 7, 8, 12}, final{195 + 6, 195 + 7, 195 + 15, 195 + 16, 195 + 20};
  for (const auto& [width, height] : {std::pair{24, 24}, std::pair{40, 40}}) {
    auto glyph = [&](int k) { return ScaleJamo(f.printer[k], width, height); };
    for (const auto& [letters, step, sets] :
         {std::tuple{initial, 19, 8}, std::tuple{final, 27, 3}}) {
      for (int n = 0; n < sets; ++n) {
        const std::string where = std::to_string(height) + " dots, set " + std::to_string(n) +
                                  (step == 19 ? " initial" : " final");
        const int o = letters.o + step * n, m = letters.m + step * n, b = letters.b + step * n;
        const int d = letters.d + step * n, r = letters.r + step * n;
        EXPECT_TRUE(Round(glyph(o))) << "ㅇ, " << where;
        EXPECT_EQ(CornersShown(glyph(m)), 4) << "ㅁ, " << where;
        EXPECT_TRUE(TopClosed(glyph(m))) << "ㅁ, " << where;
        EXPECT_FALSE(TopClosed(glyph(b))) << "ㅂ, " << where;
        EXPECT_EQ(StrokesAcrossMiddle(glyph(d)), 2) << "ㄷ, " << where;
        EXPECT_EQ(StrokesAcrossMiddle(glyph(r)), 3) << "ㄹ, " << where;
      }
    }
  }
}

// A ring alone is drawn round; the same ring with ㅎ's cap (a dot over a bar
// that touches the ring, the box's corners still empty) is no ring and keeps
// its cap.
TEST(PrinterGlyphs, OnlyARingStandingApartIsDrawnAsAnEllipse) {
  Bitmap ring(16, 16);
  for (int x = 4; x <= 9; ++x) ring.at(x, 5) = ring.at(x, 10) = 1;
  for (int y = 6; y <= 9; ++y) ring.at(3, y) = ring.at(10, y) = 1;
  Bitmap capped = ring;
  capped.at(6, 3) = capped.at(7, 3) = 1;
  for (int x = 4; x <= 9; ++x) capped.at(x, 4) = 1;
  const Bitmap round = ScaleJamo(ring, 24, 24), kept = ScaleJamo(capped, 24, 24);
  EXPECT_TRUE(Round(round));
  // The cap's 8 source pixels are 18 at this size; drawn as one ellipse in
  // the larger box, the capped glyph would hold about as many as the ring.
  auto shown = [](const Bitmap& g) { return std::count(g.pixels.begin(), g.pixels.end(), 1); };
  EXPECT_GE(shown(kept), shown(round) + 12);
}

}  // namespace
}  // namespace fontgen
