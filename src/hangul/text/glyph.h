// Hangul glyph composition: the index maps and the working set-selection
// tables built at start, and ComposeHangulGlyph, which ORs the initial,
// medial and final jamo glyphs of one Johab code into a 16x16 glyph.
#pragma once

#include <array>
#include <cstdint>

#include "hangul/text/glyph_tables.h"

namespace hangul {

using Glyph16 = std::array<std::uint8_t, kJamoGlyphBytes>;

struct GlyphTables {
  IndexMap initial_index{};
  IndexMap medial_index{};
  IndexMap final_index{};
  GlyphLayoutTables layout{};
  bool maps_built = false;
};
GlyphTables& Glyphs();

// Builds the three index maps from the constant data.
void BuildIndexMaps();
// Copies the selection tables of a layout into the working tables; 0 is the
// only layout there is, any other number is ignored.
void InstallGlyphLayout(int layout);
// Frees the maps (clears the working state).
void ReleaseGlyphTables();

// The parts (and their sets) that one code is composed of.
JamoParts PartsOf(std::uint16_t code);
// Needs the maps, the layout and the jamo fonts (font.h) set up.
Glyph16 ComposeHangulGlyph(std::uint16_t code);

}  // namespace hangul
