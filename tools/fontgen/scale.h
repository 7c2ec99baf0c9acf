// Enlarges 1-bit glyphs for the printer fonts without the staircase of a
// plain pixel enlargement: two rounds of edge-directed doubling (each pixel
// becomes four, a corner taking its neighbours' colour where two of them
// agree across a diagonal), then an area resample to the exact size,
// thresholded at half coverage.
#pragma once

#include "bitmap.h"

namespace fontgen {

Bitmap SmoothScale(const Bitmap& source, int width, int height);

}  // namespace fontgen
