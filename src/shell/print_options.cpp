#include "shell/print_options.h"

#include "platform/dos.h"
#include "platform/johab.h"

namespace shell {

namespace {

PrintOptions options;

constexpr const char* kTemporaryName = "moacfg.tem";
constexpr int kWordCount = static_cast<int>(kSettingsFileBytes / 2);

std::int16_t* Word(PrintOptions& o, int index) {
  std::int16_t* const words[kWordCount] = {&o.printer_model, &o.line_spacing, &o.left_margin,
                                           &o.tab_size,      &o.paper_width,  &o.port,
                                           &o.keyboard_layout};
  return words[index];
}

}  // namespace

PrintOptions& Options() { return options; }

void ResetPrintOptions() { options = PrintOptions{}; }

const std::array<Paper, kPaperCount>& PaperList() {
  static const std::array<Paper, kPaperCount> papers = {{
      {" A4 용지 "_jb, 100},
      {" B5 용지 "_jb, 80},
      {"프린터80"_jb, 80},
      {"프린터132"_jb, 130},
  }};
  return papers;
}

PrintOptions DecodeSettings(std::span<const std::uint8_t> bytes, const PrintOptions& base) {
  PrintOptions result = base;
  for (int i = 0; i < kWordCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * 2;
    std::int16_t value = -1;
    if (at + 2 <= bytes.size())
      value = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
    *Word(result, i) = value;
  }
  if (result.keyboard_layout != 0 && result.keyboard_layout != 1) result.keyboard_layout = 0;
  return result;
}

std::array<std::uint8_t, kSettingsFileBytes> EncodeSettings(const PrintOptions& options_in) {
  PrintOptions copy = options_in;
  std::array<std::uint8_t, kSettingsFileBytes> bytes{};
  for (int i = 0; i < kWordCount; ++i) {
    const auto value = static_cast<std::uint16_t>(*Word(copy, i));
    bytes[static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[static_cast<std::size_t>(i) * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  return bytes;
}

bool LoadSettings() {
  const int handle = platform::dos::Open(kSettingsFileName, platform::dos::kReadOnly);
  if (handle < 0) return false;
  std::array<std::uint8_t, kSettingsFileBytes> bytes{};
  const long got = platform::dos::Read(handle, bytes.data(), static_cast<long>(bytes.size()));
  platform::dos::Close(handle);
  const std::size_t count = got > 0 ? static_cast<std::size_t>(got) : 0;
  options = DecodeSettings(std::span(bytes.data(), count), options);
  return true;
}

void SaveSettings() {
  namespace dos = platform::dos;
  const auto bytes = EncodeSettings(options);
  const int handle = dos::Create(kTemporaryName);
  if (handle < 0) {
    dos::Delete(kSettingsFileName);
    return;
  }
  const bool written =
      dos::Write(handle, bytes.data(), static_cast<long>(bytes.size())) ==
          static_cast<long>(bytes.size()) &&
      dos::Flush(handle);
  const bool closed = dos::Close(handle);
  if (!written || !closed) {
    // The old file, if any, stays as it was.
    dos::Delete(kTemporaryName);
    return;
  }
  if (dos::Rename(kTemporaryName, kSettingsFileName)) return;
  // DOS rename does not replace an existing file.
  dos::Delete(kSettingsFileName);
  if (dos::Rename(kTemporaryName, kSettingsFileName)) return;
  dos::Delete(kTemporaryName);
  dos::Delete(kSettingsFileName);
}

}  // namespace shell
