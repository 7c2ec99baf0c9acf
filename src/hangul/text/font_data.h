// The fonts built into the program, generated at build time from GNU Unifont
// by tools/fontgen (library modaon_fonts).
#pragma once

#include <array>
#include <cstdint>

#include "hangul/text/glyph_tables.h"

namespace hangul::font_data {

extern const std::array<std::uint8_t, kAsciiFontBytes> kAscii;
extern const std::array<std::uint8_t, kInitialGlyphBytes> kInitial;
extern const std::array<std::uint8_t, kMedialGlyphBytes> kMedial;
extern const std::array<std::uint8_t, kFinalGlyphBytes> kFinal;

}  // namespace hangul::font_data
