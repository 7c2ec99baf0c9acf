// The constant data behind Hangul glyph composition: the set-selection
// tables of glyph layout 0 and the rule that picks a set for each part of a
// syllable (the jamo index maps come from platform/jamo_index.h). Pure and
// constexpr, so the font generator composes exactly as the program does.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/jamo_index.h"

namespace hangul {

inline constexpr int kInitialCount = 20;  // glyphs per initial set, 0 blank
inline constexpr int kMedialCount = platform::johab::kMedialIndices;  // glyphs per medial set
inline constexpr int kFinalCount = 28;                                // glyphs per final set
inline constexpr int kInitialSets = 8;                                // layout 0
inline constexpr int kMedialSets = 4;
inline constexpr int kFinalSets = 4;
inline constexpr int kJamoGlyphBytes = 32;
inline constexpr int kAsciiGlyphBytes = 16;

using platform::johab::IndexMap;
using platform::johab::kFinalIndexData;
using platform::johab::kInitialIndexData;
using platform::johab::kMedialIndexData;

// The working selection tables of one glyph layout.
struct GlyphLayoutTables {
  // [medial index][has final]
  std::array<std::array<std::uint16_t, 2>, kMedialCount> initial_set_by_medial{};
  // [initial index][has final]
  std::array<std::array<std::uint16_t, 2>, kInitialCount> medial_set_by_initial{};
  // [medial index]
  std::array<std::uint16_t, kMedialCount> final_set_by_medial{};
};

constexpr GlyphLayoutTables MakeLayout0() {
  GlyphLayoutTables t{};
  // Initial set by vowel: no final / with final.
  constexpr std::array<std::array<std::uint16_t, 2>, kMedialCount> by_medial = {{
      {0, 0},                          // fill
      {0, 5}, {0, 5}, {0, 5}, {0, 5},  // ㅏ ㅐ ㅑ ㅒ
      {0, 5}, {0, 5}, {0, 5}, {0, 5},  // ㅓ ㅔ ㅕ ㅖ
      {1, 6},                          // ㅗ
      {3, 7}, {3, 7}, {3, 7},          // ㅘ ㅙ ㅚ
      {1, 6},                          // ㅛ
      {2, 6},                          // ㅜ
      {4, 7}, {4, 7}, {4, 7},          // ㅝ ㅞ ㅟ
      {2, 6},                          // ㅠ
      {1, 6},                          // ㅡ
      {3, 7},                          // ㅢ
      {0, 5},                          // ㅣ
  }};
  t.initial_set_by_medial = by_medial;
  for (int i = 0; i < kInitialCount; ++i) {
    const bool k_like = i == 1 || i == 16;  // ㄱ and ㅋ have vowel sets of their own
    t.medial_set_by_initial[i] =
        k_like ? std::array<std::uint16_t, 2>{0, 2} : std::array<std::uint16_t, 2>{1, 3};
  }
  t.final_set_by_medial = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
  return t;
}
inline constexpr GlyphLayoutTables kLayout0 = MakeLayout0();

// Which glyph of which set each part of one syllable takes; index 0 means
// the part is absent.
struct JamoParts {
  int initial = 0, medial = 0, final = 0;
  int initial_set = 0, medial_set = 0, final_set = 0;
};

constexpr JamoParts SelectParts(std::uint16_t code, const IndexMap& initial_index,
                                const IndexMap& medial_index, const IndexMap& final_index,
                                const GlyphLayoutTables& layout) {
  JamoParts p;
  p.initial = initial_index[(code >> 10) & 31];
  p.medial = medial_index[(code >> 5) & 31];
  p.final = final_index[code & 31];
  const int has_final = p.final != 0 ? 1 : 0;
  p.initial_set = p.medial != 0 ? layout.initial_set_by_medial[p.medial][has_final] : 0;
  p.medial_set = layout.medial_set_by_initial[p.initial][has_final];
  p.final_set = p.medial != 0 ? layout.final_set_by_medial[p.medial] : 0;
  return p;
}

constexpr JamoParts SelectParts(std::uint16_t code) {
  return SelectParts(code, kInitialIndexData, kMedialIndexData, kFinalIndexData, kLayout0);
}

// Byte offsets of a glyph in the three jamo buffers.
constexpr int InitialGlyphOffset(int set, int k) {
  return (set * kInitialCount + k) * kJamoGlyphBytes;
}
constexpr int MedialGlyphOffset(int set, int k) {
  return (set * kMedialCount + k) * kJamoGlyphBytes;
}
constexpr int FinalGlyphOffset(int set, int k) {
  return (set * kFinalCount + k) * kJamoGlyphBytes;
}

inline constexpr int kInitialGlyphBytes = kInitialSets * kInitialCount * kJamoGlyphBytes;  // 5,120
inline constexpr int kMedialGlyphBytes = kMedialSets * kMedialCount * kJamoGlyphBytes;     // 2,816
inline constexpr int kFinalGlyphBytes = kFinalSets * kFinalCount * kJamoGlyphBytes;        // 3,584
inline constexpr int kAsciiGlyphCount = 256;
inline constexpr int kAsciiFontBytes = kAsciiGlyphCount * kAsciiGlyphBytes;  // 4,096
inline constexpr int kAsciiBufferBytes = 4596;

}  // namespace hangul
