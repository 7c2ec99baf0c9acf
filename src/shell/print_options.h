// The user's printing choices and keyboard layout, and the settings file
// MOA.CFG that keeps them between runs.
//
// MOA.CFG, in the current directory: seven little-endian int16 words and
// nothing else.
//   offset  size  field
//        0     2  printer model
//        2     2  line spacing
//        4     2  left margin
//        6     2  tab size
//        8     2  paper width (characters)
//       10     2  port (0 = first printer port)
//       12     2  keyboard layout (0 = 2-beolsik, 1 = 3-beolsik)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace shell {

inline constexpr const char* kSettingsFileName = "MOA.CFG";
inline constexpr std::size_t kSettingsFileBytes = 14;

// Printer models, as stored.
inline constexpr std::int16_t kEpson24Pin = 0;
inline constexpr std::int16_t kEpson9Pin = 1;
inline constexpr std::int16_t kHpLaser = 2;
inline constexpr std::int16_t kInkJet = 3;
inline constexpr int kPrinterModelCount = 4;

// Every field is an int16 as in the file; a short settings file leaves -1 in
// the words it lacks.
struct PrintOptions {
  std::int16_t printer_model = kEpson24Pin;
  std::int16_t line_spacing = 4;
  std::int16_t left_margin = 20;
  std::int16_t tab_size = 8;
  std::int16_t paper_width = 100;
  std::int16_t paper_choice = 0;  // index into the paper list; not stored
  std::int16_t port = 0;
  std::int16_t keyboard_layout = 0;
};

PrintOptions& Options();
void ResetPrintOptions();

// The paper list: label and width in characters.
struct Paper {
  const char* label;
  std::int16_t width;
};
inline constexpr int kPaperCount = 4;
const std::array<Paper, kPaperCount>& PaperList();

// File bytes -> options. Words past the end of the bytes (a partial word
// included) become -1; a keyboard layout other than 0 or 1 becomes 0. The
// paper choice is taken from `base`, since the file does not hold it.
PrintOptions DecodeSettings(std::span<const std::uint8_t> bytes, const PrintOptions& base);
std::array<std::uint8_t, kSettingsFileBytes> EncodeSettings(const PrintOptions& options);

// Reads MOA.CFG into Options(); a missing file keeps the defaults. Returns
// true when a file was read.
bool LoadSettings();
// Writes Options() to MOA.CFG. The bytes go to a temporary file that is
// flushed and then renamed over MOA.CFG, so a failed write never leaves a
// damaged file; when the file cannot be written at all, any file of that
// name is deleted.
void SaveSettings();

}  // namespace shell
