/*
 * Maps a printer model to a font family, the family to its fixed geometry, and glyph numbers to
 * byte ranges in the loaded fonts. The glyph functions return views into the PrinterFonts vectors,
 * so those must be filled to the geometry's file sizes and outlive the views. ComposeSyllable
 * builds on HangulGlyph to merge the parts of one syllable.
 */
#include "tables/printer_fonts.h"

#include <algorithm>

#include "platform/johab.h"
#include "tables/print_options.h"
#include "tables/printer_glyphs.h"

namespace tables {

PrinterFamily FamilyOfModel(std::int16_t printer_model) {
  return IsLaserModel(printer_model) ? PrinterFamily::kLaser : PrinterFamily::kDotMatrix;
}

std::size_t PrinterGeometry::hangul_file_bytes() const {
  return std::size_t(kPrinterGlyphCount) * hangul_glyph_bytes();
}

const PrinterGeometry& GeometryOf(PrinterFamily family) {
  // The line image is 192 bytes or 1536 dots wide, room for 128 ASCII glyphs of 12 dots; the
  // laser's 320 bytes give the same 128 at 20 dots.
  static const PrinterGeometry kDotMatrix{
      .ascii_file = "ASCII.PFT",
      .hangul_file = "HANGUL.PFT",
      .rows = 24,
      .ascii_width = 12,
      .hangul_width = 24,
      .ascii_row_bytes = 2,
      .hangul_row_bytes = 3,
      .image_row_bytes = 192,
      .ascii_missing = "영문자형 화일 ASCII.PFT가 없습니다."_jb,
      .hangul_missing = "한글자형 화일 HANGUL.PFT가 없습니다."_jb,
      .no_memory = "메모리가 부족해서 인쇄를 할 수 없습니다."_jb,
  };
  static const PrinterGeometry kLaser{
      .ascii_file = "ASCII.LFT",
      .hangul_file = "HANGUL.LFT",
      .rows = 40,
      .ascii_width = 20,
      .hangul_width = 40,
      .ascii_row_bytes = 3,
      .hangul_row_bytes = 5,
      .image_row_bytes = 320,
      .ascii_missing = "프린트용 영문자형 화일이 없습니다."_jb,
      .hangul_missing = "프린트용 한글자형이 없습니다."_jb,
      .no_memory = "메모리가 부족합니다."_jb,
  };
  return family == PrinterFamily::kLaser ? kLaser : kDotMatrix;
}

std::span<const std::uint8_t> AsciiGlyph(const PrinterFonts& fonts, std::uint8_t byte) {
  const std::size_t size = GeometryOf(fonts.family).ascii_glyph_bytes();
  // A dot-matrix glyph takes 2 x 24 = 48 bytes, so byte 65 starts at offset 3120.
  return std::span(fonts.ascii).subspan(size * byte, size);
}

std::span<const std::uint8_t> HangulGlyph(const PrinterFonts& fonts, int number) {
  const std::size_t size = GeometryOf(fonts.family).hangul_glyph_bytes();
  // Numbers start at 1, so glyph 3 of 72 bytes starts at 144; a 0 would wrap to a huge offset.
  return std::span(fonts.hangul).subspan(size * static_cast<std::size_t>(number - 1), size);
}

void ComposeSyllable(const PrinterFonts& fonts, std::uint16_t code, std::span<std::uint8_t> out) {
  std::fill(out.begin(), out.end(), 0);
  const PrinterGlyphs parts = PrinterGlyphsOf(code);
  for (const int number : {parts.initial, parts.medial, parts.final}) {
    // A part whose number is out of range adds no dots, and HangulGlyph is not called with it.
    if (number < 1 || number > kPrinterGlyphCount) continue;
    const auto glyph = HangulGlyph(fonts, number);
    for (std::size_t i = 0; i < out.size() && i < glyph.size(); ++i) out[i] |= glyph[i];
  }
}

}  // namespace tables
