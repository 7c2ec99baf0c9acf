#include "shell/print_options.h"

#include <algorithm>
#include <vector>

#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"

namespace shell {

namespace {

constexpr int kWordCount = static_cast<int>(kSettingsFileBytes / 2);

// The stored words in file order.
std::array<std::int16_t*, kWordCount> Words(output::PrintOptions& o) {
  return {&o.printer_model, &o.line_spacing, &o.left_margin,    &o.tab_size,
          &o.paper_width,   &o.port,         &o.keyboard_layout};
}

}  // namespace

const std::array<Paper, kPaperCount>& PaperList() {
  static const std::array<Paper, kPaperCount> papers = {{
      {" A4 용지 "_jb, 100},
      {" B5 용지 "_jb, 80},
      {"프린터80"_jb, 80},
      {"프린터132"_jb, 130},
  }};
  return papers;
}

output::PrintOptions DecodeSettings(std::span<const std::uint8_t> bytes,
                                    const output::PrintOptions& base) {
  output::PrintOptions result = base;
  platform::ByteReader reader(bytes);
  for (std::int16_t* word : Words(result)) *word = reader.Has(2) ? reader.I16() : -1;
  if (result.keyboard_layout != 0 && result.keyboard_layout != 1) result.keyboard_layout = 0;
  return result;
}

std::array<std::uint8_t, kSettingsFileBytes> EncodeSettings(
    const output::PrintOptions& options_in) {
  output::PrintOptions copy = options_in;
  std::vector<std::uint8_t> out;
  platform::ByteWriter writer(out);
  for (const std::int16_t* word : Words(copy)) writer.I16(*word);
  std::array<std::uint8_t, kSettingsFileBytes> bytes{};
  std::copy(out.begin(), out.end(), bytes.begin());
  return bytes;
}

bool LoadSettings() {
  const int handle = platform::dos::Open(kSettingsFileName, platform::dos::kReadOnly);
  if (handle < 0) return false;
  std::array<std::uint8_t, kSettingsFileBytes> bytes{};
  const long got = platform::dos::Read(handle, bytes.data(), static_cast<long>(bytes.size()));
  platform::dos::Close(handle);
  const std::size_t count = got > 0 ? static_cast<std::size_t>(got) : 0;
  output::Options() = DecodeSettings(std::span(bytes.data(), count), output::Options());
  return true;
}

void SaveSettings() {
  const auto bytes = EncodeSettings(output::Options());
  auto replacement = platform::FileReplacement::Begin(kSettingsFileName);
  // When the new file cannot be put in place, the old one stays as it was.
  if (replacement && replacement->Write(bytes)) replacement->Commit();
}

}  // namespace shell
