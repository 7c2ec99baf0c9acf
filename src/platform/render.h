// Turns video memory into RGB pixels, as the monitor shows them: the VGA
// planes through the DAC (colour number -> DAC register -> 6-bit RGB), or the
// monochrome memory as white on black. Used by the window and the PNG shots.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/video.h"

namespace platform {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 6-bit DAC level -> 8-bit level (63 -> 255).
constexpr std::uint8_t ExpandDacLevel(std::uint8_t level) {
  return static_cast<std::uint8_t>(((level & 0x3F) << 2) | ((level & 0x3F) >> 4));
}

// Everything the monitor shows, copied out of the machine.
struct ScreenSnapshot {
  VideoMemory memory;
  std::array<DacEntry, 16> colours{};  // the DAC registers of colour numbers 0..15
  DisplayMode display = DisplayMode::Text;
  Adapter adapter = Adapter::Vga;
};
ScreenSnapshot TakeSnapshot();

// The colour the monitor shows for a colour number 0..15 on VGA now.
Rgb ColourRgb(int colour);

struct Frame {
  int width = kScreenWidth;
  int height = kVgaRows;
  std::vector<Rgb> pixels;  // row by row
};

// 640x480 on VGA, 640x400 on the monochrome adapter; black in text mode.
Frame RenderFrame(const ScreenSnapshot& screen);
Frame RenderFrame();  // the screen as it is now
// Renders rows first..last (inclusive) of the screen into a frame of its size.
void RenderRows(const ScreenSnapshot& screen, int first, int last, Frame& frame);

// The first and last row that differ between two screens (all rows when
// the palette or the display mode differ); nullopt when they are the same.
struct RowRange {
  int first = 0, last = 0;
};
std::optional<RowRange> ChangedRows(const ScreenSnapshot& before, const ScreenSnapshot& after);
// Whether the video memory of row y differs (the palette and mode aside).
bool RowDiffers(const ScreenSnapshot& before, const ScreenSnapshot& after, int y);

// The colour number (0..15) of a VGA pixel, or 0 / 15 for a monochrome pixel.
int PlanePixel(const VideoMemory& memory, int x, int y);
int MonoPixel(const VideoMemory& memory, int x, int y);

}  // namespace platform
