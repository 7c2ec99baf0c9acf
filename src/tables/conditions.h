// Conditions on records: the one process-wide condition list, the field
// pick tables, and the two evaluators over them.
//
// A clause compares the stored text F of a field with the typed value V:
// d is the byte-wise comparison of F and V (unsigned) over the length of V,
// so V is a prefix (d = 0 for an empty V); a NUL that ends F compares as 0.
// FindNextMatch also knows the contains test: a V that starts with "$" gives
// d = 0 when the rest of V occurs in F, else 1. RecordMatches takes "$" as
// an ordinary character. No text is converted to a number or a date.
//
// Clauses combine from the right: c1 op1 (c2 op2 (... cn)). A clause joined
// by OR decides a match when it holds; one joined by AND (or the last)
// decides a mismatch when it fails. So P AND Q OR R is P AND (Q OR R).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/structure.h"
#include "tables/workfile.h"

namespace tables {

inline constexpr int kMaxConditions = 14;
inline constexpr std::size_t kConditionValueSize = 100;

enum RelOp : std::int16_t {
  kEqual = 0,           // " = "
  kLessOrEqual = 1,     // " <= "
  kLess = 2,            // " < "
  kGreaterOrEqual = 3,  // " >= "
  kGreater = 4,         // " > "
  kNotEqual = 5,        // " <> "
};

enum Connective : std::int16_t {
  kAnd = 1,
  kOr = 2,
  kConditionEnd = 27,  // the list ends with this clause
};

struct Condition {
  std::int16_t connective = kConditionEnd;  // Connective to the next clause
  // The field's index in the structure; -1 in clause 0: the empty condition.
  std::int16_t field = 0;
  std::int16_t op = kEqual;  // RelOp; any other value makes the clause fail
  // NUL-terminated Johab text; a value without a NUL ends at the buffer's end.
  std::array<char, kConditionValueSize> value{};
};

using ConditionTable = std::array<Condition, kMaxConditions>;

// The single condition list: clause 0 to the first clause whose connective
// is 27 (clause 13 ends it when none does). Rebuilt by each BuildConditions;
// a caller that fills it from text writes it directly.
ConditionTable& ConditionList();
// Makes the list the empty condition (clause 0: field -1, end), which every
// record meets in RecordMatches.
void SetEmptyCondition();

// One flag per field: 1 while the field is listed, 0 once it was picked to
// be left out. All 1 at start; afterwards what the listing's last field
// pick left.
using IncludeFlagsTable = std::array<std::int16_t, kMaxFields>;
IncludeFlagsTable& IncludeFlags();
// Every flag back to 1.
void ResetIncludeFlags();
// The tables back to their start: every clause a default one, and the
// include flags as above.
void ResetConditionTables();

// The comparison result d of one clause's value with a field text (only
// the value's text up to its NUL counts), with or without the "$" test.
int CompareClause(std::string_view field_text, std::string_view value, bool contains_test);
// Whether d stands to 0 as `op` says (false for an unknown op).
bool RelationHolds(std::int16_t op, int d);

// Whether the record (laid out by `structure`) meets the condition list:
// 1 when the list is empty (clause 0 has field -1) or the record meets it,
// else 0. No "$" test. A clause whose field is not in the structure fails.
int RecordMatches(const Structure& structure, std::span<const char> record);
// The list's verdict on a record, with or without the "$" test, whatever
// clause 0 holds (the two evaluators above and below are built on it).
bool ConditionListMatches(const Structure& structure, std::span<const char> record,
                          bool contains_test);

// From `start` (a node of the work file's record window, or null) forward
// through the window: the first record that meets the condition list (with
// the "$" test), or null at the end of the file. Adds 1 to
// Work().current_record for every record it passes over, so that when the
// caller set it to start's number it ends as the found record's number.
// It does not look for the empty condition.
RecordNode* FindNextMatch(RecordNode* start);

// For a date field of `structure` only (else nothing): a value with a blank
// among its first 8 characters is cut at the first blank ("93/  /  " becomes
// "93/", the untouched template becomes empty); a value of 8 characters all
// "/" or "0" becomes the blank date "  /  /  ".
void NormaliseDateValue(const Structure& structure, Condition& clause);

}  // namespace tables
