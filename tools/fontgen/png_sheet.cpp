/*
 * Paints all cells into one RGB buffer in memory, then passes it to libpng row by row. Cells share
 * one size, that of the largest glyph, and fill the sheet from left to right and top to bottom.
 * The file is opened only once the picture is complete.
 */
#include "png_sheet.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace fontgen {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WriteSheet(const std::string& path, const std::vector<SheetCell>& cells, int columns,
                int scale) {
  // Starting from 1 keeps the cell size positive even without cells or with empty glyphs.
  // References do not count, so what reaches beyond the cell is cut off.
  int cell_w = 1, cell_h = 1;
  for (const auto& c : cells)
    cell_w = std::max(cell_w, c.glyph.width), cell_h = std::max(cell_h, c.glyph.height);
  const int gap = 2;
  // Rounds up, so 10 cells in 4 columns give 13 / 4 = 3 rows; columns must be positive.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  const int width = columns * (cell_w * scale + gap) + gap,
            height = rows * (cell_h * scale + gap) + gap;
  // The grey 200 stays visible in the gaps and in unfilled places of the last row.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 200);
  for (std::size_t n = 0; n < cells.size(); ++n) {
    const int ox = gap + static_cast<int>(n % columns) * (cell_w * scale + gap);
    const int oy = gap + static_cast<int>(n / columns) * (cell_h * scale + gap);
    const Bitmap& g = cells[n].glyph;
    for (int y = 0; y < cell_h * scale; ++y)
      for (int x = 0; x < cell_w * scale; ++x) {
        const int gx = x / scale, gy = y / scale;
        const bool on = gx < g.width && gy < g.height && g.at(gx, gy);
        const Bitmap* ref = cells[n].reference;
        // Without a reference want equals on, which leaves only black and white.
        const bool want =
            ref != nullptr ? (gx < ref->width && gy < ref->height && ref->at(gx, gy)) : on;
        std::uint8_t r = 255, gr = 255, b = 255;
        if (on && want)
          r = gr = b = 0;
        else if (want)
          r = 230, gr = 40, b = 40;  // missing
        else if (on)
          r = 40, gr = 80, b = 230;  // extra
        std::uint8_t* px = &rgb[(static_cast<std::size_t>(oy + y) * width + ox + x) * 3];
        px[0] = r, px[1] = gr, px[2] = b;
      }
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call jumps back here and takes the failure branch. The buffer and
  // the file handle exist before this point, so returning still releases both.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, &rgb[static_cast<std::size_t>(y) * width * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace fontgen
