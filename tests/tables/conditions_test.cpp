// Conditions: clause comparison, the right-to-left combination, the two
// evaluators (with and without the "$" test) and the date normalisation.
#include "tables/conditions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/johab.h"
#include "tables/merge_split.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/table_builder.h"

namespace tables {
namespace {

using tables::FieldType;
using tables::Structure;

// These index both the fields of Table() and the texts in a row of Records(), so the two must keep
// the same order.
constexpr int kName = 0, kScore = 1, kDate = 2;

// 이름 (character, 10), 점수 (numeric, 4), 날짜 (date, 8).
Structure Table() {
  Structure s;
  s.count = 3;
  s.fields[0].type = FieldType::kCharacter;
  s.fields[0].width = 10;
  s.fields[1].type = FieldType::kNumeric;
  s.fields[1].width = 4;
  s.fields[2].type = FieldType::kDate;
  s.fields[2].width = 8;
  tables::SetFieldName(s.fields[0], "이름"_jb);
  tables::SetFieldName(s.fields[1], "점수"_jb);
  tables::SetFieldName(s.fields[2], "날짜"_jb);
  tables::AssignOffsets(s);
  return s;
}

// Scores are compared as text, so their leading blanks matter: "-3" is left-aligned and sorts
// above the others because '-' (0x2D) comes after the blank (0x20).
const std::vector<std::vector<std::string>>& Records() {
  static const std::vector<std::vector<std::string>> records = {
      {"김철수"_jb, "  45", "93/05/01"},
      {"이영희"_jb, "   7", "  /  /  "},
      {"$표시"_jb, "  42", "94/01/02"},
      {"김영수"_jb, "-3", "93/11/30"},
  };
  return records;
}

// Lays the texts out at their fields' offsets in a zero-filled buffer, so the bytes a short text
// such as "-3" leaves over stay zero. A text must fit its field; nothing here checks it.
tables::RecordBuffer Buffer(const Structure& s, const std::vector<std::string>& fields) {
  tables::RecordBuffer r(tables::RecordLengthOf(s), '\0');
  for (std::size_t i = 0; i < fields.size(); ++i)
    std::copy(fields[i].begin(), fields[i].end(), r.begin() + s.fields[i].offset);
  return r;
}

struct Clause {
  int field;
  RelOp op;
  std::string value;
  Connective connective;
};

// Overwrites the first entries of the shared ConditionList() and leaves the later ones as they
// were. The last clause must therefore carry End, unless all kMaxConditions entries are given.
void SetList(const std::vector<Clause>& clauses) {
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    Condition& c = ConditionList()[i];
    // Cleared first because the memcpy below copies no terminator: the tail of a longer earlier
    // value would otherwise follow the new one.
    c = Condition{};
    c.field = static_cast<std::int16_t>(clauses[i].field);
    c.op = clauses[i].op;
    c.connective = clauses[i].connective;
    std::memcpy(c.value.data(), clauses[i].value.data(), clauses[i].value.size());
  }
}

// Which of the records meet the list, as "1" and "0" in record order.
std::string MatchedBy(const Structure& s) {
  std::string out;
  for (const auto& fields : Records()) out += RecordMatches(s, Buffer(s, fields)) ? '1' : '0';
  return out;
}

struct ListCase {
  const char* name;
  std::vector<Clause> clauses;
  const char* record_matches;  // RecordMatches, record by record
};

class ConditionCases : public ::testing::TestWithParam<ListCase> {};

TEST_P(ConditionCases, SelectTheRecords) {
  SetList(GetParam().clauses);
  EXPECT_EQ(MatchedBy(Table()), GetParam().record_matches);
}

constexpr Connective End = kConditionEnd;

// Read from the left, the two mixed lists would select other records: (P AND Q) OR R gives 1010
// instead of 1000, and (P OR Q) AND R gives 0010 instead of 0110. An empty value compares no
// bytes, so every record counts as equal to it.
INSTANTIATE_TEST_SUITE_P(
    Examples, ConditionCases,
    ::testing::Values(
        ListCase{"empty_value_equal_matches_all", {{kName, kEqual, "", End}}, "1111"},
        ListCase{"empty_value_not_equal_matches_none", {{kName, kNotEqual, "", End}}, "0000"},
        ListCase{"one_syllable_is_a_prefix", {{kName, kEqual, "김"_jb, End}}, "1001"},
        ListCase{"johab_codes_order_syllables", {{kName, kGreater, "김"_jb, End}}, "0100"},
        ListCase{"right_aligned_number_below", {{kScore, kLess, "  45", End}}, "0110"},
        ListCase{"negative_numbers_compare_as_text", {{kScore, kGreater, "  42", End}}, "1001"},
        ListCase{"date_prefix", {{kDate, kEqual, "93/", End}}, "1001"},
        ListCase{"blank_date", {{kDate, kEqual, "  /  /  ", End}}, "0100"},
        ListCase{"dollar_is_ordinary_here", {{kName, kEqual, "$", End}}, "0010"},
        ListCase{"unknown_operator_fails", {{kName, static_cast<RelOp>(9), "", End}}, "0000"},
        ListCase{"field_outside_structure_fails", {{7, kEqual, "", End}}, "0000"},
        // P AND Q OR R is P AND (Q OR R): record 3 has R but not P.
        ListCase{"and_then_or_reads_from_the_right",
                 {{kName, kEqual, "김"_jb, kAnd},
                  {kScore, kEqual, "  45", kOr},
                  {kDate, kEqual, "94/", End}},
                 "1000"},
        ListCase{"or_then_and_reads_from_the_right",
                 {{kName, kEqual, "이"_jb, kOr},
                  {kScore, kEqual, "  42", kAnd},
                  {kDate, kEqual, "94/", End}},
                 "0110"}),
    [](const auto& info) { return std::string(info.param.name); });

// No record meets the clause set first, so 1111 shows that SetEmptyCondition took its place.
TEST(RecordMatches, EmptyConditionMatchesEveryRecord) {
  SetList({{kName, kEqual, "nobody", End}});
  SetEmptyCondition();
  EXPECT_EQ(MatchedBy(Table()), "1111");
}

// Fourteen clauses joined by AND: the connective of the fourteenth is read
// as the end of the list, whatever it holds.
TEST(RecordMatches, FourteenthClauseEndsTheList) {
  // The thirteen 김 clauses let records 1 and 4 through and the last, on the score, leaves only
  // record 1; the result thus shows that the fourteenth clause is still evaluated.
  std::vector<Clause> clauses(kMaxConditions, Clause{kName, kEqual, "김"_jb, kAnd});
  clauses.back() = {kScore, kEqual, "  45", kOr};
  SetList(clauses);
  EXPECT_EQ(MatchedBy(Table()), "1000");
}

// Loads the four records as the global work file, because FindNextMatch walks the record window
// and not a buffer. TearDown resets the work file while the temporary directory still exists,
// since cwd_ is destroyed after it.
class FindNextMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::ResetMachine();
    tables::ResetWorkFile();
    cwd_.WriteFile("T.MOX", tables::test_support::TableOf(Table(), Records()));
    ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  }
  void TearDown() override { tables::ResetWorkFile(); }

  // The record numbers FindNextMatch returns from the first record on, each
  // checked against the counted current record number.
  std::string Walk() {
    std::string found;
    // FindNextMatch advances current_record over the records it skips but not over the one it
    // returns. The caller sets it to 1 with the first node and steps it together with WindowNext,
    // or number and node drift apart.
    tables::Work().current_record = 1;
    for (tables::RecordNode* node = FindNextMatch(tables::WindowFirst()); node != nullptr;
         node = FindNextMatch(tables::WindowNext(node))) {
      EXPECT_EQ(tables::Work().current_record, node->record);
      found += std::to_string(node->record);
      ++tables::Work().current_record;
    }
    // A search that runs out leaves the number one past the last record, here 5, whether or not
    // record 4 matched.
    EXPECT_EQ(tables::Work().current_record, Records().size() + 1);
    return found;
  }

  harness::TempCwd cwd_;
};

// The word after the "$" is empty here and so is found in every name, whereas RecordMatches takes
// the same value as a plain prefix and selects only record 3.
TEST_F(FindNextMatchTest, DollarAloneMatchesEveryRecord) {
  SetList({{kName, kEqual, "$", End}});
  EXPECT_EQ(Walk(), "1234");
}

// 영 stands inside 이영희 and 김영수, records 2 and 4; kNotEqual gives exactly the other two.
TEST_F(FindNextMatchTest, DollarTestsForAContainedWord) {
  SetList({{kName, kEqual, "$영"_jb, End}});
  EXPECT_EQ(Walk(), "24");
  SetList({{kName, kNotEqual, "$영"_jb, End}});
  EXPECT_EQ(Walk(), "13");
}

// Records 1 and 4 have the date prefix, but "-3" is above "  45" as text, so record 4 drops out.
TEST_F(FindNextMatchTest, PlainClausesAsInRecordMatches) {
  SetList({{kDate, kEqual, "93/", kAnd}, {kScore, kLessOrEqual, "  45", End}});
  EXPECT_EQ(Walk(), "1");
}

// Every evaluator sees the same record: the slot test of merge and split
// (a slot holds the record without its last byte), RecordMatches on the
// record buffer and FindNextMatch on the window, for each operator on the
// first, a middle and the last field, with a value equal to the field's text
// (d = 0) and one below it (d > 0).
TEST_F(FindNextMatchTest, EveryEvaluatorAgreesOnEveryFieldAndOperator) {
  const Structure s = Table();
  const RecordBuffer record = Buffer(s, Records()[0]);
  // One zero byte goes in front and the record's last byte is dropped, so the slot is as long as
  // the record.
  std::vector<std::uint8_t> slot(1, 0);
  slot.insert(slot.end(), record.begin(), record.end() - 1);
  const struct {
    int field;
    const char* equal;
    const char* below;
  } fields[] = {{kName, "김철수"_jb, "가"_jb}, {kScore, "  45", "  44"}, {kDate, "93/05/01", "93/04"}};
  const RelOp ops[] = {kEqual, kLessOrEqual, kLess, kGreaterOrEqual, kGreater, kNotEqual};
  for (const auto& f : fields)
    for (const RelOp op : ops)
      for (const int d : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "field " << f.field << " op " << op << " d " << d);
        SetList({{f.field, op, d == 0 ? f.equal : f.below, End}});
        // The expectation comes from RelationHolds itself, so this test proves agreement only;
        // what the operators mean is pinned by the spelled-out results of ConditionCases.
        const bool expected = RelationHolds(op, d);
        EXPECT_EQ(RecordMatches(s, record) == 1, expected);
        EXPECT_EQ(ConditionListTest(s)(slot), expected);
        tables::Work().current_record = 1;
        const RecordNode* found = FindNextMatch(tables::WindowFirst());
        // Testing for nullptr alone would not do: when record 1 fails, the search goes on and may
        // return a later one, as kNotEqual with 김철수 finds record 2.
        EXPECT_EQ(found != nullptr && found->record == 1, expected);
      }
}

// The last argument switches the "$" test on. With it, a word that is not contained gives exactly
// 1; without it, "$x" is compared byte by byte, and 'a' is above '$'.
TEST(CompareClause, StopsAtTheValuesLength) {
  EXPECT_EQ(CompareClause("abc", "ab", false), 0);
  EXPECT_LT(CompareClause("a", "ab", false), 0);
  EXPECT_GT(CompareClause("b", "ab", false), 0);
  EXPECT_EQ(CompareClause("abc", "$", true), 0);
  EXPECT_EQ(CompareClause("abc", "$x", true), 1);
  EXPECT_GT(CompareClause("abc", "$x", false), 0);
}

struct DateCase {
  int field;
  const char* typed;
  const char* normalised;
};

// A blank date as typed is cut to an empty value, which every record meets, so all zeros are the
// way to ask for records without a date: they become the blank form stored in such records. Fields
// of other types keep their text, blanks and zeros included.
TEST(NormaliseDateValue, CutsAtTheFirstBlankOrBlanksAllZeros) {
  const DateCase cases[] = {
      {kDate, "93/  /  ", "93/"},      {kDate, "  /  /  ", ""}, {kDate, "00/00/00", "  /  /  "},
      {kDate, "93/05/01", "93/05/01"}, {kDate, "93/0", "93/0"}, {kName, "00/00/00", "00/00/00"},
      {kName, "a b", "a b"},
  };
  const Structure s = Table();
  for (const DateCase& c : cases) {
    Condition clause;
    clause.field = static_cast<std::int16_t>(c.field);
    std::strcpy(clause.value.data(), c.typed);
    NormaliseDateValue(s, clause);
    EXPECT_STREQ(clause.value.data(), c.normalised) << c.typed;
  }
}

}  // namespace
}  // namespace tables
