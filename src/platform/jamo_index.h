// The three maps from the 5-bit fields of a Johab code to jamo indices
// (initial, medial, final), shared by the screen's glyph composition and the
// printer fonts' glyph numbering. Pure and constexpr.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace platform::johab {

// Medial indices 0 (none) to 21.
inline constexpr int kMedialIndices = 22;

using IndexMap = std::array<std::uint8_t, 32>;

// 5-bit code -> index; every code outside the ranges maps to 0 ("none").
constexpr IndexMap MakeIndexMap(std::initializer_list<std::array<int, 3>> runs) {
  IndexMap map{};
  for (const auto& run : runs)  // {first code, last code, first index}
    for (int code = run[0]; code <= run[1]; ++code)
      map[code] = static_cast<std::uint8_t>(run[2] + code - run[0]);
  return map;
}
// ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
inline constexpr IndexMap kInitialIndexData = MakeIndexMap({{2, 20, 1}});
// ㅏ ㅐ ㅑ ㅒ ㅓ | ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ | ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ | ㅠ ㅡ ㅢ ㅣ
inline constexpr IndexMap kMedialIndexData =
    MakeIndexMap({{3, 7, 1}, {10, 15, 6}, {18, 23, 12}, {26, 29, 18}});
// ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ | ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ
inline constexpr IndexMap kFinalIndexData = MakeIndexMap({{2, 17, 1}, {19, 29, 17}});

}  // namespace platform::johab
