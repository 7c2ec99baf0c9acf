// Video type detection, modes, extents, clearing and the palette, with
// colour 13 blackened while the program runs.
#include "hangul/screen/screen.h"

#include <array>

#include "drawing_fixture.h"
#include "platform/video.h"

namespace {

using drawing_test::Backend;

// The edges are inclusive, so a right edge of 639 means 640 pixels across. The defaulted
// comparison lets EXPECT_EQ check all four edges at once.
struct Extent {
  int left, top, right, bottom;
  bool operator==(const Extent&) const = default;
};

Extent ScreenExtent() {
  return {hangul::ScreenLeft(), hangul::ScreenTop(), hangul::ScreenRight(), hangul::ScreenBottom()};
}
Extent ViewportExtent() {
  return {hangul::ViewportLeft(), hangul::ViewportTop(), hangul::ViewportRight(),
          hangul::ViewportBottom()};
}

// The simulated hardware and the library's own screen state both outlive a test, so both are reset
// here. Detection is left to the caller, because some tests look at its result.
void PowerOn(platform::Adapter adapter) {
  platform::ResetVideo();
  platform::SetInstalledAdapter(adapter);
  hangul::ResetScreenState();
}

// A monochrome adapter is detected as type 6 with 400 lines, and a VGA as type 0 with 480.
TEST(Screen, DetectionFollowsTheStartMode) {
  PowerOn(platform::Adapter::Mono);
  hangul::DetectVideoType();
  EXPECT_EQ(hangul::Screen().video_type, 6);
  EXPECT_EQ(hangul::IsHercules(), 1);
  EXPECT_EQ(ScreenExtent(), (Extent{0, 0, 639, 399}));

  PowerOn(platform::Adapter::Vga);
  hangul::DetectVideoType();
  EXPECT_EQ(hangul::Screen().video_type, 0);
  EXPECT_EQ(hangul::IsHercules(), 0);
  EXPECT_EQ(ScreenExtent(), (Extent{0, 0, 639, 479}));
}

// Types 5, 6 and 9 all count as Hercules, although only 5 has the 720 by 348 size; 6 and 9 have
// 640 by 400. The table has no rows for 7 and 8.
TEST(Screen, SelectVideoTypeSetsExtentsAndViewport) {
  struct Case {
    hangul::VideoType type;
    Extent extent;
    int mono;
  };
  const Case cases[] = {
      {0, {0, 0, 639, 479}, 0}, {1, {0, 0, 799, 599}, 0}, {2, {0, 0, 1023, 767}, 0},
      {3, {0, 0, 639, 349}, 0}, {4, {0, 0, 639, 199}, 0}, {5, {0, 0, 719, 347}, 1},
      {6, {0, 0, 639, 399}, 1}, {9, {0, 0, 639, 399}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    hangul::SelectVideoType(c.type);
    EXPECT_EQ(ScreenExtent(), c.extent);
    // Choosing a type also sets the viewport to the whole screen, so a smaller one left from the
    // previous type does not survive.
    EXPECT_EQ(ViewportExtent(), c.extent);
    EXPECT_EQ(hangul::IsHercules(), c.mono);
  }
}

TEST(Screen, GraphicsAndTextModes) {
  PowerOn(platform::Adapter::Vga);
  hangul::DetectVideoType();
  hangul::SetScreenState(1);
  // BIOS mode 0x12 is 640 by 480 in 16 colours. Leaving graphics goes to text mode 3 on a colour
  // adapter and to 7 on a monochrome one.
  EXPECT_EQ(platform::BiosVideoMode(), 0x12);
  EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::VgaGraphics);
  EXPECT_EQ(hangul::Screen().state, 1);
  hangul::SetScreenState(0);
  EXPECT_EQ(platform::BiosVideoMode(), 3);
  EXPECT_EQ(hangul::Screen().state, 0);

  PowerOn(platform::Adapter::Mono);
  hangul::DetectVideoType();
  // The memory is filled with a non-zero pattern first, so the zeros found afterwards prove that
  // entering graphics clears it.
  platform::Vram().mono.fill(0x3C);
  hangul::SetScreenState(1);
  EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::MonoGraphics);
  for (std::uint8_t byte : platform::Vram().mono) ASSERT_EQ(byte, 0);
  hangul::SetScreenState(0);
  EXPECT_EQ(platform::BiosVideoMode(), 7);
  EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::Text);
}

TEST(Screen, ClearScreenFillsWithTheClearColour) {
  struct Case {
    Backend backend;
    std::uint8_t clear;
    int pixel;
  };
  const Case cases[] = {
      {Backend::Vga, 0, 0},  {Backend::Vga, 9, 9},  {Backend::Vga, 15, 15},
      {Backend::Mono, 0, 0}, {Backend::Mono, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.backend == Backend::Vga ? "vga " : "mono ") << int{c.clear});
    drawing_test::StartScreen(c.backend);
    // The scrambled picture makes sure that each pixel found in the clear colour was written by
    // ClearScreen and not left from the start.
    drawing_test::Scramble(1);
    hangul::SetClearColour(c.clear);
    hangul::ClearScreen();
    const auto p = drawing_test::Snapshot(c.backend);
    // ASSERT ends the test at the first wrong pixel, where EXPECT could report hundreds of
    // thousands of them.
    for (std::uint8_t px : p.px) ASSERT_EQ(px, c.pixel);
  }
}

// A colour number is not a DAC register number. In the default 16-colour mapping 8 to 15 go to
// registers 56 to 63, while 6 goes to 20. Reading the registers directly shows that the mapping
// was applied, which a set followed by a get alone would not.
TEST(Screen, PaletteEntriesGoThroughTheDefaultDacMapping) {
  PowerOn(platform::Adapter::Vga);
  hangul::SetPaletteEntry(6, 10, 20, 30);  // brown is DAC register 20
  EXPECT_EQ(platform::GetDacRegister(20).green, 20);
  hangul::SetPaletteEntry(8, 1, 2, 3);  // dark grey is DAC register 56
  std::uint8_t r = 0, g = 0, b = 0;
  hangul::GetPaletteEntry(8, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(platform::GetDacRegister(56).blue, 3);
}

// Register 61 holds colour 13 in the default mapping, 13 + 48.
std::array<int, 3> Dac61() {
  const auto e = platform::GetDacRegister(61);
  return {e.red, e.green, e.blue};
}

TEST(Screen, Colour13IsBlackWhileTheProgramRuns) {
  PowerOn(platform::Adapter::Vga);
  // Read before StartScreen, which blackens the register; later it would be too late to learn the
  // original colour.
  const auto light_magenta = Dac61();
  // If the register were black from the start, the checks for blackening and restoring would pass
  // without showing anything.
  ASSERT_NE(light_magenta, (std::array<int, 3>{0, 0, 0}));
  drawing_test::StartScreen(Backend::Vga);  // installing the drawing set blackens it
  EXPECT_EQ(Dac61(), (std::array<int, 3>{0, 0, 0}));
  hangul::FillBox(0, 0, 7, 0, 13);
  // Only the palette changes. The pixel still holds 13, so drawing code and tests can tell it from
  // colour 0 although both look black.
  EXPECT_EQ(hangul::ReadPixel(3, 0), 13);

  // Around a child program the mode is set again and 13 blackened again;
  // the colour put back at exit is still the original one.
  hangul::SetScreenState(0);
  hangul::DetectVideoType();
  hangul::SetScreenState(1);
  // No RestoreColour13 came between the two blackenings, so this one must not replace the kept
  // colour with black.
  hangul::BlackenColour13();
  EXPECT_EQ(Dac61(), (std::array<int, 3>{0, 0, 0}));
  hangul::RestoreColour13();
  EXPECT_EQ(Dac61(), light_magenta);
}

// On a monochrome screen neither call may touch register 61, whatever order they come in.
TEST(Screen, MonochromeScreenLeavesThePaletteAlone) {
  drawing_test::StartScreen(Backend::Mono);
  const auto before = Dac61();
  hangul::BlackenColour13();
  EXPECT_EQ(Dac61(), before);
  hangul::RestoreColour13();
  EXPECT_EQ(Dac61(), before);
}

// The same FillBox call has to reach a different memory depending on the screen that was started.
// Each half therefore checks both the memory that should change and the one that should not.
TEST(Screen, InstallDrawingSetPicksTheBackEndOfTheScreen) {
  drawing_test::StartScreen(Backend::Mono);
  hangul::FillBox(0, 0, 15, 0, 15);
  // One byte holds eight pixels, so a box of 16 pixels sets the first byte completely.
  EXPECT_EQ(platform::Vram().mono[0], 0xFF);
  EXPECT_EQ(platform::Vram().plane[0][0], 0);

  drawing_test::StartScreen(Backend::Vga);
  hangul::FillBox(0, 0, 15, 0, 15);
  EXPECT_EQ(platform::Vram().mono[0], 0);
  // Colour 15 is binary 1111, so all four planes get the bits. Index 1 is the second byte, pixels
  // 8 to 15.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(platform::Vram().plane[p][1], 0xFF);
}

}  // namespace
