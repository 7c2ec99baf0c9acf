// The printer command bytes of one line image: the Epson ESC/P 24-pin bit
// image (ESC * 39) and the HP PCL raster, each over the used width only.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/printer_line.h"

namespace tables {

// ESC * ' nL nH, the dot count 8 x used x magnification, then for each byte
// column its 8 dot columns of 3 bytes (rows 0-7, 8-15, 16-23, the most
// significant bit the top row), each sent magnification times. Nothing when
// used is 0.
void AppendBitImage24(const LineImage& image, int used, int magnification,
                      std::vector<std::uint8_t>& out);

// ESC*t<300/magnification>R ESC*r0F ESC*r1A, one ESC*b<used>W row of bytes
// for each image row, ESC*rB. Nothing when used is 0.
void AppendRaster(const LineImage& image, int used, int magnification,
                  std::vector<std::uint8_t>& out);

}  // namespace tables
