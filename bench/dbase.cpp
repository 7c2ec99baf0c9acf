// A 1,000,000-record dBASE table (98 bytes a record, CP949 Hangul in two of
// its fields): loading it (the header and the scan that settles its
// encoding), walking it through the record window, converting it to .MOX,
// and, for scale, copying the file with large reads and writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_drive.h"
#include "platform/dos.h"
#include "platform/text_codec.h"
#include "tables/conversion.h"
#include "tables/dbase_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace {

namespace dos = platform::dos;
using namespace tables;

// Times loading, walking and converting one generated table, plus a raw copy of its file.
// Whichever benchmark runs first has MakeTable write BIG.DBF to a fresh drive C:; later calls find
// it made and reuse it. Load turns the file into the shared work file, and each benchmark that
// loads calls ResetWorkFile before the next load. Any failure aborts the run, so no figure comes
// from partial work. All four report items as records, which makes their rates directly
// comparable.
constexpr std::uint32_t kRecords = 1'000'000;
constexpr const char* kName = "BIG.DBF";

void Put(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  // Lowest byte first, as dBASE headers store numbers: 1,000,000 (0x0F4240) becomes 40 42 0F 00.
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Padded(std::string text, std::size_t width) {
  // Width counts bytes, so Hangul must already be in CP949 here. Text longer than the width is
  // cut.
  text.resize(width, ' ');
  return text;
}

// Writes the table once into a fresh directory mapped as drive C:.
void MakeTable() {
  static bool made = false;
  if (made) return;
  made = true;
  bench::MapFreshDriveC();
  struct Field {
    const char* name;
    char type;
    int width;
  };
  const Field fields[] = {{"NAME", 'C', 20}, {"CITY", 'C', 16},  {"NOTE", 'C', 30},
                          {"AGE", 'N', 3},   {"SCORE", 'N', 10}, {"BORN", 'D', 8},
                          {"OK", 'L', 1},    {"CODE", 'C', 9}};
  const std::size_t n = std::size(fields), header_length = 32 + 32 * n + 1;
  // Starts at 1 for the deletion mark before the fields: 1 + 20 + 16 + 30 + 3 + 10 + 8 + 1 + 9 =
  // 98.
  std::size_t stride = 1;
  for (const Field& f : fields) stride += static_cast<std::size_t>(f.width);
  // Zero filling matters: it ends each field name and leaves unset header bytes at 0. With eight
  // fields the length is 32 + 256 + 1 = 289.
  std::string head(header_length, '\0');
  head[0] = 3;
  Put(head, 4, kRecords, 4);
  Put(head, 8, header_length, 2);
  Put(head, 10, stride, 2);
  for (std::size_t i = 0; i < n; ++i) {
    head.replace(32 + 32 * i, std::string(fields[i].name).size(), fields[i].name);
    head[32 + 32 * i + 11] = fields[i].type;
    head[32 + 32 * i + 16] = static_cast<char>(fields[i].width);
  }
  head.back() = '\x0D';
  const char* names[] = {"홍길동", "김영희", "이순신", "박서준", "최지우"};
  const char* cities[] = {"서울", "부산", "대구", "Incheon", "광주"};
  std::vector<std::string> name_bytes, city_bytes;
  for (int i = 0; i < 5; ++i) {
    // The source literals are UTF-8, so each goes through Johab to reach CP949, two bytes a
    // syllable. Converting once here keeps that work out of the record loop.
    name_bytes.push_back(*platform::text_codec::FromJohab(
        platform::text_codec::TextEncoding::kCp949,
        platform::text_codec::ToJohab(platform::text_codec::TextEncoding::kUtf8, names[i])));
    city_bytes.push_back(*platform::text_codec::FromJohab(
        platform::text_codec::TextEncoding::kCp949,
        platform::text_codec::ToJohab(platform::text_codec::TextEncoding::kUtf8, cities[i])));
  }
  const int h = dos::Create(kName);
  if (h < 0 ||
      dos::Write(h, head.data(), static_cast<long>(head.size())) != static_cast<long>(head.size()))
    std::abort();
  std::string block;
  for (std::uint32_t r = 0; r < kRecords; ++r) {
    char numbers[64];
    // Fills AGE, SCORE, BORN and OK in one go, 3 + 10 + 8 + 1 = 22 characters, so the widths must
    // match the field list. Days stop at 28 to stay valid in every month. Record 13 gets age 13,
    // score 13, date 19130214 and T.
    std::snprintf(numbers, sizeof numbers, "%3u%10u19%02u%02u%02u%c", r % 100, r, r % 100,
                  r % 12 + 1, r % 28 + 1, r % 2 != 0 ? 'T' : 'F');
    block += r % 7 == 0 ? '*' : ' ';
    block += Padded(name_bytes[r % 5], 20) + Padded(city_bytes[r % 5], 16) +
             Padded("note " + std::to_string(r), 30) + numbers + Padded("C" + std::to_string(r), 9);
    // Flushes at 1 MiB, about every 10,700 records; the second test writes the shorter last block,
    // with the end-of-file byte after the final record.
    if (block.size() >= (1 << 20) || r + 1 == kRecords) {
      if (r + 1 == kRecords) block += '\x1A';
      if (dos::Write(h, block.data(), static_cast<long>(block.size())) !=
          static_cast<long>(block.size()))
        std::abort();
      block.clear();
    }
  }
  dos::Close(h);
}

void Load() {
  if (LoadDbaseFile(kName).failure != DbaseLoadFailure::kNone) std::abort();
}

void LoadDbase(benchmark::State& state) {
  MakeTable();
  for (auto _ : state) {
    Load();
    // Inside the timed loop, so the figure includes releasing the table.
    ResetWorkFile();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

void WindowWalk(benchmark::State& state) {
  MakeTable();
  Load();
  for (auto _ : state) {
    std::uint32_t seen = 0;
    for (RecordNode* node = WindowFirst(); node != nullptr; node = WindowNext(node)) ++seen;
    // Records marked '*' (one in seven) must be counted too, or the walk would fall short of
    // kRecords.
    if (seen != kRecords) std::abort();
  }
  ResetWorkFile();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

void LoadAndConvert(benchmark::State& state) {
  MakeTable();
  for (auto _ : state) {
    Load();
    // Supplies the header texts by callback. The timing includes the load, so compare with
    // LoadDbase to see the conversion's share.
    const auto texts = [] { return std::optional<HeaderTexts>(HeaderTexts{"BENCH", ""}); };
    if (ConvertToMox("BIG.MOX", texts) != ConversionFailure::kNone) std::abort();
    ResetWorkFile();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// What a copy of the file with 4 MiB reads and writes costs (no sync).
void PlainCopy(benchmark::State& state) {
  MakeTable();
  std::vector<char> block(std::size_t{1} << 22);
  for (auto _ : state) {
    const int in = dos::Open(kName, dos::kReadOnly);
    const int out = dos::Create("COPY.DBF");
    for (long got; (got = dos::Read(in, block.data(), static_cast<long>(block.size()))) > 0;)
      if (dos::Write(out, block.data(), got) != got) std::abort();
    dos::Close(in);
    dos::Close(out);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// Fixed counts stop the library from choosing its own number of these long iterations.
BENCHMARK(LoadDbase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WindowWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadAndConvert)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
