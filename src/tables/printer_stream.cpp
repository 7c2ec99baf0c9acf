/*
 * Two encoders send the same kind of line image: the 24-pin one turns its rows into vertical
 * strips of three bytes and repeats them to magnify, while the raster one sends rows as they are
 * and magnifies by lowering the resolution.
 */
#include "tables/printer_stream.h"

#include <algorithm>
#include <string>

namespace tables {
namespace {

void Append(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

void AppendBitImage24(const LineImage& image, int used, int magnification,
                      std::vector<std::uint8_t>& out) {
  if (used <= 0) return;
  const int times = std::max(magnification, 1);
  const unsigned dots = 8u * static_cast<unsigned>(used) * static_cast<unsigned>(times);
  // The count goes low byte first: used 40 at magnification 2 is 640 dots, sent as 80 02 in hex.
  out.insert(out.end(), {0x1B, '*', 39, static_cast<std::uint8_t>(dots & 0xFF),
                         static_cast<std::uint8_t>(dots >> 8 & 0xFF)});
  out.reserve(out.size() + std::size_t(dots) * 3);
  for (int column = 0; column < used; ++column) {
    std::uint8_t rows[24];
    for (int row = 0; row < 24; ++row) rows[row] = row < image.rows ? image.Row(row)[column] : 0;
    for (int bit = 7; bit >= 0; --bit) {
      std::uint8_t pins[3] = {0, 0, 0};
      // Row 10 lands in pins[1] as 80 hex shifted right by 2, which is 20 hex.
      for (int row = 0; row < 24; ++row)
        if (rows[row] >> bit & 1) pins[row / 8] |= static_cast<std::uint8_t>(0x80 >> (row % 8));
      for (int t = 0; t < times; ++t) out.insert(out.end(), pins, pins + 3);
    }
  }
}

void AppendRaster(const LineImage& image, int used, int magnification,
                  std::vector<std::uint8_t>& out) {
  if (used <= 0) return;
  Append(out, "\033*t" + std::to_string(300 / std::max(magnification, 1)) + "R\033*r0F\033*r1A");
  const std::string row_command = "\033*b" + std::to_string(used) + "W";
  for (int row = 0; row < image.rows; ++row) {
    Append(out, row_command);
    // Each row must carry exactly the bytes that row_command announces, so used may not exceed
    // row_bytes.
    const auto bytes = image.Row(row).first(static_cast<std::size_t>(used));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  Append(out, "\033*rB");
}

}  // namespace tables
