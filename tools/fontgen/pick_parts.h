// Chooses glyph parts that are ORed together (see or_terms.h) so that each
// part is one clean drawing: its drawing in one of the targets it is used
// in, never a pixel-wise vote that can lay the part's different positions
// over each other.
//
// Each part starts with its drawing in the heaviest of its targets; then
// each in turn takes, of its drawings in all its targets, the one that
// leaves the least weight of differing pixels over those targets, the other
// parts held, until none changes. For a part in the first slot (an initial
// consonant) the pixels it lays over the other parts of its targets count
// first, whatever the weights.
#pragma once

#include <array>
#include <vector>

#include "bitmap.h"
#include "or_terms.h"

namespace fontgen {

// The drawing of each part of a term in its target, slot by slot.
using TermDrawings = std::array<Bitmap, 3>;

// Targets and drawings of width x height, at most 256 pixels; drawings[t]
// belongs to terms[t]. A part that no term uses, or that has only empty
// drawings, stays blank.
std::vector<Bitmap> PickParts(int part_count, int width, int height,
                              const std::vector<OrTerm>& terms,
                              const std::vector<TermDrawings>& drawings);

}  // namespace fontgen
