// Recalculating every computed field of a 1,000,000-record table (three
// computed fields, one accumulating) and testing every record against a
// three-clause condition, each against one plain sequential read of the
// same file through the record window.
//
// Table: 가 and 나 numeric (6), 합 = 가 + 나 (8), 누계 = 가 & (10),
// 몫 = 합 * 2 / 나 (8; 나 is 0 in one record of seven, giving the marker).
// L = 58.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_drive.h"
#include "commands/editing/recalculate.h"
#include "platform/dos.h"
#include "tables/conditions.h"
#include "tables/formula.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace {

namespace dos = platform::dos;
using namespace tables;
using tables::kFormulaEnd;

constexpr std::uint32_t kRecords = 1'000'000;
constexpr const char* kStale = "STALE.MOX";  // computed fields blank
constexpr const char* kWork = "WORK.MOX";    // the copy a run works on

Structure TableStructure() {
  Structure s;
  s.count = 5;
  const FieldType types[] = {FieldType::kNumeric, FieldType::kNumeric, FieldType::kComputed,
                             FieldType::kComputed, FieldType::kComputed};
  const int widths[] = {6, 6, 8, 10, 8};
  const char* names[] = {"A", "B", "SUM", "TOTAL", "RATIO"};
  for (int i = 0; i < 5; ++i) {
    s.fields[i].type = types[i];
    s.fields[i].width = static_cast<std::int16_t>(widths[i]);
    SetFieldName(s.fields[i], names[i]);
  }
  s.fields[2].operands = {0, 1, kFormulaEnd};
  s.fields[2].operators = {tables::kAdd, kFormulaEnd};
  s.fields[3].operands = {0, kFormulaEnd};
  s.fields[3].operators = {tables::kAccumulate, kFormulaEnd};
  s.fields[4].operands = {2, tables::kConstantOperand, 1, kFormulaEnd};
  s.fields[4].operators = {tables::kMultiply, tables::kDivide, kFormulaEnd};
  s.fields[4].constants = {0, 2};
  AssignOffsets(s);
  return s;
}

std::string& Directory() {
  static std::string dir;
  return dir;
}

void MakeStaleTable() {
  if (!Directory().empty()) return;
  Directory() = bench::MapFreshDriveC();
  const Structure s = TableStructure();
  const auto L = static_cast<std::uint16_t>(RecordLengthOf(s));
  const int h = dos::Create(kStale);
  HeaderPlacement placement;
  if (h < 0 || !WriteHeader(h, s, L, 0, kRecords, "BENCH", "", placement)) std::abort();
  constexpr std::uint32_t kBlock = 10'000;
  std::vector<char> block(static_cast<std::size_t>(L) * kBlock);
  for (std::uint32_t r = 0; r < kRecords; r += kBlock) {
    std::fill(block.begin(), block.end(), '\0');
    for (std::uint32_t i = 0; i < kBlock; ++i) {
      char* slot = block.data() + static_cast<std::size_t>(i) * L;
      // Numbers right-aligned in the field width, as the program stores them.
      std::string a = std::to_string((r + i) % 1000);
      std::string b = std::to_string((r + i) % 7);
      a.insert(0, 6 - a.size(), ' ');
      b.insert(0, 6 - b.size(), ' ');
      std::copy(a.begin(), a.end(), slot + s.fields[0].offset);
      std::copy(b.begin(), b.end(), slot + s.fields[1].offset);
    }
    if (dos::Write(h, block.data(), static_cast<long>(block.size())) !=
        static_cast<long>(block.size()))
      std::abort();
  }
  dos::Close(h);
}

// A fresh copy of the stale table, loaded as the work file.
void LoadFreshCopy() {
  const std::filesystem::path dir = Directory();
  std::filesystem::copy_file(dir / kStale, dir / kWork,
                             std::filesystem::copy_options::overwrite_existing);
  if (LoadMoxFile(kWork, false, nullptr) != LoadFailure::kNone) std::abort();
}

void SetThreeClauses() {
  // 가 >= "   500" AND (나 = "     3" OR 나 < "     2"): values as the
  // builder leaves them, numbers right-aligned in the field width.
  auto& list = tables::ConditionList();
  const struct {
    std::int16_t field, op, connective;
    const char* value;
  } clauses[] = {{0, tables::kGreaterOrEqual, tables::kAnd, "   500"},
                 {1, tables::kEqual, tables::kOr, "     3"},
                 {1, tables::kLess, tables::kConditionEnd, "     2"}};
  for (std::size_t i = 0; i < 3; ++i) {
    list[i] = tables::Condition{};
    list[i].field = clauses[i].field;
    list[i].op = clauses[i].op;
    list[i].connective = clauses[i].connective;
    std::copy(clauses[i].value, clauses[i].value + std::strlen(clauses[i].value),
              list[i].value.begin());
  }
}

// The plain sequential read: every record through the record window.
void PlainWindowRead(benchmark::State& state) {
  MakeStaleTable();
  for (auto _ : state) {
    state.PauseTiming();
    LoadFreshCopy();
    state.ResumeTiming();
    std::uint32_t seen = 0;
    for (RecordNode* node = WindowFirst(); node != nullptr; node = WindowNext(node)) ++seen;
    if (seen != kRecords) std::abort();
    ResetWorkFile();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// Every record's computed text changes: every record is rewritten.
void RecalculateAllRewritingEveryRecord(benchmark::State& state) {
  MakeStaleTable();
  for (auto _ : state) {
    state.PauseTiming();
    LoadFreshCopy();
    state.ResumeTiming();
    commands::RecalculateAll();
    ResetWorkFile();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// A second recalculation: nothing changes, nothing is written.
void RecalculateAllUpToDate(benchmark::State& state) {
  MakeStaleTable();
  for (auto _ : state) {
    state.PauseTiming();
    LoadFreshCopy();
    commands::RecalculateAll();
    ResetWorkFile();
    if (LoadMoxFile(kWork, false, nullptr) != LoadFailure::kNone) std::abort();
    state.ResumeTiming();
    commands::RecalculateAll();
    ResetWorkFile();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

void RecordMatchesThreeClauses(benchmark::State& state) {
  MakeStaleTable();
  SetThreeClauses();
  for (auto _ : state) {
    state.PauseTiming();
    LoadFreshCopy();
    state.ResumeTiming();
    std::uint32_t matched = 0;
    for (RecordNode* node = WindowFirst(); node != nullptr; node = WindowNext(node))
      matched += static_cast<std::uint32_t>(tables::RecordMatches(Work().structure, node->buffer));
    if (matched == 0 || matched == kRecords) std::abort();
    benchmark::DoNotOptimize(matched);
    ResetWorkFile();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

BENCHMARK(PlainWindowRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecalculateAllRewritingEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecalculateAllUpToDate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecordMatchesThreeClauses)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
