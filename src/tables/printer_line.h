// One printed line as a band of dots: the text made ready for printing
// (tabs expanded, trailing blanks dropped, cut to the line buffer), the line
// image the glyphs are ORed into, and the used width that is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/printer_fonts.h"

namespace tables {

// The line buffers hold 127 bytes of text and the terminator.
inline constexpr std::size_t kLineBufferBytes = 127;

// The length of the longest start of `text` that has at most `max_bytes`
// bytes and ends at a character boundary: a Hangul syllable (a first byte
// with the high bit set and its second byte) is kept or dropped whole, and so
// is a first byte whose second byte is missing.
std::size_t WholeCharacterPrefix(std::string_view text, std::size_t max_bytes);

// The text as it is printed: cut to the line buffer, a final line feed
// dropped, each tab turned into spaces up to the next multiple of
// `tab_size` (columns counted in bytes; a size below 1 counts as 1), cut
// again to the buffer at a character boundary, and trailing blanks dropped.
std::string PrintableLineText(std::string_view text, int tab_size);

struct LineImage {
  int row_bytes = 0;
  int rows = 0;
  std::vector<std::uint8_t> bits;  // row after row, most significant bit leftmost

  int width() const { return 8 * row_bytes; }
  std::span<std::uint8_t> Row(int row) {
    return std::span(bits).subspan(std::size_t(row) * row_bytes, std::size_t(row_bytes));
  }
  std::span<const std::uint8_t> Row(int row) const {
    return std::span(bits).subspan(std::size_t(row) * row_bytes, std::size_t(row_bytes));
  }
  void Clear();
};

LineImage MakeLineImage(PrinterFamily family);

// ORs a glyph of `width` dots (`row_bytes` a row, as many rows as the image)
// into the image with its left edge at dot x, any bit offset. Returns false
// and draws nothing when the glyph would pass the image's last dot
// (x + width greater than the image width).
bool PutGlyph(LineImage& image, int x, std::span<const std::uint8_t> glyph, int row_bytes,
              int width);

// Draws the printable text from dot 12 x margin (ASCII width x margin for
// the laser fonts) and returns the number of bytes of text drawn: drawing
// stops before the first character whose glyph does not fit, so a line is
// cut at a character, never in half a syllable and never with a gap.
std::size_t DrawLineText(LineImage& image, const PrinterFonts& fonts, std::string_view text,
                         int margin);

// How many ASCII characters a printed line holds from the margin on: the
// line buffer's 127 bytes, fewer where the line image ends first (127 at
// margin 1 on both families, 128 - margin beyond).
std::size_t PrintableCharacters(PrinterFamily family, int margin);

// One more than the index of the rightmost byte column holding a dot in
// any row; 0 for an empty image.
int UsedWidth(const LineImage& image);

}  // namespace tables
