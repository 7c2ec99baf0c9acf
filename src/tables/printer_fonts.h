// The printer fonts: a dot-matrix pair (ASCII.PFT 12 x 24, HANGUL.PFT
// 24 x 24) for the Epson models and a laser pair (ASCII.LFT 20 x 40,
// HANGUL.LFT 40 x 40) for the HP models. Glyphs are raw bitmaps, rows top to
// bottom, each row whole bytes, the most significant bit the leftmost dot.
// ASCII glyphs are addressed by byte value, Hangul glyphs by the printer
// glyph numbering (1 to 275), and a syllable is the OR of its parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tables {

enum class PrinterFamily { kDotMatrix, kLaser };

PrinterFamily FamilyOfModel(std::int16_t printer_model);

struct PrinterGeometry {
  const char* ascii_file;
  const char* hangul_file;
  int rows;          // glyph and line image height in dots
  int ascii_width;   // dots
  int hangul_width;  // dots
  int ascii_row_bytes;
  int hangul_row_bytes;
  int image_row_bytes;  // the line image's width in bytes
  // Messages of the loader.
  const char* ascii_missing;
  const char* hangul_missing;
  const char* no_memory;

  std::size_t ascii_glyph_bytes() const { return std::size_t(ascii_row_bytes) * rows; }
  std::size_t hangul_glyph_bytes() const { return std::size_t(hangul_row_bytes) * rows; }
  std::size_t ascii_file_bytes() const { return 256 * ascii_glyph_bytes(); }
  std::size_t hangul_file_bytes() const;
  std::size_t image_bytes() const { return std::size_t(image_row_bytes) * rows; }
};

const PrinterGeometry& GeometryOf(PrinterFamily family);

struct PrinterFonts {
  PrinterFamily family = PrinterFamily::kDotMatrix;
  std::vector<std::uint8_t> ascii;
  std::vector<std::uint8_t> hangul;
};

// The glyph of one byte value.
std::span<const std::uint8_t> AsciiGlyph(const PrinterFonts& fonts, std::uint8_t byte);
// Hangul glyph number 1 to 275.
std::span<const std::uint8_t> HangulGlyph(const PrinterFonts& fonts, int number);
// The syllable of a two-byte Johab code (first byte high) ORed together from
// its parts into `out` (the Hangul glyph size), which is cleared first.
void ComposeSyllable(const PrinterFonts& fonts, std::uint16_t code, std::span<std::uint8_t> out);

}  // namespace tables
