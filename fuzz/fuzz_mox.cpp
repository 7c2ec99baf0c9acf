// Fuzzes the .MOX header reader and the record window: any file content is
// parsed, loaded as the work file when it is accepted, and walked through
// every window move. A refused file is also walked with work-file fields
// taken from its first bytes, so the window code meets inconsistent
// lengths that loading never lets through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "datafile/mox_format.h"
#include "datafile/mox_load.h"
#include "datafile/mox_records.h"
#include "datafile/record_window.h"
#include "datafile/workfile.h"
#include "platform/dos.h"

namespace {

namespace dos = platform::dos;
using namespace datafile;

constexpr int kMaxSteps = 300;

const std::string& Directory() {
  static const std::string directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "modaon-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dos::MapDrive(dos::kDriveC, pattern);
    dos::SelectDrive(dos::kDriveC);
    return pattern;
  }();
  return directory;
}

void Walk(std::uint32_t k) {
  int steps = 0;
  for (RecordNode* node = WindowFirst(); node != nullptr && steps < kMaxSteps; ++steps)
    node = WindowNext(node);
  steps = 0;
  for (RecordNode* node = WindowLast(); node != nullptr && steps < kMaxSteps; ++steps)
    node = WindowPrevious(node);
  WindowAtRecord(k);
  if (RecordNode* node = WindowEndingAt(k)) WindowPrevious(node);
  if (RecordNode* node = WindowAtRecord(k)) WindowNext(node);
}

std::uint16_t U16(const std::uint8_t* data, std::size_t size, std::size_t at) {
  return at + 1 < size ? static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8)) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MoxHeader header;
  ParseHeader({data, size}, size, header);

  const std::string path = Directory() + "/F.MOX";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ResetWorkFile();
  const std::uint32_t k = U16(data, size, 0) % 64;
  if (LoadMoxFile("F.MOX", false, nullptr) == LoadFailure::kNone) {
    Walk(k);
  } else {
    WorkFile& w = Work();
    w.file = dos::Open("F.MOX", dos::kReadOnly);
    if (w.file < 0) return 0;
    w.open = true;
    w.format = &kMoxRecords;
    w.record_length = static_cast<std::uint16_t>(U16(data, size, 2) % 512);
    w.stride = w.record_length;
    w.data_start = U16(data, size, 4) % 2048;
    w.record_count = U16(data, size, 6);
    w.file_length = static_cast<std::uint32_t>(size);
    Walk(k);
  }
  ResetWorkFile();
  return 0;
}
