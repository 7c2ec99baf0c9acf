// Which syllables the selection tables cannot make exact together. Under OR
// every pixel is a problem of its own: a syllable that shows the pixel needs
// one of its parts on there, one that does not needs all of its parts off.
// At each pixel the syllables are taken in turn, those the fitted glyphs
// draw right there first, each in order of frequency; one is kept right when
// that stays possible together with those kept before, otherwise the pixel
// is a conflict of that syllable: syllables kept before it that share its
// glyphs force the pixel the wrong way, whatever the glyphs are drawn like.
// What the fit's own rules keep off or fix counts so from the start.
#pragma once

#include <vector>

#include "bitmap.h"
#include "or_terms.h"

namespace fontgen {

struct TableConflict {
  int syllable = 0;       // counted from U+AC00
  int pixels = 0;         // pixels it cannot have while those kept are right
  std::vector<int> with;  // the kept syllables it clashes with
};

// The fit's rules, per part where given (nullptr or past the end: none):
// pixels the part never holds, and the part's image where the fit fixed it.
struct PartRules {
  std::vector<const Bitmap*> barred, fixed;
};

// terms[s] is syllable s with its target, composed[s] its fitted glyph;
// ranked lists the syllables looked at, most frequent first. The conflicts
// come in that order.
std::vector<TableConflict> FindTableConflicts(const std::vector<OrTerm>& terms,
                                              const std::vector<Bitmap>& composed,
                                              const PartRules& rules,
                                              const std::vector<int>& ranked);

}  // namespace fontgen
