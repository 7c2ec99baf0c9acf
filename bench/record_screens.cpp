// Keys in the browse grid and the entry form on a table of 1,000,000
// records: from the first record to the last and back (Ctrl-PgDn,
// Ctrl-PgUp), paging through 10,000 records, and a find whose only match is
// the last record. Each iteration runs the screen on the headless machine
// from its start on the whole key script until the script runs out; the
// "start" benchmarks run it without keys, so a key's processor time is
// (time with keys - start) / keys. Processor time is the default measure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_drive.h"
#include "commands/editing/browse.h"
#include "commands/editing/entry_form.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/screen_start.h"
#include "platform/dos.h"
#include "platform/headless/headless_frontend.h"
#include "platform/headless/key_script.h"
#include "platform/johab.h"
#include "platform/machine.h"
#include "shell/main_screen.h"
#include "shell/reset.h"
#include "tables/formula.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/workfile.h"

namespace {

namespace dos = platform::dos;
using namespace tables;

constexpr std::uint32_t kRecords = 1'000'000;
constexpr const char* kName = "MILLION.MOX";

// 이름 (Hangul, 10), 나이 (4), 점수 (6), 합계 = 나이 + 점수 (7), 날짜.
Structure People() {
  Structure s;
  struct F {
    const char* name;
    FieldType type;
    int width;
  };
  const F fields[] = {{"이름"_jb, FieldType::kCharacter, 10},
                      {"나이"_jb, FieldType::kNumeric, 4},
                      {"점수"_jb, FieldType::kNumeric, 6},
                      {"합계"_jb, FieldType::kComputed, 7},
                      {"날짜"_jb, FieldType::kDate, 8}};
  s.count = 5;
  for (int i = 0; i < 5; ++i) {
    s.fields[i].type = fields[i].type;
    s.fields[i].width = static_cast<std::int16_t>(fields[i].width);
    s.fields[i].operands.fill(tables::kFormulaEnd);
    s.fields[i].operators.fill(tables::kFormulaEnd);
    SetFieldName(s.fields[i], fields[i].name);
  }
  s.fields[3].operands = {1, 2, tables::kFormulaEnd};
  s.fields[3].operators = {tables::kAdd, tables::kFormulaEnd};
  AssignOffsets(s);
  return s;
}

std::string RightAligned(std::uint32_t value, std::size_t width) {
  const std::string text = std::to_string(value);
  return std::string(width - text.size(), ' ') + text;
}

// The machine and the screen as the program has them, with the table
// written once into a fresh directory mapped as drive C: and loaded.
void Start() {
  static bool made = false;
  platform::ResetAll();
  platform::SetFrontend(std::make_unique<platform::headless::HeadlessFrontend>());
  shell::ResetAll();
  hangul::StartGraphicsScreen(0);
  hangul::ResetTextAndInput();
  hangul::SetIndicatorHook([](hangul::Indicator which) {
    if (which == hangul::Indicator::kStatusLine) shell::RedrawStatusLine();
  });
  hangul::SetCurrentFieldTypeHook([] { return static_cast<int>(CurrentFieldType()); });
  static std::string dir;
  if (!made) {
    made = true;
    dir = bench::MapFreshDriveC();
    const Structure s = People();
    const auto L = static_cast<std::uint16_t>(RecordLengthOf(s));
    const int h = dos::Create(kName);
    HeaderPlacement placement;
    if (h < 0 || !WriteHeader(h, s, L, 0, kRecords, "BENCH", "", placement)) std::abort();
    const std::string names[] = {"김철수"_jb, "이영희"_jb, "박지성"_jb};
    std::vector<char> block;
    for (std::uint32_t r = 0; r < kRecords; ++r) {
      std::vector<char> record(L, '\0');
      auto put = [&](int field, const std::string& text) {
        std::copy(text.begin(), text.end(), record.begin() + s.fields[field].offset);
      };
      const std::uint32_t age = r % 100, score = r % 100000;
      // The last record's name is the only "끝사람".
      put(0, r + 1 == kRecords ? "끝사람"_jb : names[r % 3]);
      put(1, RightAligned(age, 4));
      put(2, RightAligned(score, 6));
      put(3, RightAligned(age + score, 7));
      put(4, "93/05/17");
      block.insert(block.end(), record.begin(), record.end());
      if (block.size() > (1u << 22)) {
        if (dos::Write(h, block.data(), static_cast<long>(block.size())) !=
            static_cast<long>(block.size()))
          std::abort();
        block.clear();
      }
    }
    if (dos::Write(h, block.data(), static_cast<long>(block.size())) !=
        static_cast<long>(block.size()))
      std::abort();
    dos::Close(h);
  }
  dos::MapDrive(dos::kDriveC, dir);
  dos::SelectDrive(dos::kDriveC);
  if (LoadMoxFile(kName, false, nullptr) != LoadFailure::kNone) std::abort();
}

std::string Repeat(const std::string& keys, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += keys + " ";
  return script;
}

// Runs `screen` on the script until the script runs out.
void Play(int (*screen)(), const std::string& script) {
  std::string error;
  const auto steps = platform::headless::ParseKeyScript(script, error);
  if (!steps) std::abort();
  auto& frontend = static_cast<platform::headless::HeadlessFrontend&>(platform::CurrentFrontend());
  frontend.Append(*steps);
  try {
    screen();
  } catch (const platform::ProgramStop&) {
  }
}

void Run(benchmark::State& state, int (*screen)(), const std::string& script, int keys) {
  Start();
  for (auto _ : state) Play(screen, script);
  state.counters["keys"] = keys;
  state.counters["records"] = kRecords;
  tables::ResetWorkFile();
}

// 1000 trips from record 1 to the last record and back: 2000 keys.
void GridFirstToLastAndBack(benchmark::State& state) {
  Run(state, commands::RunBrowse, Repeat("<Ctrl-PgDn> <Ctrl-PgUp>", 1000), 2000);
}
// 834 pages of twelve: records 1 to 10,009.
void GridPagesThroughTenThousand(benchmark::State& state) {
  Run(state, commands::RunBrowse, Repeat("<PgDn>", 834), 834);
}
void GridStart(benchmark::State& state) {
  Run(state, commands::RunBrowse, "", 0);
}
// The form opens on the new record: Ctrl-PgUp to record 1, then trips.
void FormFirstToLastAndBack(benchmark::State& state) {
  Run(state, commands::RunEntryForm, "<Ctrl-PgUp> " + Repeat("<Ctrl-PgDn> <Ctrl-PgUp>", 1000),
      2001);
}
void FormPagesThroughTenThousand(benchmark::State& state) {
  Run(state, commands::RunEntryForm, "<Ctrl-PgUp> " + Repeat("<PgDn>", 9999), 10000);
}
void FormStart(benchmark::State& state) {
  Run(state, commands::RunEntryForm, "", 0);
}
// 이름 = 끝사람: the scan passes 999,999 records and offers the last one.
void GridFindTheLastRecord(benchmark::State& state) {
  Run(state, commands::RunBrowse,
      "<Alt-F> <Enter> <Enter> <Shift-Space> Rmxtkfka <Enter> <Enter> <Enter>", 1);
}
void GridFindStart(benchmark::State& state) {
  Run(state, commands::RunBrowse, "<Alt-F> <Enter> <Enter> <Shift-Space> Rmxtkfka <Enter>", 0);
}

BENCHMARK(GridStart)->Unit(benchmark::kMillisecond);
BENCHMARK(GridFirstToLastAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(GridPagesThroughTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(FormStart)->Unit(benchmark::kMillisecond);
BENCHMARK(FormFirstToLastAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(FormPagesThroughTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(GridFindStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GridFindTheLastRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
