// The condition list and pick tables, and the evaluation of conditions on
// records.
#include "tables/conditions.h"

#include <algorithm>
#include <cstring>

#include "tables/record_window.h"

namespace tables {
namespace {

// Clauses start with field 0 and connective 27, so before any setup the list is one clause
// comparing field 0 with an empty value, not the empty condition.
ConditionTable condition_list;
IncludeFlagsTable include_flags = [] {
  IncludeFlagsTable t{};
  t.fill(1);
  return t;
}();

// The view points into the clause's own buffer: it must not outlive the clause, and writes to the
// value show through it.
std::string_view ValueText(const Condition& clause) {
  const auto end = std::find(clause.value.begin(), clause.value.end(), '\0');
  return {clause.value.data(), static_cast<std::size_t>(end - clause.value.begin())};
}

// The field's text in the record up to its NUL; false when the field has no
// place in the record.
bool FieldTextIn(const Structure& structure, std::span<const char> record, int field,
                 std::string_view& text) {
  if (field < 0) return false;
  const FieldPlace place = FieldPlaceIn(structure, record.size(), field);
  if (place.size == 0) return false;
  const std::span<const char> bytes = record.subspan(place.offset, place.size);
  const auto end = std::find(bytes.begin(), bytes.end(), '\0');
  text = {bytes.data(), static_cast<std::size_t>(end - bytes.begin())};
  return true;
}

// A field without a place in the record fails the clause before the operator is looked at, so even
// kNotEqual is false then.
bool ClauseHolds(const Structure& structure, std::span<const char> record, const Condition& clause,
                 bool contains_test) {
  std::string_view text;
  if (!FieldTextIn(structure, record, clause.field, text)) return false;
  return RelationHolds(clause.op, CompareClause(text, ValueText(clause), contains_test));
}

}  // namespace

ConditionTable& ConditionList() {
  return condition_list;
}

// Clauses 1 to 13 may keep old contents: the default connective 27 in clause 0 ends the list
// before they are read.
void SetEmptyCondition() {
  condition_list[0] = Condition{};
  condition_list[0].field = -1;
}

IncludeFlagsTable& IncludeFlags() {
  return include_flags;
}

void ResetIncludeFlags() {
  include_flags.fill(1);
}

void ResetConditionTables() {
  condition_list.fill(Condition{});
  ResetIncludeFlags();
}

// The first differing byte decides: F "ABC" with V "AB" gives 0, F "A" with V "AB" gives 0 - 66 =
// -66.
int CompareClause(std::string_view field_text, std::string_view value, bool contains_test) {
  value = value.substr(0, std::min(value.find('\0'), value.size()));
  // The contains test yields only 0 or 1, so kNotEqual means "does not contain" and kLess never
  // holds. A lone "$" leaves an empty rest, which is found in every text.
  if (contains_test && !value.empty() && value[0] == '$')
    return field_text.find(value.substr(1)) != std::string_view::npos ? 0 : 1;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const int f = i < field_text.size() ? static_cast<unsigned char>(field_text[i]) : 0;
    const int v = static_cast<unsigned char>(value[i]);
    if (f != v) return f - v;
  }
  return 0;
}

bool RelationHolds(std::int16_t op, int d) {
  switch (op) {
    case kEqual:
      return d == 0;
    case kLessOrEqual:
      return d <= 0;
    case kLess:
      return d < 0;
    case kGreaterOrEqual:
      return d >= 0;
    case kGreater:
      return d > 0;
    case kNotEqual:
      return d != 0;
    default:
      return false;
  }
}

// The list read from the right: an OR clause that holds decides a match, an
// AND clause that fails decides a mismatch, the last clause decides alone.
bool ConditionListMatches(const Structure& structure, std::span<const char> record,
                          bool contains_test) {
  // Walking left to right with early returns gives the right-grouped result. For P AND Q OR R with
  // P true, Q false and R true, the first two clauses pass the decision on and R returns true;
  // with P false the walk ends at once, whatever R is.
  for (int i = 0; i < kMaxConditions; ++i) {
    const Condition& clause = condition_list[static_cast<std::size_t>(i)];
    const bool holds = ClauseHolds(structure, record, clause, contains_test);
    // Any connective other than 1 and 2 ends the list, not only 27.
    const bool last =
        i == kMaxConditions - 1 || (clause.connective != kAnd && clause.connective != kOr);
    if (last) return holds;
    if (clause.connective == kOr) {
      if (holds) return true;
    } else if (!holds) {
      return false;
    }
  }
  return false;
}

int RecordMatches(const Structure& structure, std::span<const char> record) {
  // This test must come first: in the evaluator a clause with field -1 fails, so the empty
  // condition would match no record.
  if (condition_list[0].field == -1) return 1;
  return ConditionListMatches(structure, record, false) ? 1 : 0;
}

void NormaliseDateValue(const Structure& structure, Condition& clause) {
  const int field = clause.field;
  if (field < 0 || field >= std::min<int>(structure.count, kMaxFields) ||
      structure.fields[static_cast<std::size_t>(field)].type != FieldType::kDate)
    return;
  const std::string_view value = ValueText(clause);
  const std::string_view head = value.substr(0, 8);
  if (const std::size_t blank = head.find(' '); blank != std::string_view::npos) {
    clause.value[blank] = '\0';
    return;
  }
  // Positions 2 and 5 are left alone, so "00/00/00" turns into "  /  /  " with its own slashes.
  if (head.size() == 8 && head.find_first_not_of("/0") == std::string_view::npos)
    for (const std::size_t i : {0, 1, 3, 4, 6, 7}) clause.value[i] = ' ';
}

RecordNode* FindNextMatch(RecordNode* start) {
  WorkFile& w = Work();
  // A null start returns null and leaves current_record as it was. Under the empty condition
  // clause 0 fails on each record, so the walk runs to the end without a match.
  for (RecordNode* node = start; node != nullptr; node = WindowFollowing(node)) {
    if (ConditionListMatches(w.structure, node->buffer, true)) return node;
    ++w.current_record;
  }
  return nullptr;
}

}  // namespace tables
