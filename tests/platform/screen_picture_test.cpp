/*
 * Checks a picture of the screen that is brought up to date step by step against one rendered from
 * scratch. Update returns the rectangles that changed since the call before it, and the first call
 * covers the screen, so a test makes one call as a baseline before it changes memory. After a
 * change both the rectangles and the pixels are checked: the former could be right while the
 * latter are stale.
 */
#include "platform/screen_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harness/harness.h"
#include "platform/render.h"
#include "platform/video.h"

namespace {

using platform::ScreenPicture;
using Rect = ScreenPicture::Rect;
using Rects = std::vector<Rect>;

// The picture's pixels are those the window renders, red, green, blue and
// an opaque alpha.
void ExpectSameAsRender(const ScreenPicture& picture) {
  const platform::Frame frame = platform::RenderFrame();
  // The loop below reads as many pixels as the frame has, so the heights must agree first.
  ASSERT_EQ(picture.Height(), frame.height);
  const std::uint8_t* pixels = picture.Pixels();
  for (int i = 0; i < frame.width * frame.height; ++i) {
    const platform::Rgb rgb = frame.pixels[i];
    const platform::Rgb got{pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2]};
    ASSERT_EQ(got, rgb) << "pixel " << i % 640 << "," << i / 640;
    ASSERT_EQ(pixels[4 * i + 3], 0xFF);
  }
}

// Fills memory with a repeatable pattern from a linear congruential generator. Bits 16 to 23 are
// taken because the lowest bits of such a sequence repeat after few steps; the unsigned arithmetic
// wraps by definition.
void Scribble(std::uint8_t* bytes, int count, unsigned seed) {
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245 + 12345;
    bytes[i] = static_cast<std::uint8_t>(seed >> 16);
  }
}

TEST(ScreenPicture, VgaPlanesBecomeTheRenderedPixels) {
  harness::ResetAll();
  platform::BiosSetVideoMode(0x12);
  // Each plane gets a seed of its own. With equal planes a pixel could only be colour 0 or 15, and
  // planes taken in the wrong order would go unnoticed.
  for (int p = 0; p < 4; ++p)
    Scribble(platform::Vram().plane[p].data(), platform::kVgaPlaneBytes, 7 + p);
  ScreenPicture picture;
  EXPECT_EQ(picture.Update(), (Rects{{0, 0, 640, 480}})) << "the first update covers the screen";
  ExpectSameAsRender(picture);
  EXPECT_EQ(picture.Update(), Rects{}) << "nothing changed";
}

// A change covers the rows it touched and the columns of its eight-byte
// words (64 pixels), and leaves the picture equal to the rendered screen;
// rows that did not change part two rectangles.
TEST(ScreenPicture, AChangeGivesTheRectanglesAroundIt) {
  struct Case {
    int plane, row, byte;
    Rects rects;
  };
  // The left edge is byte / 8 * 64: byte 79 lies in word 9, which starts at pixel 576, and byte 9
  // in word 1, at pixel 64.
  const Case cases[] = {
      {0, 0, 0, {{0, 0, 64, 1}}},
      {3, 479, 79, {{576, 479, 64, 1}}},
      {2, 200, 9, {{64, 200, 64, 1}}},
  };
  for (const Case& c : cases) {
    harness::ResetAll();
    platform::BiosSetVideoMode(0x12);
    ScreenPicture picture;
    picture.Update();
    platform::Vram().plane[c.plane][c.row * 80 + c.byte] = 0x5A;
    EXPECT_EQ(picture.Update(), c.rects) << "plane " << c.plane << " row " << c.row;
    ExpectSameAsRender(picture);
  }
  harness::ResetAll();
  platform::BiosSetVideoMode(0x12);
  ScreenPicture picture;
  picture.Update();
  // Rows 30 and 31 touch and share a rectangle. Byte 20 is in word 2, pixels 128 to 191, and byte
  // 70 in word 8, pixels 512 to 575, so it runs from 128 for 448 pixels. Row 300 stands apart and
  // gets its own.
  platform::Vram().plane[1][30 * 80 + 20] = 0xFF;
  platform::Vram().plane[2][31 * 80 + 70] = 0x10;
  platform::Vram().plane[0][300 * 80 + 70] = 0x01;
  EXPECT_EQ(picture.Update(), (Rects{{128, 30, 448, 2}, {512, 300, 64, 1}}));
  ExpectSameAsRender(picture);
}

TEST(ScreenPicture, APaletteOrModeChangeRedrawsEverything) {
  harness::ResetAll();
  platform::BiosSetVideoMode(0x12);
  for (int p = 0; p < 4; ++p)
    Scribble(platform::Vram().plane[p].data(), platform::kVgaPlaneBytes, 30 + p);
  ScreenPicture picture;
  picture.Update();
  // No byte of the planes changes here, so comparing video memory alone would miss it.
  platform::SetDacRegister(61, {10, 20, 30});
  EXPECT_EQ(picture.Update(), (Rects{{0, 0, 640, 480}}));
  ExpectSameAsRender(picture);
  platform::BiosSetVideoMode(3);
  EXPECT_EQ(picture.Update(), (Rects{{0, 0, 640, 480}})) << "text mode shows black";
  ExpectSameAsRender(picture);
  platform::Vram().plane[0][0] = 0xFF;
  EXPECT_EQ(picture.Update(), Rects{}) << "the planes do not show in text mode";
}

TEST(ScreenPicture, MonochromeMemoryIsReadRowByRow) {
  harness::ResetAll(platform::Adapter::Mono);
  platform::SetMonoGraphics(true);
  Scribble(platform::Vram().mono.data(), platform::kMonoBytes, 5);
  ScreenPicture picture;
  EXPECT_EQ(picture.Update(), (Rects{{0, 0, 640, 400}}));
  ExpectSameAsRender(picture);
  // Row 5 is bank 1, line 1: its byte 40 is pixels 320..327.
  platform::Vram().mono[8192 + 80 + 40] ^= 0x81;
  // Byte 40 is in word 5, which starts at pixel 320. The XOR with 0x81 flips pixels 320 and 327
  // whatever the scribble left there, so a change is certain.
  EXPECT_EQ(picture.Update(), (Rects{{320, 5, 64, 1}}));
  ExpectSameAsRender(picture);
}

}  // namespace
