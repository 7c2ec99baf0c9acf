#include "platform/render.h"

namespace platform {
namespace {

Rgb ToRgb(const DacEntry& entry) {
  return {ExpandDacLevel(entry.red), ExpandDacLevel(entry.green), ExpandDacLevel(entry.blue)};
}

}  // namespace

ScreenSnapshot TakeSnapshot() {
  ScreenSnapshot screen;
  screen.memory = Vram();
  for (int colour = 0; colour < 16; ++colour) screen.colours[colour] = GetDacRegister(kColourToDac[colour]);
  screen.display = CurrentDisplay();
  screen.adapter = InstalledAdapter();
  return screen;
}

Rgb ColourRgb(int colour) { return ToRgb(GetDacRegister(kColourToDac[colour & 15])); }

int PlanePixel(const VideoMemory& memory, int x, int y) {
  const int offset = y * kBytesPerRow + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int p = 0; p < 4; ++p) colour |= ((memory.plane[p][offset] >> bit) & 1) << p;
  return colour;
}

int MonoPixel(const VideoMemory& memory, int x, int y) {
  const int offset = (y % 4) * 8192 + (y / 4) * kBytesPerRow + x / 8;
  return (memory.mono[offset] >> (7 - x % 8)) & 1 ? 15 : 0;
}

Frame RenderFrame(const ScreenSnapshot& screen) {
  Frame frame;
  frame.height = screen.adapter == Adapter::Mono ? kMonoRows : kVgaRows;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, Rgb{});
  if (screen.display == DisplayMode::Text) return frame;
  if (screen.display == DisplayMode::MonoGraphics) {
    const Rgb white{255, 255, 255};
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (MonoPixel(screen.memory, x, y) != 0) frame.pixels[y * frame.width + x] = white;
    return frame;
  }
  std::array<Rgb, 16> palette;
  for (int colour = 0; colour < 16; ++colour) palette[colour] = ToRgb(screen.colours[colour]);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      frame.pixels[y * frame.width + x] = palette[PlanePixel(screen.memory, x, y)];
  return frame;
}

Frame RenderFrame() { return RenderFrame(TakeSnapshot()); }

}  // namespace platform
