// The screen fonts: 256 ASCII glyphs of 8x16 in code page 437 order, and the
// 16x16 jamo glyphs of layout 0 (8 initial, 4 medial and 4 final sets),
// filled at start from the fonts built into the program.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hangul/text/glyph_tables.h"

namespace hangul {

struct FontBuffers {
  std::vector<std::uint8_t> ascii;    // kAsciiBufferBytes, the first 4,096 filled
  std::vector<std::uint8_t> initial;  // kInitialGlyphBytes
  std::vector<std::uint8_t> medial;   // kMedialGlyphBytes
  std::vector<std::uint8_t> final;    // kFinalGlyphBytes
};
FontBuffers& Fonts();

// Allocates the four buffers and fills the jamo buffers, then the ASCII one.
void LoadFonts();
// Frees the four buffers.
void ReleaseFonts();
bool FontsLoaded();

// The 16 bytes of the ASCII glyph of byte b.
std::span<const std::uint8_t, kAsciiGlyphBytes> AsciiGlyph(std::uint8_t b);

// The text layer's whole set-up at start: index maps, layout 0, fonts. And
// its release at exit.
void SetUpTextLayer();
void ReleaseTextLayer();

}  // namespace hangul
