// The formula lists read safely, and their evaluation for one record.
#include "tables/formula.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace tables {
namespace {

// The limits are 64-bit so that a result can be computed in full first and compared with them
// afterwards.
constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();

bool Fits32(std::int64_t v) {
  return v >= kLowest && v <= kHighest;
}

// The span points into `record`, so it holds only while that buffer is neither resized nor
// destroyed.
std::span<const char> PlaceOf(const Structure& structure, const RecordBuffer& record, int field) {
  const FieldPlace place = FieldPlaceIn(structure, record.size(), field);
  return std::span<const char>(record).subspan(place.offset, place.size);
}

// The value of one term, or nullopt when it leaves the 32-bit range.
std::optional<std::int64_t> TermValue(const Structure& structure, int field,
                                      const RecordBuffer& record, std::uint32_t record_number,
                                      const FormulaTerm& term) {
  switch (term.operand) {
    case kConstantOperand:
      return term.constant;
    case kRecordNumberOperand:
      // The record number is unsigned, so one above 2147483647 has no signed 32-bit value.
      if (!Fits32(record_number)) return std::nullopt;
      return static_cast<std::int64_t>(record_number);
    default:
      // Gives 0, not nullopt: the formula goes on, and only a division by this term turns the
      // result into the marker.
      if (!UsableFieldOperand(structure, field, term.operand)) return 0;
      const FieldNumber n = ReadFieldNumber(PlaceOf(structure, record, term.operand));
      if (!n.fits) return std::nullopt;
      return n.value;
  }
}

// acc op v, or nullopt for a division by zero or a result outside 32 bits.
std::optional<std::int64_t> Apply(std::int64_t acc, std::int16_t op, std::int64_t v) {
  std::int64_t r = 0;
  switch (op) {
    case kAdd:
      r = acc + v;
      break;
    case kSubtract:
      r = acc - v;
      break;
    case kMultiply:
      // Both factors fit 32 bits, so the product is at most 2^62 in size and cannot overflow here.
      r = acc * v;
      break;
    default:  // kDivide: ReadFormula joins terms by 0..3 only
      if (v == 0) return std::nullopt;
      // The lowest value divided by -1 gives 2147483648, which 64 bits hold and the range check
      // below then rejects.
      r = acc / v;
      break;
  }
  if (!Fits32(r)) return std::nullopt;
  return r;
}

// The formula's value for the record, or nullopt for the '*' marker.
std::optional<std::int64_t> FormulaValue(const Structure& structure, int field,
                                         const RecordBuffer& record, std::uint32_t record_number,
                                         const RecordBuffer* previous) {
  const Formula formula = ReadFormula(structure.fields[static_cast<std::size_t>(field)]);
  std::optional<std::int64_t> acc =
      TermValue(structure, field, record, record_number, formula.terms[0]);
  for (int i = 1; i < formula.count && acc; ++i) {
    const FormulaTerm& term = formula.terms[static_cast<std::size_t>(i)];
    const std::optional<std::int64_t> v = TermValue(structure, field, record, record_number, term);
    // Each result becomes the left side of the next operator, so 2 + 3 * 4 gives 20. A nullopt
    // ends the loop through its condition.
    acc = v ? Apply(*acc, term.joined_by, *v) : std::nullopt;
  }
  // The running total starts with this record's own value when there is no record before it.
  if (!acc || !formula.accumulating || record_number == 1 || previous == nullptr) return acc;
  // The field's value in the previous record; its marker reads as 0.
  const FieldNumber before = ReadFieldNumber(PlaceOf(structure, *previous, field));
  if (!before.fits) return std::nullopt;
  return Apply(before.value, kAdd, *acc);
}

}  // namespace

Formula ReadFormula(const FieldDef& field) {
  Formula formula;
  // Operand 0 is taken without any check; TermValue decides later whether its code can be used.
  formula.terms[0] = {field.operands[0], field.constants[0], -1};
  formula.count = 1;
  for (int j = 0; j < kFormulaSlots; ++j) {
    const std::int16_t op = field.operators[static_cast<std::size_t>(j)];
    if (op == kAccumulate) {
      formula.accumulating = true;
      break;
    }
    // The last test ends the list before operand j + 1 would be read past the arrays.
    if (op < kAdd || op > kDivide || j + 1 >= kFormulaSlots) break;
    const auto next = static_cast<std::size_t>(j + 1);
    formula.terms[next] = {field.operands[next], field.constants[next], op};
    formula.count = j + 2;
  }
  return formula;
}

bool UsableFieldOperand(const Structure& structure, int field, std::int16_t operand) {
  // Requiring an earlier slot rules out a field that refers to itself or to a later one, so slot
  // order is enough for recalculation.
  return operand >= 0 && operand < field && operand < structure.count && operand < kMaxFields &&
         IsNumberType(structure.fields[static_cast<std::size_t>(operand)].type);
}

FieldNumber ReadFieldNumber(std::span<const char> bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  const char* nul = std::find(p, end, '\0');
  end = nul;
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // One more than the highest value is let through for -2147483648; without the sign, the check
    // after the loop rejects it. Stopping here also keeps a long run of digits from overflowing 64
    // bits.
    if (value > kHighest + 1) return {0, false};
  }
  if (negative) value = -value;
  if (!Fits32(value)) return {0, false};
  return {static_cast<std::int32_t>(value), true};
}

bool EvaluateFormula(const Structure& structure, int field, RecordBuffer& record,
                     std::uint32_t record_number, const RecordBuffer* previous) {
  const FieldPlace place = FieldPlaceIn(structure, record.size(), field);
  // Besides skipping an unusable place, this keeps the unsigned subtraction below from wrapping
  // around.
  if (place.size <= kFieldPad) return false;
  const std::size_t width = place.size - kFieldPad;
  const std::span<char> bytes = std::span<char>(record).subspan(place.offset, place.size);

  // The text is formed apart, then put in place right-aligned.
  std::array<char, 16> digits{};
  // Stays at this value when no number comes back, so a failed formula and a too wide number share
  // the marker path.
  std::size_t length = width + 1;  // too long: the marker
  if (const auto value = FormulaValue(structure, field, record, record_number, previous)) {
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), *value);
    if (error == std::errc{}) length = static_cast<std::size_t>(end - digits.data());
  }
  const bool marker = length > width;
  // For 42 in width 5, blanks is 3 and position 3 takes digits[0].
  const std::size_t blanks = marker ? 0 : width - length;
  const auto text_at = [&](std::size_t i) {
    return marker ? '*' : i < blanks ? ' ' : digits[i - blanks];
  };
  bool changed = false;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = text_at(i);
    // The old byte must be compared before it is overwritten on the next line.
    changed |= bytes[i] != c;
    bytes[i] = c;
  }
  // The padding is rewritten every time but does not count as a change.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(width), bytes.end(), '\0');
  return changed;
}

bool RecalculateRecord(const Structure& structure, RecordBuffer& record,
                       std::uint32_t record_number, const RecordBuffer* previous) {
  bool changed = false;
  const int n = std::clamp<int>(structure.count, 0, kMaxFields);
  // The |= does not short-circuit, so the later computed fields are still evaluated after one has
  // changed.
  for (int i = 0; i < n; ++i)
    if (structure.fields[static_cast<std::size_t>(i)].type == FieldType::kComputed)
      changed |= EvaluateFormula(structure, i, record, record_number, previous);
  return changed;
}

bool HasComputedField(const Structure& structure) {
  // The count is clamped as in RecalculateRecord, so both look at the same slots.
  const int n = std::clamp<int>(structure.count, 0, kMaxFields);
  return std::any_of(structure.fields.begin(), structure.fields.begin() + n,
                     [](const FieldDef& f) { return f.type == FieldType::kComputed; });
}

}  // namespace tables
