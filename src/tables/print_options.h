// The user's printing choices and keyboard layout: one process-wide record,
// read from the settings file at start and written back at exit, changed by
// the print-option commands and read by the printer output.
#pragma once

#include <cstdint>

#include "platform/keyboard_layout.h"

namespace tables {

// Printer models, as stored.
inline constexpr std::int16_t kEpson24Pin = 0;
inline constexpr std::int16_t kEpson9Pin = 1;
inline constexpr std::int16_t kHpLaser = 2;
inline constexpr std::int16_t kInkJet = 3;
inline constexpr int kPrinterModelCount = 4;

// Every field is an int16 as in the settings file; a short settings file
// leaves -1 in the words it lacks.
struct PrintOptions {
  std::int16_t printer_model = kEpson24Pin;
  std::int16_t line_spacing = 4;
  std::int16_t left_margin = 20;
  std::int16_t tab_size = 8;
  std::int16_t paper_width = 100;  // characters
  std::int16_t paper_choice = 0;   // index into the paper list; not stored
  std::int16_t port = 0;           // 0 = first printer port
  platform::KeyboardLayout keyboard_layout = platform::KeyboardLayout::kTwoBeolsik;
};

PrintOptions& Options();
void ResetPrintOptions();

// Models 2 and 3 print with the laser fonts and PCL, the others with the
// dot-matrix fonts and ESC/P.
inline bool IsLaserModel(std::int16_t model) {
  return model == kHpLaser || model == kInkJet;
}

}  // namespace tables
