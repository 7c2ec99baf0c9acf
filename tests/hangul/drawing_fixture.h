// Puts the screen into graphics on either back end and reads pixels back
// straight from the modelled memory, decoded here independently of the
// drawing code, so tests compare against a per-pixel model of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "hangul/screen/screen.h"
#include "platform/video.h"

namespace drawing_test {

enum class Backend { Vga, Mono };

inline void PrintTo(Backend b, std::ostream* os) {
  *os << (b == Backend::Vga ? "Vga" : "Mono");
}

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Vga ? "Vga" : "Mono";
}

inline int Rows(Backend b) {
  return b == Backend::Vga ? 480 : 400;
}

// The start-up order of the program: detect, graphics, clear, drawing set.
inline void StartScreen(Backend b) {
  platform::ResetVideo();
  platform::SetInstalledAdapter(b == Backend::Mono ? platform::Adapter::Mono
                                                   : platform::Adapter::Vga);
  hangul::ResetScreenState();
  hangul::DetectVideoType();
  hangul::SetScreenState(1);
  hangul::SetClearColour(0);
  hangul::ClearScreen();
  hangul::InstallDrawingSet();
}

// Colour number of a pixel on VGA; 1 (lit) or 0 on the monochrome screen.
inline int PixelAt(Backend b, int x, int y) {
  const auto& v = platform::Vram();
  const int bit = 7 - x % 8;
  if (b == Backend::Mono) return (v.mono[(y % 4) * 8192 + (y / 4) * 80 + x / 8] >> bit) & 1;
  int c = 0;
  for (int p = 0; p < 4; ++p) c |= ((v.plane[p][y * 80 + x / 8] >> bit) & 1) << p;
  return c;
}

// A whole screen of pixels, as PixelAt gives them.
struct Picture {
  int rows = 0;
  std::vector<std::uint8_t> px;
  std::uint8_t& at(int x, int y) { return px[y * 640 + x]; }
  std::uint8_t at(int x, int y) const { return px[y * 640 + x]; }
};

inline Picture Snapshot(Backend b) {
  Picture p{Rows(b), std::vector<std::uint8_t>(640 * Rows(b))};
  for (int y = 0; y < p.rows; ++y)
    for (int x = 0; x < 640; ++x) p.at(x, y) = static_cast<std::uint8_t>(PixelAt(b, x, y));
  return p;
}

// Fills all of video memory with pseudo-random bytes.
inline void Scramble(std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto& v = platform::Vram();
  for (auto& plane : v.plane)
    for (auto& byte : plane) byte = static_cast<std::uint8_t>(rng());
  for (auto& byte : v.mono) byte = static_cast<std::uint8_t>(rng());
}

// Compares the screen with the expected picture, reporting the first few
// differing pixels.
inline testing::AssertionResult ScreenIs(Backend b, const Picture& expected) {
  const Picture actual = Snapshot(b);
  int bad = 0;
  std::string report;
  for (int y = 0; y < expected.rows; ++y)
    for (int x = 0; x < 640; ++x)
      if (actual.at(x, y) != expected.at(x, y) && ++bad <= 5)
        report += " (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                  std::to_string(actual.at(x, y)) + " not " + std::to_string(expected.at(x, y)) +
                  ";";
  if (bad == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << bad << " pixels differ:" << report;
}

}  // namespace drawing_test
