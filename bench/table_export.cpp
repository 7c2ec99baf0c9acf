// Exporting a table of 100,000 records with five fields (two Hangul
// character fields, an ASCII one, a number and a date) to one document,
// ruled, with row numbers: the whole export as the command runs it, from
// the first record read to the document renamed into place.
#include "commands/output/table_export.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_drive.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/table_options.h"
#include "tables/workfile.h"

namespace {

namespace dos = platform::dos;
using namespace tables;

constexpr std::uint32_t kRecords = 100'000;
constexpr const char* kName = "PEOPLE.MOX";

Structure People() {
  Structure s;
  struct F {
    const char* name;
    FieldType type;
    int width;
  };
  const F fields[] = {{"이름"_jb, FieldType::kCharacter, 10},
                      {"주소"_jb, FieldType::kCharacter, 30},
                      {"CODE", FieldType::kCharacter, 8},
                      {"점수"_jb, FieldType::kNumeric, 6},
                      {"날짜"_jb, FieldType::kDate, 8}};
  s.count = 5;
  for (int i = 0; i < 5; ++i) {
    s.fields[i].type = fields[i].type;
    s.fields[i].width = static_cast<std::int16_t>(fields[i].width);
    SetFieldName(s.fields[i], fields[i].name);
  }
  AssignOffsets(s);
  return s;
}

// Writes the table once into a fresh directory mapped as drive C: and
// loads it as the work file.
void MakeTable() {
  static bool made = false;
  if (made) return;
  made = true;
  bench::MapFreshDriveC();
  const Structure s = People();
  const auto L = static_cast<std::uint16_t>(RecordLengthOf(s));
  const int h = dos::Create(kName);
  HeaderPlacement placement;
  if (h < 0 || !WriteHeader(h, s, L, 0, kRecords, "BENCH", "", placement)) std::abort();
  const std::string names[] = {"김철수"_jb, "이영희"_jb, "박지성"_jb};
  const std::string address = "서울시 종로구 세종로 100"_jb;
  std::vector<char> block;
  for (std::uint32_t r = 0; r < kRecords; ++r) {
    std::vector<char> record(L, '\0');
    auto put = [&](int field, const std::string& text) {
      std::copy(text.begin(), text.end(), record.begin() + s.fields[field].offset);
    };
    put(0, names[r % 3]);
    put(1, address);
    put(2, "K" + std::to_string(r));
    std::string score = std::to_string(r % 100000);
    put(3, std::string(6 - score.size(), ' ') + score);
    put(4, "93/05/17");
    block.insert(block.end(), record.begin(), record.end() - 1);
    block.push_back('\0');  // the next record's mark
  }
  if (dos::Write(h, block.data(), static_cast<long>(block.size())) !=
      static_cast<long>(block.size()))
    std::abort();
  dos::Close(h);
  if (LoadMoxFile(kName, false, nullptr) != LoadFailure::kNone) std::abort();
}

void ExportHundredThousandRecords(benchmark::State& state) {
  MakeTable();
  tables::TableOptions options;
  options.include.fill(1);
  options.include[0] = 0;
  options.numbering = true;
  tables::SetAutomaticWidths(options, Work().structure,
                             tables::AutomaticRange(options, Work().structure).maximum);
  for (auto _ : state) {
    if (commands::WriteTableDocuments(options) != 1) std::abort();
  }
  state.counters["records"] = kRecords;
  state.counters["document_bytes"] =
      static_cast<double>(std::filesystem::file_size(*dos::HostPath("PEOPLE.hwp")));
}
BENCHMARK(ExportHundredThousandRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
