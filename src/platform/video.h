// The display hardware of the PC: VGA bit planes, the interleaved monochrome
// memory, the DAC palette and the BIOS video mode. The drawing set writes the
// memory bytes directly; the front end turns them into RGB when it presents.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kScreenWidth = 640;  // pixels, on both adapters
inline constexpr int kBytesPerRow = kScreenWidth / 8;
inline constexpr int kVgaRows = 480;
inline constexpr int kVgaPlaneBytes = kBytesPerRow * kVgaRows;  // 38,400
inline constexpr int kMonoRows = 400;
inline constexpr int kMonoBytes = 32768;  // four interleaved 8 KB banks
inline constexpr int kMonoBankBytes = 8192;

struct VideoMemory {
  // plane[p][y * 80 + x / 8]; bit 7 of a byte is the leftmost pixel. The
  // colour number of a pixel has plane p's bit as its bit p.
  std::array<std::array<std::uint8_t, kVgaPlaneBytes>, 4> plane{};
  // Row y lives at (y % 4) * 8192 + (y / 4) * 80; a set bit is a lit pixel.
  std::array<std::uint8_t, kMonoBytes> mono{};
};

// Byte offset of the start of row y in the monochrome memory.
constexpr int MonoRowOffset(int y) {
  return (y % 4) * kMonoBankBytes + (y / 4) * kBytesPerRow;
}

VideoMemory& Vram();

// Tells the front end that video memory or the palette changed, so the next
// wait for a key presents a new frame.
void MarkScreenChanged();
bool TakeScreenChanged();

// The DAC: 256 registers of 6-bit red, green, blue.
struct DacEntry {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const DacEntry&, const DacEntry&) = default;
};
void SetDacRegister(int reg, DacEntry value);
DacEntry GetDacRegister(int reg);
void ResetDac();  // the VGA power-on palette

// Colour number -> DAC register, as the BIOS default attribute mapping sets it.
inline constexpr std::array<std::uint8_t, 16> kColourToDac = {0,  1,  2,  3,  4,  5,  20, 7,
                                                              56, 57, 58, 59, 60, 61, 62, 63};

// What adapter the machine has: VGA unless the machine setting says mono
// (MODAON_ADAPTER=mono), or a test sets it.
enum class Adapter { Vga, Mono };
Adapter InstalledAdapter();
void SetInstalledAdapter(Adapter adapter);

// BIOS video service: mode 0x12 (VGA graphics), 3 (colour text), 7 (mono
// text). The current mode at start is 7 on the monochrome adapter, else 3.
int BiosVideoMode();
void BiosSetVideoMode(int mode);

// The Hercules-compatible graphics switch (mode register 0x1E / text).
void SetMonoGraphics(bool on);

enum class DisplayMode { Text, VgaGraphics, MonoGraphics };
DisplayMode CurrentDisplay();

// Puts the machine's video state back to power-on (tests).
void ResetVideo();

}  // namespace platform
