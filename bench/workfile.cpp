// Walking every record of a 1,000,000-record table (L = 100) through the
// record window, against reading the same file front to back in one pass.
#include "tables/workfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_drive.h"
#include "platform/dos.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"

namespace {

namespace dos = platform::dos;
using namespace tables;

constexpr std::uint32_t kRecords = 1'000'000;
// Each field takes four bytes beyond its width, so 10 fields of 6 + 4 give the 100 that MakeTable
// passes to WriteHeader and steps by.
constexpr int kFields = 10;  // width 6 each: L = 100
constexpr const char* kName = "BIG.MOX";

// Writes the table once into a fresh directory mapped as drive C:.
void MakeTable() {
  // Both benchmarks call this, and the flag lets only the first call write the table. A failed
  // write aborts, so no later call meets a partial table.
  static bool made = false;
  if (made) return;
  made = true;
  bench::MapFreshDriveC();
  Structure s;
  s.count = kFields;
  for (int i = 0; i < kFields; ++i) {
    s.fields[i].type = FieldType::kCharacter;
    s.fields[i].width = 6;
    const char name[] = {'F', static_cast<char>('0' + i), '\0'};
    SetFieldName(s.fields[i], name);
  }
  AssignOffsets(s);
  const int h = dos::Create(kName);
  HeaderPlacement placement;
  if (h < 0 || !WriteHeader(h, s, 100, 0, kRecords, "BENCH", "", placement)) std::abort();
  // One block holds 10,000 records and is written 100 times. It is not cleared between rounds:
  // slot 5 goes from 5 to 10005 to 20005, never to a shorter text, so no old digits remain.
  std::vector<char> block(100 * 10'000, '\0');
  for (std::uint32_t r = 0; r < kRecords; r += 10'000) {
    for (int i = 0; i < 10'000; ++i) {
      const std::string text = std::to_string(r + static_cast<std::uint32_t>(i));
      std::copy(text.begin(), text.end(), block.begin() + i * 100);
    }
    if (dos::Write(h, block.data(), static_cast<long>(block.size())) !=
        static_cast<long>(block.size()))
      std::abort();
  }
  dos::Close(h);
}

void WindowNextWalk(benchmark::State& state) {
  MakeTable();
  for (auto _ : state) {
    // Loading and ResetWorkFile sit inside the timed loop, so the measured time includes both as
    // well as the walk.
    if (LoadMoxFile(kName, false, nullptr) != LoadFailure::kNone) std::abort();
    std::uint32_t seen = 0;
    for (RecordNode* node = WindowFirst(); node != nullptr; node = WindowNext(node)) ++seen;
    if (seen != kRecords) std::abort();
    benchmark::DoNotOptimize(seen);
    ResetWorkFile();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

void PlainSequentialRead(benchmark::State& state) {
  MakeTable();
  std::vector<char> block(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const int h = dos::Open(kName, dos::kReadOnly);
    long total = 0;
    // The last read may be short and still counts; zero or a negative result ends the loop.
    for (long got; (got = dos::Read(h, block.data(), static_cast<long>(block.size()))) > 0;)
      total += got;
    dos::Close(h);
    benchmark::DoNotOptimize(total);
  }
  // Counting records rather than bytes makes the rate comparable with the window walk at either
  // read size.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

BENCHMARK(WindowNextWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
// One record per read, and 64 KiB per read.
BENCHMARK(PlainSequentialRead)->Arg(100)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
