// Computed fields: the formula as the field descriptor stores it, its
// evaluation for one record, and the recalculation of every record.
//
// A formula is three ten-entry lists of a FieldDef: operand codes, operator
// codes and constants (constant j belongs to operand j). Stored shapes:
//   plain        o0 p0 o1 ... pk-1 ok, then operator[k] = 27, operand[k+1] = 27
//                (1 <= k <= 8, every pi one of 0..3);
//   accumulating o0 & : operand[0] a field, operator[0] = 4, operator[1] = 27,
//                operand[1] = 27.
// Evaluation runs strictly left to right without precedence on signed 32-bit
// values: 가 + 나 * 다 is (가 + 나) x 다.
//
// A list read from a file may be anything; ReadFormula reads it the same safe
// way for the evaluator and the display: at most ten operands, an operand
// that cannot be used counts as 0, and nothing is read or written outside
// the record.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tables/structure.h"
#include "tables/workfile.h"

namespace tables {

// Operand codes besides the field slots 0..13.
inline constexpr std::int16_t kConstantOperand = 25;      // shown as its decimal text
inline constexpr std::int16_t kRecordNumberOperand = 26;  // shown as "레코드 수"
// The end mark of both lists, as the files store it.
inline constexpr std::int16_t kFormulaEnd = 27;

enum OperatorCode : std::int16_t {
  kAdd = 0,         // " + "
  kSubtract = 1,    // " - "
  kMultiply = 2,    // " * "
  kDivide = 3,      // " / ", truncated toward zero
  kAccumulate = 4,  // " & ", running total down the file
};

// Most operands a formula holds: nine, so that both lists keep their end
// marks within ten entries.
inline constexpr int kMaxFormulaOperands = kFormulaSlots - 1;

// One operand of a formula read from the lists, with the operator that
// joins it to the value before it (term 0 has none: -1).
struct FormulaTerm {
  std::int16_t operand = kFormulaEnd;  // stored code, unchecked
  std::int16_t constant = 0;           // the constant when operand is kConstantOperand
  std::int16_t joined_by = -1;         // OperatorCode 0..3, or -1 for term 0
};

struct Formula {
  std::array<FormulaTerm, kFormulaSlots> terms{};
  int count = 0;  // 1..10
  // The value of the terms is added to the field's value in the previous
  // record: the list ended with the accumulate operator.
  bool accumulating = false;
};

// Reads the lists of `field`: operand 0 always; then while operator j is
// one of 0..3 and fewer than ten operands are read, operand j + 1 joined by
// it. Operator 4 ends the list and makes it accumulating (after more than
// one operand: a running total of the value so far); any other operator
// (the end mark, an unknown code) ends it.
Formula ReadFormula(const FieldDef& field);

// Whether an operand code of the computed field in slot `field` names a
// field the evaluator reads: an earlier slot of the structure holding a
// numeric or computed field.
bool UsableFieldOperand(const Structure& structure, int field, std::int16_t operand);

// A field value read as a number: leading blanks skipped, an optional sign,
// then digits up to the first other character; empty text (or the `*`
// marker) is 0. `fits` is false when the digits leave the signed 32-bit
// range.
struct FieldNumber {
  std::int32_t value = 0;
  bool fits = true;
};
FieldNumber ReadFieldNumber(std::span<const char> bytes);

// Computes the formula of computed field `field` of `structure` for
// `record` (a buffer laid out by the structure), whose 1-based position in
// the file is `record_number` (record count + 1 for a record being
// appended). `previous` is the record before it, read only by an
// accumulating formula (null: none; in record 1 the total starts afresh).
// The result's decimal text goes right-aligned into the field's width
// bytes, NUL-padded to width + 4. A result that does not fit the width, a
// value outside the signed 32-bit range at any step, and a division by zero
// give the width filled with '*' (which reads as 0 where a later formula
// uses it). A field whose place does not lie inside `record` is left alone.
// Returns whether the field's first width bytes changed.
bool EvaluateFormula(const Structure& structure, int field, RecordBuffer& record,
                     std::uint32_t record_number, const RecordBuffer* previous);

// The work file's form, as the entry form and the browse call it: the
// current field (Work().current_field, a computed field) of `record`, the
// work file's current record number (Work().current_record) as its number.
// An accumulating formula reads record number - 1 from the record window
// when the window holds it, else from the file; the window the caller holds
// (its nodes and its deleted-record slots) is left exactly as it was, so
// `record` may be a window node's buffer. Returns whether the text changed;
// the record is not written to the file.
bool EvaluateFormula(RecordBuffer& record);

// Recomputes every computed field of `record`, in slot order, so that a
// field over an earlier computed field sees its new value. Returns whether
// any computed text changed. (`previous` as for EvaluateFormula: the
// previous record after its own recalculation.)
bool RecalculateRecord(const Structure& structure, RecordBuffer& record,
                       std::uint32_t record_number, const RecordBuffer* previous);

// Whether the structure holds a computed field.
bool HasComputedField(const Structure& structure);

enum class Recalculation {
  kDone,
  kNoComputedField,  // nothing was done
  kWriteFailed,      // a record could not be written: the walk stopped there
};
// Recomputes every computed field of every record of the work file (deleted
// ones included) from the first to the last and rewrites each record whose
// computed text changed. Leaves the record window on the last records walked
// and the current record number and field as it found them.
Recalculation RecalculateWorkFile();

}  // namespace tables
