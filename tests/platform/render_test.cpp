/*
 * Checks how the emulated video memory and palette become RGB pixels. The tests write to the
 * planes, the monochrome memory or a DAC register, then compare ColourRgb, RenderFrame and
 * harness::Pixel with values worked out by hand. The last test compares snapshots to find the rows
 * to redraw. Video state is shared by the whole process, so each test resets it first.
 */
#include "platform/render.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/video.h"

namespace {

using platform::Rgb;

TEST(Render, PowerOnPaletteThroughTheAttributeMapping) {
  harness::ResetAll();
  struct Case {
    int colour;
    Rgb rgb;
  };
  // Colour 6 is brown, with green at 85, and not the dark yellow of 170, 170, 0 that its bits
  // alone would give.
  const Case cases[] = {
      {0, {0, 0, 0}},       {1, {0, 0, 170}},     {6, {170, 85, 0}},
      {7, {170, 170, 170}}, {8, {85, 85, 85}},    {9, {85, 85, 255}},
      {13, {255, 85, 255}}, {14, {255, 255, 85}}, {15, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    const Rgb rgb = platform::ColourRgb(c.colour);
    EXPECT_EQ(rgb, c.rgb) << "colour " << c.colour << " got " << int(rgb.red) << ","
                          << int(rgb.green) << "," << int(rgb.blue);
  }
}

// A colour number reaches its DAC register through the attribute mapping: 13 leads to register 61,
// while 5 leads to register 5. Blackening 61 must therefore change the one and leave the other.
TEST(Render, ColourThirteenIsDacRegister61) {
  harness::ResetAll();
  platform::SetDacRegister(61, {0, 0, 0});
  EXPECT_EQ(platform::ColourRgb(13), (Rgb{0, 0, 0}));
  EXPECT_EQ(platform::ColourRgb(5), (Rgb{170, 0, 170})) << "colour 5 is register 5, untouched";
  platform::BiosSetVideoMode(0x12);
  EXPECT_EQ(platform::ColourRgb(13), (Rgb{255, 85, 255})) << "a mode set reloads the palette";
}

TEST(Render, PlanesGiveColourNumbers) {
  harness::ResetAll();
  platform::BiosSetVideoMode(0x12);
  auto& vram = platform::Vram();
  // Pixel (9, 2): byte 2 * 80 + 1, bit 6. Colour 13 = planes 0, 2, 3.
  for (int p : {0, 2, 3}) vram.plane[p][2 * 80 + 1] = 0x40;
  const platform::Frame frame = platform::RenderFrame();
  // Checked with ASSERT because the lines below index the pixels by row.
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(harness::Pixel(9, 2), 13);
  EXPECT_EQ(frame.pixels[2 * 640 + 9], platform::ColourRgb(13));
  // Pixel 8 is the left neighbour in the same byte, bit 7, so a bit order off by one would show
  // here.
  EXPECT_EQ(frame.pixels[2 * 640 + 8], (Rgb{0, 0, 0}));
}

TEST(Render, MonochromeMemoryIsInterleaved) {
  harness::ResetAll(platform::Adapter::Mono);
  EXPECT_EQ(platform::BiosVideoMode(), 7);
  platform::SetMonoGraphics(true);
  // Row 5 lives in bank 1, line 1.
  platform::Vram().mono[8192 + 80 + 0] = 0x80;
  const platform::Frame frame = platform::RenderFrame();
  ASSERT_EQ(frame.height, 400);
  EXPECT_EQ(frame.pixels[5 * 640], (Rgb{255, 255, 255}));
  EXPECT_EQ(harness::Pixel(0, 5), 15);
  EXPECT_EQ(harness::Pixel(0, 4), 0);
}

// No graphics mode is set after the reset, so bits in plane 0 must leave the frame black.
TEST(Render, TextModeShowsNothing) {
  harness::ResetAll();
  platform::Vram().plane[0][0] = 0xFF;
  const platform::Frame frame = platform::RenderFrame();
  EXPECT_EQ(frame.pixels[0], (Rgb{0, 0, 0}));
}

}  // namespace

namespace {

TEST(Render, ChangedRowsFindsWhatTheWindowMustRedraw) {
  harness::ResetAll();
  platform::BiosSetVideoMode(0x12);
  const platform::ScreenSnapshot before = platform::TakeSnapshot();
  EXPECT_FALSE(platform::ChangedRows(before, platform::TakeSnapshot()));

  // Two changes in different planes give one range from first to last, so the untouched rows 38
  // and 39 are inside it.
  platform::Vram().plane[2][37 * 80 + 79] = 0x01;
  platform::Vram().plane[0][40 * 80] = 0x80;
  auto rows = platform::ChangedRows(before, platform::TakeSnapshot());
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->first, 37);
  EXPECT_EQ(rows->last, 40);

  platform::SetDacRegister(61, {0, 0, 0});
  // Still compared with the first snapshot, whose rows 37 to 40 differ too; the range must grow to
  // the whole screen because of the palette.
  rows = platform::ChangedRows(before, platform::TakeSnapshot());
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->first, 0);
  EXPECT_EQ(rows->last, 479) << "a palette change repaints everything";
}

}  // namespace
