// Pack and the record rewrite of a 1,000,000-record table (L = 104, every
// tenth record deleted) against cp of the same file. bench/rebuild-vs-cp.sh
// runs them side by side and prints the ratios.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_drive.h"
#include "commands/editing/rewrite_progress.h"
#include "commands/editing/structure_editor_state.h"
#include "hangul/input/screen_start.h"
#include "platform/dos.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/pack.h"
#include "tables/record_rewrite_work.h"
#include "tables/workfile.h"

extern char** environ;

namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;
using tables::FieldType;

constexpr std::uint32_t kRecords = 1'000'000;
fs::path directory;

fs::path Original() {
  return directory / "ORIGINAL.MOX";
}

// Writes the table once into a fresh directory mapped as drive C:.
void MakeTable() {
  if (!directory.empty()) return;
  directory = bench::MapFreshDriveC("modaon-rebuild");
  tables::Structure s;
  const struct {
    const char* name;
    FieldType type;
    int width;
  } fields[] = {{"NAME", FieldType::kCharacter, 40},
                {"AMOUNT", FieldType::kNumeric, 8},
                {"NOTE", FieldType::kCharacter, 32},
                {"DAY", FieldType::kDate, 8}};
  for (const auto& f : fields) {
    auto& d = s.fields[static_cast<std::size_t>(s.count++)];
    tables::SetFieldName(d, f.name);
    d.type = f.type;
    d.width = static_cast<std::int16_t>(f.width);
    d.operands.fill(27);
    d.operators.fill(27);
  }
  tables::AssignOffsets(s);
  const auto L = static_cast<std::uint16_t>(tables::RecordLengthOf(s));
  const int h = dos::Create("ORIGINAL.MOX");
  tables::HeaderPlacement placement;
  if (h < 0 || !tables::WriteHeader(h, s, L, 0, kRecords, "BENCH", "", placement)) std::abort();
  constexpr std::uint32_t kBlock = 10'000;
  std::vector<char> block(static_cast<std::size_t>(L) * kBlock);
  for (std::uint32_t r = 0; r < kRecords; r += kBlock) {
    std::fill(block.begin(), block.end(), '\0');
    for (std::uint32_t i = 0; i < kBlock; ++i) {
      char* record = block.data() + i * L;
      const std::string name = "record " + std::to_string(r + i);
      const std::string amount = std::to_string((r + i) * 37 % 100000);
      std::copy(name.begin(), name.end(), record);
      std::fill_n(record + s.fields[1].offset, 8 - amount.size(), ' ');
      std::copy(amount.begin(), amount.end(), record + s.fields[1].offset + 8 - amount.size());
      std::copy_n("93/12/24", 8, record + s.fields[3].offset);
      // The last byte of a record is the next record's mark.
      if ((r + i + 2) % 10 == 0) record[L - 1] = '*';
    }
    if (dos::Write(h, block.data(), static_cast<long>(block.size())) !=
        static_cast<long>(block.size()))
      std::abort();
  }
  dos::Close(h);
}

// A fresh copy of the table loaded as the work file (not timed).
void LoadCopy(benchmark::State& state) {
  state.PauseTiming();
  tables::ResetWorkFile();
  fs::remove(directory / "BIG.BAK");
  fs::copy_file(Original(), directory / "BIG.MOX", fs::copy_options::overwrite_existing);
  if (tables::LoadMoxFile("BIG.MOX", false, nullptr) != tables::LoadFailure::kNone) std::abort();
  // Nothing of the preparation left for the timed run's sync to write.
  ::sync();
  state.ResumeTiming();
}

void BM_Pack(benchmark::State& state) {
  MakeTable();
  for (auto _ : state) {
    LoadCopy(state);
    const tables::RebuildResult result = tables::PackWorkFile();
    if (result.failure != tables::RebuildFailure::kNone || result.kept != kRecords / 10 * 9)
      std::abort();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// AMOUNT widened to 10, NOTE narrowed to 20, DAY deleted, a date field
// added at the end. With range(0) set, the progress count is drawn as the
// command's box shows it.
void BM_Rewrite(benchmark::State& state) {
  MakeTable();
  const bool draw = state.range(0) != 0;
  if (draw) {
    hangul::StartGraphicsScreen(15);
    hangul::ResetTextAndInput();
  }
  for (auto _ : state) {
    LoadCopy(state);
    tables::Structure& s = tables::Work().structure;
    commands::StructureEditor e = commands::StartStructureChange(s);
    e.Slot(1).width = 10;
    e.Slot(2).width = 20;
    e.cursor = 3;
    commands::DeleteField(e);
    tables::FieldDef& f = e.Cursor();
    f = tables::FieldDef{};
    tables::SetFieldName(f, "NEW");
    f.type = FieldType::kDate;
    f.width = 8;
    if (!commands::FinishStructure(e)) std::abort();
    std::function<void(std::uint32_t)> progress;
    if (draw) progress = commands::RewriteProgress(kRecords);
    const auto result = tables::RewriteWorkFile(e.plan, {"BENCH", ""}, progress);
    if (result.failure != tables::RebuildFailure::kNone) std::abort();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

void Run(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// cp of the same file, as the shell runs it; with range(0) set, followed
// by `sync FILE`, so that the copy is on the disk as the rebuilt file is.
void BM_Cp(benchmark::State& state) {
  MakeTable();
  const std::string from = Original().string(), to = (directory / "COPY.MOX").string();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(to);
    ::sync();
    state.ResumeTiming();
    Run({"cp", from, to});
    if (state.range(0) != 0) Run({"sync", to});
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Rewrite)
    ->ArgName("progress")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(BM_Cp)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
