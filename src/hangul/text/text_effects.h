// The glyph effects selected by a text attribute byte (inverse, half-tone,
// shaded, shadow, outline, bold, underline), applied in place to a 16-row
// glyph 8 or 16 pixels wide.
#pragma once

#include <cstdint>
#include <span>

namespace hangul {

// glyph: 16 bytes (8 pixels a row) or 32 bytes (16 pixels a row, two bytes).
void ApplyTextEffects(std::uint8_t attr, std::span<std::uint8_t> glyph);

}  // namespace hangul
