// Writes glyph sheets as PNG files for looking at the generated fonts.
#pragma once

#include <string>
#include <vector>

#include "bitmap.h"

namespace fontgen {

struct SheetCell {
  Bitmap glyph;
  const Bitmap* reference = nullptr;  // when given: missing pixels red, extra ones blue
};

// Cells in rows of columns, each pixel drawn scale x scale with a gap
// between cells. False when the file cannot be written.
bool WriteSheet(const std::string& path, const std::vector<SheetCell>& cells, int columns,
                int scale);

}  // namespace fontgen
