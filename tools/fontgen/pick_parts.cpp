/*
 * Improves one part at a time by trying whole drawings. PickParts packs targets and drawings into
 * bit sets, collects the distinct drawings of each part as candidates, and sweeps over the parts,
 * scoring each candidate against the current choice of the other parts. A replaced part is used at
 * once by the parts that follow in the same sweep. The choices are unpacked into bitmaps at the
 * end.
 */
#include "pick_parts.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace fontgen {
namespace {

constexpr int kMaxPixels = 256;
// First-slot parts are judged by overlap first, the others by weighted difference alone, so one
// step may undo another's gain; the cap ends sweeps that never settle.
constexpr int kMaxSweeps = 50;
using Bits = std::array<std::uint64_t, kMaxPixels / 64>;

// The bitmap may hold at most kMaxPixels pixels. Unused high bits stay zero, so comparing and
// counting whole words is exact.
Bits Pack(const Bitmap& b) {
  Bits bits{};
  for (std::size_t k = 0; k < b.pixels.size(); ++k)
    if (b.pixels[k]) bits[k / 64] |= std::uint64_t{1} << (k % 64);
  return bits;
}

Bitmap Unpack(const Bits& bits, int width, int height) {
  Bitmap b(width, height);
  for (std::size_t k = 0; k < b.pixels.size(); ++k) b.pixels[k] = (bits[k / 64] >> (k % 64)) & 1;
  return b;
}

int Differing(const Bits& a, const Bits& b) {
  int n = 0;
  for (std::size_t w = 0; w < a.size(); ++w) n += std::popcount(a[w] ^ b[w]);
  return n;
}

int Overlap(const Bits& a, const Bits& b) {
  int n = 0;
  for (std::size_t w = 0; w < a.size(); ++w) n += std::popcount(a[w] & b[w]);
  return n;
}

Bits Union(const Bits& a, const Bits& b) {
  Bits r;
  for (std::size_t w = 0; w < a.size(); ++w) r[w] = a[w] | b[w];
  return r;
}

}  // namespace

std::vector<Bitmap> PickParts(int part_count, int width, int height,
                              const std::vector<OrTerm>& terms,
                              const std::vector<TermDrawings>& drawings) {
  std::vector<Bits> targets;
  std::vector<std::vector<int>> terms_of_part(part_count);
  std::vector<std::vector<Bits>> candidates(part_count);  // distinct, not empty
  std::vector<Bits> parts(part_count, Bits{});
  // Starting at -1 lets even a term of weight 0 supply the first drawing; among equal weights the
  // earliest stays.
  std::vector<long> heaviest(part_count, -1);
  for (std::size_t t = 0; t < terms.size(); ++t) {
    targets.push_back(Pack(*terms[t].target));
    for (int slot = 0; slot < 3; ++slot) {
      const int q = terms[t].parts[slot];
      if (q < 0) continue;
      terms_of_part[q].push_back(static_cast<int>(t));
      const Bits d = Pack(drawings[t][slot]);
      if (d == Bits{}) continue;
      auto& list = candidates[q];
      if (std::find(list.begin(), list.end(), d) == list.end()) list.push_back(d);
      if (terms[t].weight > heaviest[q]) heaviest[q] = terms[t].weight, parts[q] = d;
    }
  }
  std::vector<Bits> others;
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    bool changed = false;
    for (int p = 0; p < part_count; ++p) {
      others.clear();
      for (int t : terms_of_part[p]) {
        Bits rest{};
        for (int q : terms[t].parts)
          if (q >= 0 && q != p) rest = Union(rest, parts[q]);
        // Entry k belongs to terms_of_part[p][k]. It leaves out part p, so it stays valid while
        // the candidates are tried.
        others.push_back(rest);
      }
      // For an initial, pixels laid over the vowel or the final come first,
      // whatever the weights: a consonant drawn into the vowel garbles the
      // syllable (one set serves vowels that Unifont sets higher and lower).
      auto cost = [&](const Bits& image) {
        // Pairs compare by their first member, so overlap 0 with difference 900 beats overlap 2
        // with difference 100.
        std::pair<long, long> c{0, 0};
        for (std::size_t k = 0; k < others.size(); ++k) {
          const int t = terms_of_part[p][k];
          if (terms[t].parts[0] == p) c.first += Overlap(others[k], image);
          c.second += terms[t].weight * Differing(Union(others[k], image), targets[t]);
        }
        return c;
      };
      // Only a strictly better drawing replaces the current one, so ties do not cause further
      // sweeps.
      auto best_cost = cost(parts[p]);
      for (const Bits& d : candidates[p])
        if (const auto c = cost(d); c < best_cost) best_cost = c, parts[p] = d, changed = true;
    }
    if (!changed) break;
  }
  std::vector<Bitmap> out;
  for (const Bits& b : parts) out.push_back(Unpack(b, width, height));
  return out;
}

}  // namespace fontgen
