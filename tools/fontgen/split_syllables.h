// Splits Unifont's precomposed syllables into the drawings of their jamo.
// Unifont draws each syllable as the OR of an initial, a medial and a final
// drawing, and draws a part alike in the syllables that differ from it only
// in another slot. So the final of a syllable is what it shows beyond what
// nearly all of the syllables that differ from it only in the final show,
// its initial what it shows beyond those that differ only in the initial
// (beside ㄱ and ㅋ, whose vowels Unifont sets apart, beyond the common vowel
// laid over it), and the medial the rest.
#pragma once

#include <vector>

#include "bitmap.h"
#include "pick_parts.h"

namespace fontgen {

// syllables holds the 11,172 syllables in Unicode order; the result holds
// each one's initial, medial and final drawing (the final blank where it has
// none).
std::vector<TermDrawings> SplitSyllables(const std::vector<Bitmap>& syllables);

// The rows in which ㅗ ㅛ ㅜ ㅠ ㅡ over a final draw their bar. Unifont sets
// the bar of ㅜ a row lower over ㄴ than over the other finals (문, 분, 운
// against 물, 중, 숨); a final drawn with that bar would double it in every
// other syllable, so the finals beside these vowels hold nothing on these
// rows: the bar is the vowel's.
Bitmap BarRows(const std::vector<Bitmap>& syllables);

}  // namespace fontgen
