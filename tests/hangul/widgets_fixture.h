// Brings up the screen, the text layer and the widget state as start-up
// does, paints a background of every colour, and compares whole screens, so
// widget tests can check pixels and that a closed box leaves no trace.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/screen_stack.h"
#include "harness/harness.h"
#include "platform/video.h"
#include "tables/workfile.h"

namespace widgets_test {

inline void StartScreen(platform::Adapter adapter = platform::Adapter::Vga) {
  harness::StartScreen(adapter);
}

// Diagonal stripes of all sixteen colours, so that a restore that misses a
// pixel or shifts a byte shows.
inline void PaintBackground() {
  const int bottom = hangul::ScreenBottom();
  for (int y = 0; y <= bottom; ++y)
    for (int x = 0; x < 640; x += 3) hangul::DrawHLine(x, x + 2, y, ((x / 3 + y) / 5) % 16);
}

using Picture = platform::VideoMemory;
inline Picture Snapshot() {
  return platform::Vram();
}
inline bool SameScreen(const Picture& a, const Picture& b) {
  return a.plane == b.plane && a.mono == b.mono;
}

inline int Pixel(int x, int y) {
  return hangul::ReadPixel(x, y);
}
// A pixel of a VGA snapshot.
inline int PixelIn(const Picture& picture, int x, int y) {
  int colour = 0;
  for (int p = 0; p < 4; ++p)
    colour |= ((picture.plane[p][y * 80 + x / 8] >> (7 - x % 8)) & 1) << p;
  return colour;
}

// The texts drawn at (x, y), from the trace: "x y fg bg text" with the
// text in UTF-8.
inline std::vector<std::string> TextsDrawnAt(int x, int y) {
  const std::string head = std::to_string(x) + " " + std::to_string(y) + " ";
  std::vector<std::string> found;
  for (const std::string& line : harness::TraceLines()) {
    if (line.rfind(head, 0) != 0) continue;
    const std::size_t fg = line.find(' ', head.size());
    const std::size_t bg = line.find(' ', fg + 1);
    found.push_back(line.substr(bg + 1));
  }
  return found;
}
// The first text drawn at (x, y); empty when there was none.
inline std::string TextDrawnAt(int x, int y) {
  const auto found = TextsDrawnAt(x, y);
  return found.empty() ? std::string() : found.front();
}
// Where two snapshots differ first, for failure messages.
inline std::string FirstDifference(const Picture& a, const Picture& b) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (PixelIn(a, x, y) != PixelIn(b, x, y))
        return std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(PixelIn(a, x, y)) + " then " + std::to_string(PixelIn(b, x, y));
  return "none";
}

// Runs body with the keys queued; fails the test when the body still waits
// for a key after the last one.
inline int RunWithKeys(std::string_view keys, const std::function<int()>& body) {
  harness::QueueKeys(keys);
  const harness::RunResult result = harness::Run(body);
  EXPECT_FALSE(result.stopped) << "still waiting for a key after: " << keys;
  return result.status;
}

// True when the body is still waiting for a key after the keys ran out.
inline bool StillWaitingAfter(std::string_view keys, const std::function<int()>& body) {
  harness::QueueKeys(keys);
  return harness::Run(body).stopped;
}

}  // namespace widgets_test
