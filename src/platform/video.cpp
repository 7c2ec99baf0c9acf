#include "platform/video.h"

#include <cstdlib>
#include <cstring>

#include "platform/frontend.h"

namespace platform {
namespace {

struct VideoState {
  VideoMemory memory;
  std::array<DacEntry, 256> dac{};
  Adapter adapter = Adapter::Vga;
  int mode = 3;
  bool mono_graphics = false;
  bool changed = true;
};

Adapter AdapterFromEnvironment() {
  const char* value = std::getenv("MODAON_ADAPTER");
  if (value != nullptr && (std::strcmp(value, "mono") == 0 || std::strcmp(value, "MONO") == 0))
    return Adapter::Mono;
  return Adapter::Vga;
}

// The BIOS text mode of an adapter.
int TextMode(Adapter adapter) {
  return adapter == Adapter::Mono ? 7 : 3;
}

// The 64 colours of the EGA-compatible part of the power-on palette: bits
// 0-2 are blue, green, red at two thirds, bits 3-5 the same at one third.
DacEntry EgaColour(int reg) {
  auto level = [reg](int high_bit, int low_bit) {
    return static_cast<std::uint8_t>(((reg >> high_bit) & 1) * 42 + ((reg >> low_bit) & 1) * 21);
  };
  return DacEntry{level(2, 5), level(1, 4), level(0, 3)};
}

void LoadPowerOnPalette(std::array<DacEntry, 256>& dac) {
  for (int reg = 0; reg < 256; ++reg) dac[reg] = reg < 64 ? EgaColour(reg) : DacEntry{};
}

// Memory clear, the adapter of the machine setting in its text mode, the
// power-on palette; the next wait for a key presents.
void PowerOn(VideoState& s) {
  s.memory = VideoMemory{};
  s.adapter = AdapterFromEnvironment();
  s.mode = TextMode(s.adapter);
  s.mono_graphics = false;
  LoadPowerOnPalette(s.dac);
  s.changed = true;
}

VideoState& State() {
  static VideoState state = [] {
    VideoState s;
    PowerOn(s);
    return s;
  }();
  return state;
}

}  // namespace

VideoMemory& Vram() {
  return State().memory;
}

void MarkScreenChanged() {
  State().changed = true;
}

bool TakeScreenChanged() {
  const bool changed = State().changed;
  State().changed = false;
  return changed;
}

void SetDacRegister(int reg, DacEntry value) {
  if (reg < 0 || reg > 255) return;
  value.red &= 0x3F;
  value.green &= 0x3F;
  value.blue &= 0x3F;
  State().dac[reg] = value;
  MarkScreenChanged();
}

DacEntry GetDacRegister(int reg) {
  if (reg < 0 || reg > 255) return {};
  return State().dac[reg];
}

void ResetDac() {
  LoadPowerOnPalette(State().dac);
  MarkScreenChanged();
}

Adapter InstalledAdapter() {
  return State().adapter;
}

void SetInstalledAdapter(Adapter adapter) {
  State().adapter = adapter;
  State().mode = TextMode(adapter);
  State().mono_graphics = false;
  MarkScreenChanged();
}

int BiosVideoMode() {
  return State().mode;
}

// Setting a mode clears video memory and reloads the palette, as the BIOS does.
void BiosSetVideoMode(int mode) {
  auto& s = State();
  s.mode = mode;
  s.mono_graphics = false;
  s.memory = VideoMemory{};
  ResetDac();
  CurrentFrontend().DisplayChanged();
}

void SetMonoGraphics(bool on) {
  State().mono_graphics = on && State().adapter == Adapter::Mono;
  MarkScreenChanged();
  CurrentFrontend().DisplayChanged();
}

DisplayMode CurrentDisplay() {
  const auto& s = State();
  if (s.adapter == Adapter::Vga && s.mode == 0x12) return DisplayMode::VgaGraphics;
  if (s.adapter == Adapter::Mono && s.mono_graphics) return DisplayMode::MonoGraphics;
  return DisplayMode::Text;
}

void ResetVideo() {
  PowerOn(State());
}

}  // namespace platform
