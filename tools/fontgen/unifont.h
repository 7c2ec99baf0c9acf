// Reads the glyphs of GNU Unifont's .hex format: one line per code point,
// "XXXX:" and 32 (8x16) or 64 (16x16) hex digits, rows top to bottom.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "bitmap.h"

namespace fontgen {

class Unifont {
 public:
  // nullopt with a message in error when the file cannot be read or a line
  // is malformed.
  static std::optional<Unifont> Load(const std::string& path, std::string& error);
  // The glyph of c, or nullptr when the font has none.
  const Bitmap* Find(char32_t c) const;

 private:
  std::map<char32_t, Bitmap> glyphs_;
};

}  // namespace fontgen
