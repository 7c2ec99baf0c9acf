// Speed of the drawing set on both screens: box fills, saving and restoring
// a 400x300 area, and 16x16 glyphs at an unaligned x.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "hangul/screen/screen.h"
#include "platform/video.h"

namespace {

// Times drawing calls on the VGA screen (argument 0) and the mono one (argument 1). Each benchmark
// first calls StartScreen, which resets the video state, installs the adapter, and only then
// detects it and installs the drawing set; the order matters because detection needs the adapter
// in place. Setup stays outside the timed loops.
void StartScreen(bool mono) {
  platform::ResetVideo();
  platform::SetInstalledAdapter(mono ? platform::Adapter::Mono : platform::Adapter::Vga);
  hangul::ResetScreenState();
  hangul::DetectVideoType();
  hangul::SetScreenState(1);
  hangul::InstallDrawingSet();
}

int Bottom() {
  return hangul::ScreenBottom();
}

void BM_FillBoxFullScreen(benchmark::State& state) {
  StartScreen(state.range(0) != 0);
  int colour = 0;
  for (auto _ : state) {
    hangul::FillBox(0, 0, 639, Bottom(), colour);
    colour = (colour + 1) & 15;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillBoxFullScreen)->ArgName("mono")->Arg(0)->Arg(1);

void BM_FillBox400x300(benchmark::State& state) {
  StartScreen(state.range(0) != 0);
  int colour = 0;
  for (auto _ : state) {
    // Both corners are included: 117 to 516 is 400 pixels, 50 to 349 is 300 rows. Neither side
    // edge falls on a multiple of eight.
    hangul::FillBox(117, 50, 516, 349, colour);
    colour = (colour + 1) & 15;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillBox400x300)->ArgName("mono")->Arg(0)->Arg(1);

void BM_SaveRestore400x300(benchmark::State& state) {
  StartScreen(state.range(0) != 0);
  auto& d = hangul::Drawing();
  // Sized after StartScreen, by the drawing set now installed, and reused by every iteration.
  std::vector<std::uint8_t> buffer(d.SaveRectSize(117, 50, 516, 349));
  for (auto _ : state) {
    d.SaveRect(117, 50, 516, 349, buffer.data());
    d.RestoreRect(117, 50, 516, 349, buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SaveRestore400x300)->ArgName("mono")->Arg(0)->Arg(1);

void BM_PutGlyph16(benchmark::State& state) {
  StartScreen(state.range(0) != 0);
  std::array<std::uint8_t, 32> glyph{};
  for (std::size_t i = 0; i < glyph.size(); ++i)
    glyph[i] = static_cast<std::uint8_t>(0x5A ^ (i * 37));
  int x = 3;
  for (auto _ : state) {
    hangul::Drawing().PutGlyph16(x, 100, glyph.data(), 15);
    // A step of 17 moves the offset within a byte by one each time (3, 20, 37 give 3, 4, 5), so
    // all eight alignments occur. The largest x is 615, which keeps 16 pixels inside column 639.
    x = x >= 600 ? 3 : x + 17;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutGlyph16)->ArgName("mono")->Arg(0)->Arg(1);

}  // namespace
