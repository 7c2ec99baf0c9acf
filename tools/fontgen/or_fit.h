// Fits glyph parts that are ORed together: given target images and, for each
// target, the parts it is the OR of (one part in each of three slots:
// initial, medial, final) and a weight, finds part images whose ORs come as
// close as possible to the targets, a differing pixel costing the weight of
// its target.
//
// Pixels are independent under OR, so each pixel position is a small problem
// of its own: a part starts with the pixels that most of its targets show,
// then a greedy descent flips single pixels while the weighted count of
// differing pixels drops. Parts that are also drawn alone (lone jamo) can be
// limited to the strokes their targets agree on, and a rank decides which
// of two parts that both cover a pixel gives it up, so the parts stay clean.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bitmap.h"

namespace fontgen {

struct OrTerm {
  std::array<int, 3> parts{-1, -1, -1};  // part number per slot, -1 absent
  const Bitmap* target = nullptr;
  long weight = 1;
};

struct OrFitOptions {
  // The descent is run from several starts, the best result kept: in each a
  // part starts with the pixels shown by at least this share of its targets'
  // weight.
  std::vector<double> starts{0.9, 0.5};
  // A limited part holds only pixels that at least limit_share of its
  // targets show (counted alike, whatever their weight), whatever the
  // descent would gain otherwise.
  double limit_share = 0.9;
  std::vector<bool> limited;  // per part; empty: none
  // Where two parts both cover a pixel in all their targets, the part of
  // lower rank gives it up. Parts are visited in rank order. Empty: all 0.
  std::vector<int> rank;
  // Per part, where given: the pixels that are its own. Elsewhere the part
  // ranks below all others. Empty, or nullptr for a part: all its own.
  std::vector<const Bitmap*> own;
  // Per part, where given: the part's pixels, fixed.
  std::vector<const Bitmap*> fixed;
  // Per part, where given: pixels the part never holds.
  std::vector<const Bitmap*> barred;
};

// Every target has the size width x height; returns part_count images.
std::vector<Bitmap> FitOrParts(int part_count, int width, int height,
                               const std::vector<OrTerm>& terms, const OrFitOptions& options = {});

Bitmap ComposeParts(const std::vector<Bitmap>& parts, const OrTerm& term, int width, int height);

}  // namespace fontgen
