// Fits glyph parts that are ORed together: given target images and, for each
// target, the parts it is the OR of (one part in each of three slots:
// initial, medial, final), finds part images whose ORs come as close as
// possible to the targets.
//
// Pixels are independent under OR, so each pixel position is a small problem
// of its own. A part should hold only its own strokes, so the fit first
// peels the targets slot by slot (vowels, then finals, then initials): a
// part takes the pixels that are on in most of its targets and not yet
// explained by the slots peeled before. A greedy descent then fixes what is
// left, allowed to switch a pixel on only where that part's targets mostly
// show it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bitmap.h"

namespace fontgen {

struct OrTerm {
  std::array<int, 3> parts{-1, -1, -1};  // part number per slot, -1 absent
  const Bitmap* target = nullptr;
  int weight = 1;
};

struct OrFitOptions {
  // The descent is run from several starts, the best result kept: in each a
  // part starts with the pixels shown by at least this share of its targets.
  std::vector<double> starts{0.9, 0.5};
  // Parts marked strict hold only pixels that at least strict_share of their
  // targets show, whatever the descent would gain otherwise.
  double strict_share = 0.9;
  std::vector<bool> strict;  // per part; empty: none
};

// Every target has the size width x height; returns part_count images.
std::vector<Bitmap> FitOrParts(int part_count, int width, int height, const std::vector<OrTerm>& terms,
                               const OrFitOptions& options = {});

Bitmap ComposeParts(const std::vector<Bitmap>& parts, const OrTerm& term, int width, int height);

}  // namespace fontgen
