/*
 * Turns a line of text into dots in two stages: the text is cleaned up and cut to what the line
 * buffer holds, then its characters are ORed into a band of bits from left to right. One helper
 * measures characters for both stages, so they agree on where a syllable ends. An image starts
 * zeroed and must be cleared before it is used again, because drawing only adds dots.
 */
#include "tables/printer_line.h"

#include <algorithm>

#include "platform/johab.h"

namespace tables {
namespace {

using platform::johab::IsLeadByte;

// The byte length of the character at i: 2 for a syllable, 1 otherwise; 0
// for a first byte whose second byte is missing.
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  if (!IsLeadByte(text[i])) return 1;
  return i + 1 < text.size() ? 2 : 0;
}

}  // namespace

std::size_t WholeCharacterPrefix(std::string_view text, std::size_t max_bytes) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = CharacterLength(text, i);
    // A syllable that would straddle the limit is left out: with 126 bytes taken and a limit of
    // 127, it ends the loop at 126.
    if (n == 0 || i + n > max_bytes) break;
    i += n;
  }
  return i;
}

std::string PrintableLineText(std::string_view text, int tab_size) {
  if (const std::size_t end = text.find('\0'); end != std::string_view::npos)
    text = text.substr(0, end);
  text = text.substr(0, WholeCharacterPrefix(text, kLineBufferBytes));
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);

  const std::size_t tab = static_cast<std::size_t>(std::max(tab_size, 1));
  std::string line;
  std::size_t kept = 0;  // bytes of `line` up to the last non-blank character
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = CharacterLength(text, i);
    if (n == 0) break;
    if (text[i] == '\t') {
      // From 5 bytes with a tab size of 8, next is 8 and three spaces are added; from 8 it is 16,
      // so a tab on a stop still moves on. The subtraction cannot wrap, because the loop ends once
      // the line is full.
      const std::size_t next = (line.size() / tab + 1) * tab;
      line.append(std::min(next, kLineBufferBytes) - line.size(), ' ');
    } else {
      if (line.size() + n > kLineBufferBytes) break;
      line.append(text.substr(i, n));
      // Spaces, typed or from tabs, leave kept behind, so the final resize cuts trailing ones but
      // not those between words.
      if (text[i] != ' ') kept = line.size();
    }
    if (line.size() >= kLineBufferBytes) break;
    i += n;
  }
  line.resize(kept);
  return line;
}

void LineImage::Clear() {
  std::fill(bits.begin(), bits.end(), 0);
}

LineImage MakeLineImage(PrinterFamily family) {
  const PrinterGeometry& g = GeometryOf(family);
  LineImage image;
  image.row_bytes = g.image_row_bytes;
  image.rows = g.rows;
  image.bits.assign(g.image_bytes(), 0);
  return image;
}

bool PutGlyph(LineImage& image, int x, std::span<const std::uint8_t> glyph, int row_bytes,
              int width) {
  if (x < 0 || x + width > image.width()) return false;
  const int shift = x % 8;
  const int column = x / 8;
  for (int row = 0; row < image.rows; ++row) {
    std::span<std::uint8_t> out = image.Row(row);
    for (int b = 0; b < row_bytes; ++b) {
      const std::size_t at = std::size_t(row) * row_bytes + b;
      if (at >= glyph.size()) return true;
      const unsigned value = glyph[at];
      if (value == 0) continue;
      const int c = column + b;
      if (c >= image.row_bytes) continue;  // a glyph's blank padding past the last dot
      // At x = 12 the shift is 4 and the column 1: a glyph byte FF puts 0F in column 1 and F0 in
      // column 2. ORing keeps a neighbour's dots in a shared byte.
      out[c] |= static_cast<std::uint8_t>(value >> shift);
      if (shift != 0 && c + 1 < image.row_bytes)
        out[c + 1] |= static_cast<std::uint8_t>(value << (8 - shift));
    }
  }
  return true;
}

std::size_t DrawLineText(LineImage& image, const PrinterFonts& fonts, std::string_view text,
                         int margin) {
  const PrinterGeometry& g = GeometryOf(fonts.family);
  std::vector<std::uint8_t> syllable(g.hangul_glyph_bytes());
  int x = g.ascii_width * std::max(margin, 1);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = CharacterLength(text, i);
    if (n == 0) break;
    const auto byte = static_cast<std::uint8_t>(text[i]);
    bool drawn;
    if (n == 2) {
      const auto code =
          static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(text[i + 1]));
      ComposeSyllable(fonts, code, syllable);
      drawn = PutGlyph(image, x, syllable, g.hangul_row_bytes, g.hangul_width);
      x += g.hangul_width;
    } else {
      drawn = PutGlyph(image, x, AsciiGlyph(fonts, byte), g.ascii_row_bytes, g.ascii_width);
      x += g.ascii_width;
    }
    // i has not moved past the character that failed, so the returned count leaves it out.
    if (!drawn) break;
    i += n;
  }
  return i;
}

std::size_t PrintableCharacters(PrinterFamily family, int margin) {
  const PrinterGeometry& g = GeometryOf(family);
  // A wide margin makes this negative; it is raised to 0 before the cast, which would otherwise
  // give a huge count that min cuts to 127.
  const int fits = 8 * g.image_row_bytes / g.ascii_width - std::max(margin, 1);
  return std::min(kLineBufferBytes, static_cast<std::size_t>(std::max(fits, 0)));
}

int UsedWidth(const LineImage& image) {
  for (int column = image.row_bytes - 1; column >= 0; --column)
    for (int row = 0; row < image.rows; ++row)
      if (image.Row(row)[column] != 0) return column + 1;
  return 0;
}

}  // namespace tables
