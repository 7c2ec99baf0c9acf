// Enlarges 1-bit glyphs for the printer fonts without the staircase of a
// plain pixel enlargement: two rounds of edge-directed doubling (each pixel
// becomes four, a corner taking its neighbours' colour where two of them
// agree across a diagonal), then an area resample to the exact size,
// thresholded at half coverage (a quarter at the corner of two strokes).
#pragma once

#include "bitmap.h"

namespace fontgen {

Bitmap SmoothScale(const Bitmap& source, int width, int height);

// The same for a jamo glyph, but a ring (ㅇ, the circle of ㅎ: a thin closed
// stroke whose box has empty corners) becomes an ellipse of one
// source pixel's stroke in the enlarged box, so that it prints round, not
// as a square with its corners cut (which reads as ㅁ).
Bitmap ScaleJamo(const Bitmap& source, int width, int height);

}  // namespace fontgen
