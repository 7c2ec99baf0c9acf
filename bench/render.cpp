// What a frame costs the window: finding the rows that changed and turning
// them into RGB.
#include "platform/render.h"

#include <benchmark/benchmark.h>

#include "platform/video.h"

namespace {

void FillPlanes() {
  platform::BiosSetVideoMode(0x12);
  auto& vram = platform::Vram();
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < platform::kVgaPlaneBytes; ++i)
      vram.plane[p][i] = static_cast<std::uint8_t>(i * (p + 3));
}

void BM_RenderWholeFrame(benchmark::State& state) {
  FillPlanes();
  for (auto _ : state) benchmark::DoNotOptimize(platform::RenderFrame());
}
BENCHMARK(BM_RenderWholeFrame)->Unit(benchmark::kMillisecond);

// A blinking cursor: one 16-row cell changes between two frames.
void BM_CursorBlinkFrame(benchmark::State& state) {
  FillPlanes();
  platform::ScreenSnapshot shown = platform::TakeSnapshot();
  platform::Frame frame = platform::RenderFrame(shown);
  for (auto _ : state) {
    for (int row = 200; row < 216; ++row) platform::Vram().plane[0][row * 80 + 10] ^= 0xFF;
    platform::ScreenSnapshot now = platform::TakeSnapshot();
    if (const auto rows = platform::ChangedRows(shown, now))
      platform::RenderRows(now, rows->first, rows->last, frame);
    shown = std::move(now);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_CursorBlinkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
