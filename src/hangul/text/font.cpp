/*
 * Copies the built-in fonts into one shared set of buffers that glyph drawing reads, and sets up
 * or frees them together with the glyph tables. An ASCII lookup before loading gives a blank
 * glyph.
 */
#include "hangul/text/font.h"

#include <algorithm>

#include "hangul/text/font_data.h"
#include "hangul/text/glyph.h"

namespace hangul {

FontBuffers& Fonts() {
  static FontBuffers buffers;
  return buffers;
}

void LoadFonts() {
  FontBuffers& f = Fonts();
  // Sizes the buffer for the copy below and leaves the 500 bytes after the 4,096-byte font zero.
  f.ascii.assign(kAsciiBufferBytes, 0);
  f.initial.assign(font_data::kInitial.begin(), font_data::kInitial.end());
  f.medial.assign(font_data::kMedial.begin(), font_data::kMedial.end());
  f.final.assign(font_data::kFinal.begin(), font_data::kFinal.end());
  std::copy(font_data::kAscii.begin(), font_data::kAscii.end(), f.ascii.begin());
}

void ReleaseFonts() {
  Fonts() = FontBuffers{};
}

bool FontsLoaded() {
  return !Fonts().ascii.empty();
}

// The span points into the buffer itself, so it must not be kept across LoadFonts or ReleaseFonts.
// Byte 65 starts at 65 * 16 = 1040.
std::span<const std::uint8_t, kAsciiGlyphBytes> AsciiGlyph(std::uint8_t b) {
  static constexpr std::array<std::uint8_t, kAsciiGlyphBytes> kBlank{};
  const FontBuffers& f = Fonts();
  if (f.ascii.size() < kAsciiFontBytes) return kBlank;
  return std::span<const std::uint8_t, kAsciiGlyphBytes>(f.ascii.data() + b * kAsciiGlyphBytes,
                                                         kAsciiGlyphBytes);
}

void SetUpTextLayer() {
  BuildIndexMaps();
  InstallGlyphLayout(0);
  LoadFonts();
}

void ReleaseTextLayer() {
  ReleaseFonts();
  ReleaseGlyphTables();
}

}  // namespace hangul
