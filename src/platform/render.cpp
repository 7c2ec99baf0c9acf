/*
 * Converts video memory to RGB rows and finds which rows changed between two snapshots.
 * TakeSnapshot copies memory, colours and mode together, and the rendering and comparing functions
 * work on such copies alone. The display mode selects four planes, monochrome memory or plain
 * black, while the adapter sets the number of rows. ChangedRows gives an inclusive range that fits
 * the row arguments of RenderRows.
 */
#include "platform/render.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

Rgb ToRgb(const DacEntry& entry) {
  return {ExpandDacLevel(entry.red), ExpandDacLevel(entry.green), ExpandDacLevel(entry.blue)};
}

}  // namespace

ScreenSnapshot TakeSnapshot() {
  ScreenSnapshot screen;
  screen.memory = Vram();
  // Colours are stored by colour number, already mapped through kColourToDac, so rendering needs
  // no further DAC lookup.
  for (int colour = 0; colour < 16; ++colour)
    screen.colours[colour] = GetDacRegister(kColourToDac[colour]);
  screen.display = CurrentDisplay();
  screen.adapter = InstalledAdapter();
  return screen;
}

Rgb ColourRgb(int colour) {
  // The mask wraps numbers outside 0..15 and keeps the table index in range.
  return ToRgb(GetDacRegister(kColourToDac[colour & 15]));
}

// Bit 7 is the leftmost pixel of a byte and plane p supplies bit p of the colour. For x = 10 that
// is byte 1 of the row, bit 5; if it is set in planes 0 and 2 only, the colour is 5.
int PlanePixel(const VideoMemory& memory, int x, int y) {
  const int offset = y * kBytesPerRow + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int p = 0; p < 4; ++p) colour |= ((memory.plane[p][offset] >> bit) & 1) << p;
  return colour;
}

int MonoPixel(const VideoMemory& memory, int x, int y) {
  const int offset = MonoRowOffset(y) + x / 8;
  return (memory.mono[offset] >> (7 - x % 8)) & 1 ? 15 : 0;
}

int ScreenRows(const ScreenSnapshot& screen) {
  return screen.adapter == Adapter::Mono ? kMonoRows : kVgaRows;
}

// Rows past the frame's height are skipped, but first must not be negative. The plane branch
// writes eight pixels a byte, so the frame width must be a multiple of 8.
void RenderRows(const ScreenSnapshot& screen, int first, int last, Frame& frame) {
  std::array<Rgb, 16> palette{};
  if (screen.display == DisplayMode::VgaGraphics) {
    for (int colour = 0; colour < 16; ++colour) palette[colour] = ToRgb(screen.colours[colour]);
  } else if (screen.display == DisplayMode::MonoGraphics) {
    palette[15] = Rgb{255, 255, 255};
  }
  for (int y = first; y <= last && y < frame.height; ++y) {
    Rgb* out = &frame.pixels[static_cast<std::size_t>(y) * frame.width];
    if (screen.display == DisplayMode::Text) {
      std::fill(out, out + frame.width, Rgb{});
    } else if (screen.display == DisplayMode::MonoGraphics) {
      for (int x = 0; x < frame.width; ++x) out[x] = palette[MonoPixel(screen.memory, x, y)];
    } else {
      // Eight pixels from each byte of the four planes.
      const int row = y * kBytesPerRow;
      for (int column = 0; column < kBytesPerRow && column * 8 < frame.width; ++column) {
        const unsigned p0 = screen.memory.plane[0][row + column];
        const unsigned p1 = screen.memory.plane[1][row + column] << 1;
        const unsigned p2 = screen.memory.plane[2][row + column] << 2;
        // Shifting plane p left by p beforehand lets one right shift by the bit number put each
        // plane's bit in its place: 0x80 << 3 is 0x400, and 0x400 >> 7 is 8.
        const unsigned p3 = screen.memory.plane[3][row + column] << 3;
        for (int bit = 7; bit >= 0; --bit)
          *out++ = palette[((p0 >> bit) & 1) | ((p1 >> bit) & 2) | ((p2 >> bit) & 4) |
                           ((p3 >> bit) & 8)];
      }
    }
  }
}

// The mode of the later screen chooses the memory to compare, so the answer is meaningful only
// when both screens share a mode; ChangedRows checks that first.
bool RowDiffers(const ScreenSnapshot& before, const ScreenSnapshot& after, int y) {
  if (after.display == DisplayMode::MonoGraphics) {
    const int offset = MonoRowOffset(y);
    return std::memcmp(&before.memory.mono[offset], &after.memory.mono[offset], kBytesPerRow) != 0;
  }
  for (int p = 0; p < 4; ++p)
    if (std::memcmp(&before.memory.plane[p][y * kBytesPerRow],
                    &after.memory.plane[p][y * kBytesPerRow], kBytesPerRow) != 0)
      return true;
  return false;
}

std::optional<RowRange> ChangedRows(const ScreenSnapshot& before, const ScreenSnapshot& after) {
  const int rows = ScreenRows(after);
  if (before.display != after.display || before.adapter != after.adapter ||
      before.colours != after.colours)
    return RowRange{0, rows - 1};
  // Text mode renders black whatever the memory holds, so memory changes do not count.
  if (after.display == DisplayMode::Text) return std::nullopt;
  auto row_differs = [&](int y) { return RowDiffers(before, after, y); };
  int first = 0;
  while (first < rows && !row_differs(first)) ++first;
  if (first == rows) return std::nullopt;
  // Row first is known to differ, so the upward search can stop there. If only rows 10 and 20
  // differ, the range is 10 to 20, unchanged rows between them included.
  int last = rows - 1;
  while (last > first && !row_differs(last)) --last;
  return RowRange{first, last};
}

Frame RenderFrame(const ScreenSnapshot& screen) {
  Frame frame;
  frame.height = ScreenRows(screen);
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, Rgb{});
  RenderRows(screen, 0, frame.height - 1, frame);
  return frame;
}

Frame RenderFrame() {
  return RenderFrame(TakeSnapshot());
}

}  // namespace platform
