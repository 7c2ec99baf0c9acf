// The screen as RGBA pixels (four bytes a pixel: red, green, blue, 255),
// kept up to date from video memory for a front end that hands the picture
// to a host as it is (the browser's canvas). Each update compares video
// memory with what the picture shows, turns only the bytes that changed
// into pixels, and tells the rectangles they cover: a host pays for each
// pixel it takes, and a key in the grid changes its text rows but not the
// rows between them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace platform {

class ScreenPicture {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
  };

  ScreenPicture();

  // Brings the picture up to the machine's screen now → the rectangles
  // that changed, one for each run of changed rows, as wide as the changed
  // bytes of its rows (all of the screen after a new mode, adapter or
  // palette); none when nothing changed.
  const std::vector<Rect>& Update();

  int Height() const { return height_; }
  // Height() rows of kScreenWidth pixels.
  const std::uint8_t* Pixels() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

 private:
  void ConvertRow(int y, int first_byte, int end_byte);

  VideoMemory shown_;
  std::array<std::uint32_t, 16> palette_{};
  // Two pixels from a byte of two colour numbers (the left one low).
  std::array<std::uint64_t, 256> pairs_{};
  DisplayMode display_ = DisplayMode::Text;
  Adapter adapter_ = Adapter::Vga;
  bool valid_ = false;
  int height_ = kVgaRows;
  std::vector<std::uint32_t> pixels_;
  std::vector<Rect> changed_;
};

}  // namespace platform
