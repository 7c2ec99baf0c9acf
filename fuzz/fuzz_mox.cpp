// Fuzzes the .MOX header reader and the record window: any file content is
// parsed, loaded as the work file when it is accepted, and walked through
// every window move. A refused file is also walked with work-file fields
// taken from its first bytes and the descriptors as decoded, so the window
// code and the evaluators meet inconsistent lengths, offsets and formulas
// that loading never lets through. Every computed field of every record
// walked is evaluated (from the record buffer and through the work file),
// and every record is tested against a condition list made of the file's
// last bytes by both evaluators.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_drive.h"
#include "platform/dos.h"
#include "tables/conditions.h"
#include "tables/formula.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/mox_records.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace {

namespace dos = platform::dos;
using namespace tables;

constexpr int kMaxSteps = 300;

// Every computed field of every record, record by record as the
// recalculation takes them, then once more through the work file's form
// (which reads the previous record from the window or the file).
void EvaluateAll() {
  WorkFile& w = Work();
  RecordBuffer previous;
  int steps = 0;
  for (RecordNode* node = WindowFirst(); node != nullptr && steps < kMaxSteps; ++steps) {
    tables::RecalculateRecord(w.structure, node->buffer, node->record,
                              previous.empty() ? nullptr : &previous);
    tables::RecordMatches(w.structure, node->buffer);
    for (int f = 0; f < kMaxFields; ++f) {
      if (w.structure.fields[f].type != FieldType::kComputed) continue;
      w.current_field = f;
      w.current_record = node->record;
      tables::EvaluateFormula(node->buffer);
    }
    previous = node->buffer;
    node = WindowNext(node);
  }
  w.current_record = 1;
  steps = 0;
  for (RecordNode* node = tables::FindNextMatch(WindowFirst());
       node != nullptr && steps < kMaxSteps; ++steps)
    node = tables::FindNextMatch(WindowNext(node));
}

// A condition list from the last bytes of the input: four bytes a clause
// (field, operator, connective, value length) and the value bytes.
void FillConditions(const std::uint8_t* data, std::size_t size) {
  const std::size_t tail = std::min<std::size_t>(size, 120);
  const std::uint8_t* p = data + size - tail;
  const std::uint8_t* end = data + size;
  for (auto& clause : tables::ConditionList()) {
    clause = tables::Condition{};
    if (end - p < 4) break;
    clause.field = static_cast<std::int16_t>(p[0] % 17) - 1;
    clause.op = static_cast<std::int16_t>(p[1] % 7);
    clause.connective = static_cast<std::int16_t>(p[2] % 3 == 0 ? 27 : p[2] % 3);
    const std::size_t n = std::min<std::size_t>(p[3] % 8, static_cast<std::size_t>(end - p - 4));
    std::copy(p + 4, p + 4 + n, clause.value.begin());
    p += 4 + n;
  }
}

void Walk(std::uint32_t k) {
  EvaluateAll();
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

  fuzz::WriteInput("F.MOX", data, size);
  ResetWorkFile();
  const std::uint32_t k = U16(data, size, 0) % 64;
  FillConditions(data, size);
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
    w.structure = header.structure;
    Walk(k);
  }
  ResetWorkFile();
  return 0;
}
