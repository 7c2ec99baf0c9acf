// Glyph parts that are ORed together: a syllable's glyph is the OR of one
// part in each of three slots (initial, medial, final), and a term names the
// parts of one target image and how much a differing pixel of it weighs.
#pragma once

#include <array>
#include <vector>

#include "bitmap.h"

namespace fontgen {

struct OrTerm {
  std::array<int, 3> parts{-1, -1, -1};  // part number per slot, -1 absent
  const Bitmap* target = nullptr;
  long weight = 1;
};

inline Bitmap ComposeParts(const std::vector<Bitmap>& parts, const OrTerm& term, int width,
                           int height) {
  Bitmap out(width, height);
  for (int p : term.parts)
    if (p >= 0) out = Or(out, parts[p]);
  return out;
}

}  // namespace fontgen
