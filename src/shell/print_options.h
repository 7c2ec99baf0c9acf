// The settings file MOA.CFG that keeps the print options between runs, and
// the paper list of the print-options command.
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

#include "tables/print_options.h"

namespace shell {

inline constexpr const char* kSettingsFileName = "MOA.CFG";
inline constexpr std::size_t kSettingsFileBytes = 14;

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
tables::PrintOptions DecodeSettings(std::span<const std::uint8_t> bytes,
                                    const tables::PrintOptions& base);
std::array<std::uint8_t, kSettingsFileBytes> EncodeSettings(const tables::PrintOptions& options);

// Reads MOA.CFG into tables::Options(); a missing file keeps the defaults,
// and so does one that is there but cannot be read: that one is kept as it
// is, SaveSettings leaves it alone.
enum class SettingsLoad { kRead, kMissing, kUnreadable };
SettingsLoad LoadSettings();
// The message box that says an unreadable MOA.CFG is kept.
void ReportUnreadableSettings();
// Writes tables::Options() to MOA.CFG through a file replacement: the name
// holds the old settings or the new ones at every instant, and when the new
// file cannot be written the old one stays.
void SaveSettings();

}  // namespace shell
