#include "split_syllables.h"

#include <cstdlib>

namespace fontgen {
namespace {

constexpr int kSyllableCount = 11172;
constexpr int kOddOnes = 2;
constexpr int kInitials = 19, kMedials = 21, kFinals = 28;  // finals with "none"

int Syllable(int i, int m, int f) {
  return (i * kMedials + m) * kFinals + f;
}

// ㄱ and ㅋ have vowel drawings of their own: Unifont sets some vowels a
// little apart beside them.
bool OwnVowels(int i) {
  return i == 0 || i == 15;
}

// ㅗ ㅛ ㅜ ㅠ ㅡ, counted from 0, whose bar rows are measured.
bool BarVowel(int m) {
  return m == 8 || m == 12 || m == 13 || m == 17 || m == 18;
}

// Those and ㅝ ㅞ ㅟ, which draw the bar of ㅜ on the same rows: their
// finals keep off the bar rows.
bool BarredFinal(int m) {
  return BarVowel(m) || (m >= 14 && m <= 16);
}

// The pixels that all but at most two of the listed syllables show: the
// parts they share, whatever the odd ones draw differently. (A jamo's
// strokes are shared by a few others only, never by nearly all.)
Bitmap Shared(const std::vector<Bitmap>& syllables, const std::vector<int>& list) {
  std::vector<int> count(256, 0);
  for (int s : list)
    for (int p = 0; p < 256; ++p) count[p] += syllables[s].pixels[p];
  Bitmap b(16, 16);
  for (int p = 0; p < 256; ++p) b.pixels[p] = count[p] + kOddOnes >= static_cast<int>(list.size());
  return b;
}

Bitmap Without(const Bitmap& a, const Bitmap& b) {
  Bitmap r = a;
  for (std::size_t k = 0; k < r.pixels.size(); ++k) r.pixels[k] &= !b.pixels[k];
  return r;
}

Bitmap Shifted(const Bitmap& b, int dx, int dy) {
  Bitmap r(b.width, b.height);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const int u = x - dx, v = y - dy;
      if (u >= 0 && v >= 0 && u < b.width && v < b.height) r.at(x, y) = b.at(u, v);
    }
  return r;
}

// The pixels of shown that the vowel drawing lays over it, moved by up to
// two pixels each way to where it covers the most (the nearer move on a tie).
Bitmap Overlay(const Bitmap& shown, const Bitmap& vowel) {
  Bitmap best(16, 16);
  int best_count = -1, best_move = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      Bitmap moved = Shifted(vowel, dx, dy);
      int count = 0;
      for (int p = 0; p < 256; ++p) count += moved.pixels[p] &= shown.pixels[p];
      const int move = std::abs(dx) + std::abs(dy);
      if (count > best_count || (count == best_count && move < best_move))
        best = moved, best_count = count, best_move = move;
    }
  return best;
}

// The 8-connected piece of b with the most pixels.
Bitmap LargestPiece(const Bitmap& b) {
  std::vector<int> piece(256, -1);
  int best = -1, best_size = 0;
  for (int start = 0; start < 256; ++start) {
    if (!b.pixels[start] || piece[start] >= 0) continue;
    std::vector<int> stack{start};
    piece[start] = start;
    int size = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++size;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = p % 16 + dx, y = p / 16 + dy;
          if (x < 0 || y < 0 || x >= 16 || y >= 16) continue;
          if (const int q = y * 16 + x; b.pixels[q] && piece[q] < 0) piece[q] = start, stack.push_back(q);
        }
    }
    if (size > best_size) best = start, best_size = size;
  }
  Bitmap r(16, 16);
  for (int p = 0; p < 256; ++p) r.pixels[p] = best >= 0 && piece[p] == best;
  return r;
}

// Where two parts overlap, the pixel went to the one the others share. Gives
// back to part the pixels of shown that it has on both sides (left and
// right, or above and below): a stroke of its own that the other crosses.
Bitmap Closed(const Bitmap& part, const Bitmap& shown) {
  Bitmap r = part;
  auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < 16 && y < 16 && part.at(x, y); };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (shown.at(x, y) && ((on(x - 1, y) && on(x + 1, y)) || (on(x, y - 1) && on(x, y + 1))))
        r.at(x, y) = 1;
  return r;
}

// Moves the pieces of part of at most two pixels that touch other into
// other: the end of a stroke that Unifont draws a pixel longer beside some
// neighbours, which drawn apart (the printer enlarges each part alone)
// would stand as a dot.
void MoveStubs(Bitmap& part, Bitmap& other) {
  std::vector<int> seen(256, 0);
  for (int start = 0; start < 256; ++start) {
    if (!part.pixels[start] || seen[start]) continue;
    std::vector<int> piece{start};
    seen[start] = 1;
    bool touches = false;
    for (std::size_t k = 0; k < piece.size(); ++k)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = piece[k] % 16 + dx, y = piece[k] / 16 + dy;
          if (x < 0 || y < 0 || x >= 16 || y >= 16) continue;
          const int q = y * 16 + x;
          touches = touches || other.pixels[q];
          if (part.pixels[q] && !seen[q]) seen[q] = 1, piece.push_back(q);
        }
    if (!touches || piece.size() > 2) continue;
    for (int q : piece) part.pixels[q] = 0, other.pixels[q] = 1;
  }
}

}  // namespace

std::vector<TermDrawings> SplitSyllables(const std::vector<Bitmap>& syllables) {
  const Bitmap bar_rows = BarRows(syllables);
  std::vector<TermDrawings> out(kSyllableCount);
  for (int i = 0; i < kInitials; ++i)
    for (int m = 0; m < kMedials; ++m)
      for (int f = 0; f < kFinals; ++f) {
        const int s = Syllable(i, m, f);
        const Bitmap& shown = syllables[s];
        Bitmap final(16, 16);
        if (f > 0) {
          std::vector<int> others;
          for (int g = 1; g < kFinals; ++g)
            if (g != f) others.push_back(Syllable(i, m, g));
          final = Without(shown, Shared(syllables, others));
          if (BarredFinal(m)) final = Without(final, bar_rows);
        }
        // The vowel and final as the consonants with the common vowel
        // drawings have them.
        std::vector<int> others;
        for (int j = 0; j < kInitials; ++j)
          if (j != i && !OwnVowels(j)) others.push_back(Syllable(j, m, f));
        const Bitmap rest = Shared(syllables, others);
        Bitmap initial, medial;
        if (!OwnVowels(i)) {
          initial = Without(shown, rest);
        } else {
          // Beside ㄱ and ㅋ the vowel is much the common one, moved a
          // little and shortened where it would come near the consonant;
          // what it leaves over, the consonant is the piece in one stroke.
          const Bitmap own = Without(shown, final);
          initial = LargestPiece(Without(own, Overlay(own, Without(rest, final))));
        }
        initial = Closed(initial, shown);
        if (f > 0) final = Closed(final, shown);
        medial = Closed(Without(Without(shown, initial), final), shown);
        MoveStubs(initial, medial);
        if (f > 0) MoveStubs(final, medial);
        out[s] = {initial, medial, final};
      }
  // Over ㄴ the bar of ㅜ ㅝ ㅞ ㅟ ㅠ is drawn a row high, as over ㄹ (문 as
  // 물): one vowel glyph serves every final, and the lower bar would run
  // into the others.
  for (int i = 0; i < kInitials; ++i)
    for (int m = 13; m <= 17; ++m) out[Syllable(i, m, 4)][1] = out[Syllable(i, m, 8)][1];
  return out;
}

Bitmap BarRows(const std::vector<Bitmap>& syllables) {
  Bitmap rows(16, 16);
  for (int m = 0; m < kMedials; ++m) {
    if (!BarVowel(m)) continue;
    // The vowel's shape over a final: what half of its syllables show.
    std::vector<int> list;
    for (int i = 0; i < kInitials; ++i)
      for (int f = 1; f < kFinals; ++f) list.push_back(Syllable(i, m, f));
    std::vector<int> count(256, 0);
    for (int s : list)
      for (int p = 0; p < 256; ++p) count[p] += syllables[s].pixels[p];
    for (int y = 0; y < 16; ++y) {
      int run = 0;
      for (int x = 0; x < 16; ++x) run += 2 * count[y * 16 + x] >= static_cast<int>(list.size());
      if (run >= 12)
        for (int x = 0; x < 16; ++x) rows.at(x, y) = 1;
    }
  }
  return rows;
}

}  // namespace fontgen
