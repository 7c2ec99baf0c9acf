#include "shell/print_options.h"

#include <algorithm>
#include <vector>

#include "dialogs/dialogs.h"
#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"

namespace shell {

namespace {

// The settings file of this run could not be read and stays as it is.
bool keep_unreadable_file = false;

constexpr int kWordCount = static_cast<int>(kSettingsFileBytes / 2);

// The stored words in file order before the last, the keyboard layout.
std::array<std::int16_t*, kWordCount - 1> Words(tables::PrintOptions& o) {
  return {&o.printer_model, &o.line_spacing, &o.left_margin, &o.tab_size, &o.paper_width, &o.port};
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

tables::PrintOptions DecodeSettings(std::span<const std::uint8_t> bytes,
                                    const tables::PrintOptions& base) {
  tables::PrintOptions result = base;
  platform::ByteReader reader(bytes);
  for (std::int16_t* word : Words(result)) *word = reader.Has(2) ? reader.I16() : -1;
  // 0 is 2-beolsik, 1 is 3-beolsik; anything else (or nothing) is taken as 0.
  const std::int16_t layout = reader.Has(2) ? reader.I16() : -1;
  result.keyboard_layout =
      layout == 1 ? platform::KeyboardLayout::kThreeBeolsik : platform::KeyboardLayout::kTwoBeolsik;
  return result;
}

std::array<std::uint8_t, kSettingsFileBytes> EncodeSettings(
    const tables::PrintOptions& options_in) {
  tables::PrintOptions copy = options_in;
  std::vector<std::uint8_t> out;
  platform::ByteWriter writer(out);
  for (const std::int16_t* word : Words(copy)) writer.I16(*word);
  writer.I16(static_cast<std::int16_t>(copy.keyboard_layout));
  std::array<std::uint8_t, kSettingsFileBytes> bytes{};
  std::copy(out.begin(), out.end(), bytes.begin());
  return bytes;
}

SettingsLoad LoadSettings() {
  namespace dos = platform::dos;
  keep_unreadable_file = false;
  const int handle = dos::Open(kSettingsFileName, dos::kReadOnly);
  long got = -1;
  std::array<std::uint8_t, kSettingsFileBytes> bytes{};
  if (handle >= 0) {
    got = dos::Read(handle, bytes.data(), static_cast<long>(bytes.size()));
    dos::Close(handle);
  }
  if (got < 0) {
    // A file that is there but cannot be read keeps the user's settings for
    // a later run: it is not replaced by the defaults at exit.
    keep_unreadable_file = handle >= 0 || dos::Exists(kSettingsFileName);
    return keep_unreadable_file ? SettingsLoad::kUnreadable : SettingsLoad::kMissing;
  }
  tables::Options() =
      DecodeSettings(std::span(bytes.data(), static_cast<std::size_t>(got)), tables::Options());
  return SettingsLoad::kRead;
}

void ReportUnreadableSettings() {
  dialogs::MessageBox("설정화일 에러"_jb, {"MOA.CFG 화일을 읽을 수 없습니다."_jb,
                                           "기본 설정으로 시작하고 화일은 그대로 둡니다."_jb,
                                           "ESC키를 누르시면 계속됩니다."_jb});
}

void SaveSettings() {
  if (keep_unreadable_file) return;
  const auto bytes = EncodeSettings(tables::Options());
  auto replacement = platform::FileReplacement::Begin(kSettingsFileName);
  // When the new file cannot be put in place, the old one stays as it was.
  if (replacement && replacement->Write(bytes)) replacement->Commit();
}

}  // namespace shell
