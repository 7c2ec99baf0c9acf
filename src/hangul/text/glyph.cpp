/*
 * Splits a Johab code into three jamo indices, picks a set for each and merges their bitmaps. The
 * tables are shared by the whole program; until BuildIndexMaps has run every index is 0 and the
 * glyph comes out blank.
 */
#include "hangul/text/glyph.h"

#include "hangul/text/font.h"

namespace hangul {

GlyphTables& Glyphs() {
  static GlyphTables tables;
  return tables;
}

void BuildIndexMaps() {
  GlyphTables& t = Glyphs();
  t.initial_index = kInitialIndexData;
  t.medial_index = kMedialIndexData;
  t.final_index = kFinalIndexData;
  t.maps_built = true;
}

void InstallGlyphLayout(int layout) {
  if (layout == 0) Glyphs().layout = kLayout0;
}

void ReleaseGlyphTables() {
  Glyphs() = GlyphTables{};
}

JamoParts PartsOf(std::uint16_t code) {
  const GlyphTables& t = Glyphs();
  return SelectParts(code, t.initial_index, t.medial_index, t.final_index, t.layout);
}

Glyph16 ComposeHangulGlyph(std::uint16_t code) {
  const JamoParts p = PartsOf(code);
  const FontBuffers& f = Fonts();
  Glyph16 glyph{};
  auto merge = [&glyph](const std::vector<std::uint8_t>& buffer, int offset) {
    // Skips a part that would end past its buffer, as when the fonts are not loaded. Final 1 of
    // set 2 starts at (2 * 28 + 1) * 32 = 1824.
    if (offset + kJamoGlyphBytes > static_cast<int>(buffer.size())) return;
    for (int k = 0; k < kJamoGlyphBytes; ++k) glyph[k] |= buffer[offset + k];
  };
  if (p.initial != 0) merge(f.initial, InitialGlyphOffset(p.initial_set, p.initial));
  if (p.medial != 0) merge(f.medial, MedialGlyphOffset(p.medial_set, p.medial));
  if (p.final != 0) merge(f.final, FinalGlyphOffset(p.final_set, p.final));
  return glyph;
}

}  // namespace hangul
