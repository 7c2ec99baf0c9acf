// The printer byte stream the program sends to a port, read back into
// pages of dots: the Epson ESC/P commands (reset, line spacing, bit images)
// at 180 dots an inch and the HP PCL ones (reset, vertical motion index,
// cursor push and pop, raster graphics) at 300. Positions are kept in units
// of 1/3600 inch, which both resolutions and all line-spacing units divide.
//
// A form feed ends a page; a line feed that passes the bottom of the 11-inch
// page goes on on the next one, and a band (an ESC/P bit image, a PCL raster
// graphic) that would cross the bottom goes whole to the top of the next
// page, the lines after it below it there. Unknown or malformed commands are skipped and noted
// as warnings; nothing in the stream can make the reader fail.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace print_preview {

enum class StreamFamily { kAuto, kEscP, kPcl };

inline constexpr int kEscPDpi = 180;
inline constexpr int kPclDpi = 300;
inline constexpr int kUnitsPerInch = 3600;
// The page: 8.5 x 11 inches, wider when the bands need it (up to 14).
inline constexpr int kPageWidthUnits = 8 * kUnitsPerInch + kUnitsPerInch / 2;
inline constexpr int kMaxPageWidthUnits = 14 * kUnitsPerInch;
inline constexpr int kPageHeightUnits = 11 * kUnitsPerInch;
// A stream of nothing but form feeds must not make pages without end.
inline constexpr int kMaxPages = 10000;

struct PageBitmap {
  int dpi = kEscPDpi;
  int width = 0;   // dots
  int height = 0;  // dots
  int row_bytes = 0;
  std::vector<std::uint8_t> bits;  // row after row, most significant bit leftmost; empty: blank
  // The dots lie within [ink_left, ink_right) x [ink_top, ink_bottom).
  int ink_left = 0, ink_top = 0, ink_right = 0, ink_bottom = 0;

  bool Dot(int x, int y) const;
};

struct StreamReport {
  StreamFamily family = StreamFamily::kEscP;
  int pages = 0;
  std::vector<std::string> warnings;  // "byte N: what was skipped"
};

using PageSink = std::function<void(const PageBitmap&)>;

// Reads the whole stream and hands each finished page to the sink in order.
// kAuto takes the family from the first command that belongs to one of
// them (ESC/P when there is none).
StreamReport ReadPrinterStream(std::span<const std::uint8_t> stream, StreamFamily family,
                               const PageSink& sink);

// The family kAuto finds.
StreamFamily DetectFamily(std::span<const std::uint8_t> stream);

}  // namespace print_preview
