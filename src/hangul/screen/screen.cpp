// The screen state: video type and mode, clear colour, extents, palette,
// colour 13, and the choice of drawing back end.
#include "hangul/screen/screen.h"

#include <algorithm>

#include "hangul/screen/drawing_backends.h"
#include "platform/video.h"

namespace hangul {
namespace {

// Extents of the colour types 0..4.
constexpr std::array<Rect16, 5> kColourExtents = {{
    {0, 0, 639, 479},
    {0, 0, 799, 599},
    {0, 0, 1023, 767},
    {0, 0, 639, 349},
    {0, 0, 639, 199},
}};
constexpr Rect16 kHerculesExtent = {0, 0, 719, 347};  // type 5
constexpr Rect16 kMonoExtent = {0, 0, 639, 399};      // type 6

// BIOS graphics mode of the colour types 0..4; kNoMode where none exists.
constexpr int kNoMode = 0xFFFF;
constexpr std::array<int, 5> kGraphicsMode = {0x12, kNoMode, kNoMode, 0x10, 0x0E};
constexpr int kColourTextMode = 3;
constexpr int kMonoTextMode = 7;

// The DAC register behind colour 13, blackened while the program runs.
constexpr int kColour13Dac = platform::kColourToDac[13];

vga::BackEnd vga_back_end;
mono::BackEnd mono_back_end;

// Rect16 defaults to 0, 0, 0, 0, so the start value takes the 640x480 extent: ScreenRight() gives
// 639 even before a type is selected.
ScreenState screen_state = [] {
  ScreenState s;
  s.screen_extent = s.viewport = kColourExtents[0];
  return s;
}();
DrawingSet* drawing_set = &vga_back_end;

}  // namespace

ScreenState& Screen() {
  return screen_state;
}

// The assignment zeroes the extents too, so SelectVideoType(0) has to follow it. Only the record
// changes here; the adapter stays in its current mode.
void ResetScreenState() {
  screen_state = ScreenState{};
  SelectVideoType(0);
  drawing_set = &vga_back_end;
}

DrawingSet& Drawing() {
  return *drawing_set;
}

// The choice rests on the mode the BIOS reports at this moment: 7 gives type 6, any other mode
// type 0.
void DetectVideoType() {
  SelectVideoType(platform::BiosVideoMode() == kMonoTextMode ? 6 : 0);
}

void SelectVideoType(VideoType type) {
  ScreenState& s = screen_state;
  s.video_type = type;
  // A negative type also lands here and clamps to entry 0; type 3 gives right 639 and bottom 349.
  // Types above 5 share the 640x400 extent.
  if (type < 5) {
    s.monochrome = 0;
    s.screen_extent = kColourExtents[std::clamp<int>(type, 0, 4)];
  } else {
    s.monochrome = 1;
    s.screen_extent = type == 5 ? kHerculesExtent : kMonoExtent;
  }
  s.viewport = s.screen_extent;
}

// Relies on the monochrome flag and type that SelectVideoType stored, so the type must be chosen
// first. Any state other than 0 means graphics.
void SetScreenState(int state) {
  ScreenState& s = screen_state;
  if (state == 0) {
    platform::BiosSetVideoMode(s.monochrome ? kMonoTextMode : kColourTextMode);
  } else if (s.monochrome) {
    platform::SetMonoGraphics(true);
    // Calls the monochrome back end directly, because drawing_set can still point at the VGA one
    // until InstallDrawingSet has run.
    mono_back_end.ClearAll(0);
  } else {
    const int mode = kGraphicsMode[std::clamp<int>(s.video_type, 0, 4)];
    // Types 1 and 2 have no BIOS mode: the adapter is left as it is, and the state is still
    // recorded.
    if (mode != kNoMode) platform::BiosSetVideoMode(mode);
  }
  s.state = static_cast<std::int16_t>(state);
  platform::MarkScreenChanged();
}

int IsHercules() {
  return screen_state.monochrome;
}

void SetClearColour(std::uint8_t colour) {
  screen_state.clear_colour = colour;
}

// Goes by the monochrome flag, not by drawing_set, so it works before InstallDrawingSet. VGA keeps
// the low four bits (0x1F clears to 15); the monochrome back end gets the whole byte.
void ClearScreen() {
  if (IsHercules())
    mono_back_end.ClearAll(screen_state.clear_colour);
  else
    vga_back_end.ClearAll(screen_state.clear_colour & 0x0F);
}

// Saves the register before blackening it. A second call without RestoreColour13 in between would
// save black as the old colour, and InstallDrawingSet makes this call on VGA each time.
void BlackenColour13() {
  if (IsHercules()) return;
  const platform::DacEntry old = platform::GetDacRegister(kColour13Dac);
  screen_state.saved_colour13 = {old.red, old.green, old.blue};
  platform::SetDacRegister(kColour13Dac, {0, 0, 0});
  platform::MarkScreenChanged();
}

// Needs an earlier BlackenColour13. ResetScreenState zeroes the saved triple, so a restore after
// it writes black.
void RestoreColour13() {
  if (IsHercules()) return;
  const auto& c = screen_state.saved_colour13;
  platform::SetDacRegister(kColour13Dac, {c[0], c[1], c[2]});
  platform::MarkScreenChanged();
}

// Colour numbers go through a table to DAC registers, so 13 reaches register 61. Only the low four
// bits count: 16 means colour 0.
void SetPaletteEntry(int colour, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  platform::SetDacRegister(platform::kColourToDac[colour & 0x0F], {red, green, blue});
  platform::MarkScreenChanged();
}

void GetPaletteEntry(int colour, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  const platform::DacEntry e = platform::GetDacRegister(platform::kColourToDac[colour & 0x0F]);
  red = e.red;
  green = e.green;
  blue = e.blue;
}

std::int16_t ScreenLeft() {
  return screen_state.screen_extent.left;
}
std::int16_t ScreenTop() {
  return screen_state.screen_extent.top;
}
std::int16_t ScreenRight() {
  return screen_state.screen_extent.right;
}
std::int16_t ScreenBottom() {
  return screen_state.screen_extent.bottom;
}
std::int16_t ViewportLeft() {
  return screen_state.viewport.left;
}
std::int16_t ViewportTop() {
  return screen_state.viewport.top;
}
std::int16_t ViewportRight() {
  return screen_state.viewport.right;
}
std::int16_t ViewportBottom() {
  return screen_state.viewport.bottom;
}

void InstallDrawingSet() {
  if (IsHercules()) {
    drawing_set = &mono_back_end;
  } else {
    BlackenColour13();
    drawing_set = &vga_back_end;
  }
}

// Covers rows y and y + 1, the second one lighter, which gives the line its cut-in look.
void DrawEtchedHLine(int x1, int x2, int y) {
  drawing_set->DrawHLine(x1, x2, y, 8);
  drawing_set->DrawHLine(x1, x2, y + 1, 15);
}

// The shades are swapped here: 15 at x, then 8 at x + 1.
void DrawEtchedVLine(int x, int y1, int y2) {
  drawing_set->DrawVLine(x, y1, y2, 15);
  drawing_set->DrawVLine(x + 1, y1, y2, 8);
}

int ReadPixel(int x, int y) {
  return IsHercules() ? mono_back_end.ReadPixel(x, y) : vga_back_end.ReadPixel(x, y);
}

}  // namespace hangul
