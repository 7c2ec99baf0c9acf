// Formula evaluation over record buffers: the worked examples, the '*'
// marker for values that do not fit, accumulation, and stored lists of any
// shape.
#include "tables/formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/johab.h"

namespace tables {
namespace {

using tables::FieldType;
using tables::RecordBuffer;
using tables::Structure;

// In an operand list E ends the list, K takes the constant stored at the same index, and N stands
// for the number of the record being evaluated.
constexpr std::int16_t E = kFormulaEnd, K = kConstantOperand, N = kRecordNumberOperand;

// Slots 0 가 and 1 나 numeric (width 6), slot 2 a character field, slot 3
// the computed field under test with the given width.
Structure Table(int computed_width) {
  Structure s;
  s.count = 4;
  const FieldType types[] = {FieldType::kNumeric, FieldType::kNumeric, FieldType::kCharacter,
                             FieldType::kComputed};
  const char* names[] = {"가"_jb, "나"_jb, "다"_jb, "계"_jb};
  for (int i = 0; i < 4; ++i) {
    s.fields[i].type = types[i];
    s.fields[i].width = 6;
    tables::SetFieldName(s.fields[i], names[i]);
  }
  // Set before the offsets are assigned, so the layout is made with the width under test.
  s.fields[3].width = static_cast<std::int16_t>(computed_width);
  tables::AssignOffsets(s);
  return s;
}

// Stores the lists as given (entries beyond those given stay 0).
void SetLists(tables::FieldDef& f, const std::vector<std::int16_t>& operands,
              const std::vector<std::int16_t>& operators,
              const std::vector<std::int16_t>& constants = {}) {
  // All three lists are cleared first, so a second call on the same field leaves nothing of the
  // longer list before it. The copies are unchecked: a list may hold at most as many entries as
  // the field's arrays.
  f.operands = {};
  f.operators = {};
  f.constants = {};
  std::copy(operands.begin(), operands.end(), f.operands.begin());
  std::copy(operators.begin(), operators.end(), f.operators.begin());
  std::copy(constants.begin(), constants.end(), f.constants.begin());
}

// The texts are copied to the start of their fields without a length check, so they must not
// exceed the width of 6. Whatever they do not fill stays NUL, the computed field included.
RecordBuffer Record(const Structure& s, const std::string& ga, const std::string& na) {
  RecordBuffer r(tables::RecordLengthOf(s), '\0');
  std::copy(ga.begin(), ga.end(), r.begin() + s.fields[0].offset);
  std::copy(na.begin(), na.end(), r.begin() + s.fields[1].offset);
  return r;
}

// Takes exactly the field's width in bytes, so a NUL left inside the field shows up as a
// difference instead of ending the text early.
std::string Computed(const Structure& s, const RecordBuffer& r) {
  return std::string(r.data() + s.fields[3].offset, static_cast<std::size_t>(s.fields[3].width));
}

// One formula with its two input texts. A constant sits at the index of the operand that uses it:
// {0, 1, K} with {0, 0, 2} reads the 2. The expected text must be exactly as long as the width,
// since the test copies that many bytes from it.
struct Case {
  const char* name;
  std::vector<std::int16_t> operands, operators, constants;
  const char* ga;
  const char* na;
  std::uint32_t record_number;
  int width;
  const char* expected;  // the field's width bytes
};

class FormulaCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaCases, GiveTheFieldText) {
  const Case& c = GetParam();
  Structure s = Table(c.width);
  SetLists(s.fields[3], c.operands, c.operators, c.constants);
  RecordBuffer r = Record(s, c.ga, c.na);
  // No previous record is passed, as none of these formulas accumulates.
  EvaluateFormula(s, 3, r, c.record_number, nullptr);
  EXPECT_EQ(Computed(s, r), c.expected);
  // Nothing but the field's own place changed, and it ends in NULs.
  RecordBuffer expected = Record(s, c.ga, c.na);
  // The expected record is built apart from the evaluated one, so a byte written outside the field
  // fails the comparison even when the field's text is right.
  std::copy(c.expected, c.expected + c.width, expected.begin() + s.fields[3].offset);
  EXPECT_EQ(r, expected);
}

// Operators apply strictly from left to right: 10 - 3 * 2 is (10 - 3) * 2 = 14, and (3 - 10) / 2
// gives -3. The marker fills the field when the result is too wide (2469 * 5 = 12345 in width 3),
// when a divisor is 0, and when a value leaves 32 bits: 65536 * -32768 / -1 would be 2147483648.
// Operand codes without a usable numeric value count as 0, while an unknown operator ends the
// list, so 1 + 2 stays 3. Lists of zeros without end marks read slot 0 ten times and add: 10 * 3 =
// 30.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormulaCases,
    ::testing::Values(
        Case{"divide", {0, 1, E}, {kDivide, E}, {}, "    10", "     3", 1, 6, "     3"},
        Case{"left_to_right",
             {0, 1, K, E},
             {kSubtract, kMultiply, E},
             {0, 0, 2},
             "10",
             "3",
             1,
             6,
             "    14"},
        Case{"truncates_toward_zero",
             {1, 0, K, E},
             {kSubtract, kDivide, E},
             {0, 0, 2},
             "10",
             "3",
             1,
             6,
             "    -3"},
        Case{"constant_low_16_bits", {0, K, E}, {kAdd, E}, {0, -25536}, "0", "", 1, 6, "-25536"},
        Case{"record_number_times_two", {N, K, E}, {kMultiply, E}, {0, 2}, "", "", 5, 6, "    10"},
        Case{"appended_to_seven", {N, K, E}, {kMultiply, E}, {0, 2}, "", "", 8, 6, "    16"},
        Case{"two_constants", {K, K, E}, {kAdd, E}, {5, 3}, "", "", 1, 6, "     8"},
        Case{"record_number_over_field", {N, 0, E}, {kDivide, E}, {}, "4", "", 6, 6, "     1"},
        Case{"wider_than_field", {0, K, E}, {kMultiply, E}, {0, 5}, "2469", "", 1, 3, "***"},
        Case{"fits_exactly", {0, K, E}, {kAdd, E}, {0, 0}, "12345", "", 1, 5, "12345"},
        Case{"right_aligned", {0, 1, E}, {kAdd, E}, {}, "12", "", 1, 6, "    12"},
        Case{"empty_operand_is_zero", {0, 1, E}, {kAdd, E}, {}, "", "7", 1, 6, "     7"},
        Case{"signed_and_blanks", {0, 1, E}, {kAdd, E}, {}, "  -12x", "+2", 1, 6, "   -10"},
        Case{"negative_too_wide", {K, 0, E}, {kSubtract, E}, {0}, "5", "", 1, 1, "*"},
        Case{"divide_by_empty_field", {0, 1, E}, {kDivide, E}, {}, "10", "", 1, 6, "******"},
        Case{"divide_by_zero_constant", {0, K, E}, {kDivide, E}, {0, 0}, "10", "", 1, 6, "******"},
        Case{"product_leaves_32_bits",
             {0, 1, K, E},
             {kMultiply, kMultiply, E},
             {0, 0, 100},
             "100000",
             "100000",
             1,
             10,
             "**********"},
        Case{"sum_leaves_32_bits",
             {0, 1, E},
             {kAdd, E},
             {},
             "999999",
             "999999",
             1,
             10,
             "   1999998"},
        Case{"smallest_over_minus_one",
             {0, K, K, E},
             {kMultiply, kDivide, E},
             {0, -32768, -1},
             "65536",
             "",
             1,
             10,
             "**********"},
        Case{"marker_reads_as_zero", {0, K, E}, {kAdd, E}, {0, 4}, "******", "", 1, 6, "     4"},
        Case{"character_field_is_zero", {2, K, E}, {kAdd, E}, {0, 1}, "", "", 1, 6, "     1"},
        Case{"later_slot_is_zero", {3, K, E}, {kAdd, E}, {0, 1}, "", "", 1, 6, "     1"},
        Case{"code_out_of_range_is_zero",
             {-5, 99, K, E},
             {kAdd, kAdd, E},
             {0, 0, 9},
             "",
             "",
             1,
             6,
             "     9"},
        Case{"unknown_operator_ends_the_list",
             {0, 1, E},
             {kAdd, 77, kAdd},
             {},
             "1",
             "2",
             1,
             6,
             "     3"},
        Case{"no_end_marks",
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
             {},
             "3",
             "",
             1,
             6,
             "    30"}),
    [](const auto& info) { return std::string(info.param.name); });

// A formula naming its own field (only a damaged or hand-made file holds
// one) reads that operand as 0, whatever the field holds now: the value
// never feeds on itself.
TEST(Evaluate, AnOperandNamingTheFieldItselfReadsZero) {
  Structure s = Table(6);
  SetLists(s.fields[3], {3, K, E}, {kAdd, E}, {0, 1});
  RecordBuffer r = Record(s, "", "");
  const std::string held = "    50";
  std::copy(held.begin(), held.end(), r.begin() + s.fields[3].offset);
  // The first pass would give 51 if it read the held 50. The second would give 2 if it read the 1
  // just written.
  for (int pass = 0; pass < 2; ++pass) {
    EvaluateFormula(s, 3, r, 1, nullptr);
    EXPECT_EQ(Computed(s, r), "     1") << pass;
  }
}

// Four records whose 가 is 1, 2, 3, 4, each evaluated after the one before.
TEST(Accumulate, RunsDownTheRecords) {
  Structure s = Table(6);
  SetLists(s.fields[3], {0, E}, {kAccumulate, E});
  std::vector<std::string> totals;
  RecordBuffer previous;
  for (std::uint32_t n = 1; n <= 4; ++n) {
    RecordBuffer r = Record(s, std::to_string(n), "");
    // Record 1 has no record before it, so a null pointer is passed and the total starts from 0.
    EvaluateFormula(s, 3, r, n, n == 1 ? nullptr : &previous);
    totals.push_back(Computed(s, r));
    // Copied only after the evaluation, so that the next record finds the finished total in it: 1,
    // then 1 + 2 = 3, 3 + 3 = 6 and 6 + 4 = 10.
    previous = r;
  }
  EXPECT_EQ(totals, (std::vector<std::string>{"     1", "     3", "     6", "    10"}));
}

TEST(Accumulate, StartsAfreshInRecordOneAndAfterAMarker) {
  Structure s = Table(6);
  SetLists(s.fields[3], {0, E}, {kAccumulate, E});
  RecordBuffer previous = Record(s, "", "");
  std::copy_n("    50", 6, previous.begin() + s.fields[3].offset);
  RecordBuffer r = Record(s, "5", "");
  // The previous record holds 50, yet record number 1 ignores it and gives 5. The same buffers as
  // record 2 give 50 + 5 = 55.
  EvaluateFormula(s, 3, r, 1, &previous);
  EXPECT_EQ(Computed(s, r), "     5");
  EvaluateFormula(s, 3, r, 2, &previous);
  EXPECT_EQ(Computed(s, r), "    55");
  // A marker in the previous total counts as 0, so one overflow does not spread down the file. The
  // field's own 55 from the call before plays no part either.
  std::copy_n("******", 6, previous.begin() + s.fields[3].offset);
  EvaluateFormula(s, 3, r, 2, &previous);
  EXPECT_EQ(Computed(s, r), "     5");
}

// A stored formula with the accumulate operator after two operands keeps a
// running total of the value computed so far.
TEST(Accumulate, AfterSeveralOperandsTotalsTheValueSoFar) {
  Structure s = Table(6);
  SetLists(s.fields[3], {0, 1, E}, {kAdd, kAccumulate, E});
  RecordBuffer previous = Record(s, "", "");
  std::copy_n("   100", 6, previous.begin() + s.fields[3].offset);
  RecordBuffer r = Record(s, "2", "3");
  // The total comes from the computed field of the previous record, not from its operands, which
  // are empty here: (2 + 3) + 100 = 105.
  EvaluateFormula(s, 3, r, 2, &previous);
  EXPECT_EQ(Computed(s, r), "   105");
}

TEST(Evaluate, ReportsWhetherTheTextChanged) {
  Structure s = Table(6);
  SetLists(s.fields[3], {0, 1, E}, {kAdd, E});
  RecordBuffer r = Record(s, "1", "2");
  // The first call replaces NULs with "     3" and reports a change. The second computes the same
  // text, so it returns false, which lets a caller tell whether the record needs writing.
  EXPECT_TRUE(EvaluateFormula(s, 3, r, 1, nullptr));
  EXPECT_FALSE(EvaluateFormula(s, 3, r, 1, nullptr));
}

// Damaged structures: a field whose place runs past the buffer, a negative
// or zero width, a field index outside the structure. Nothing is written.
TEST(Evaluate, LeavesABufferItCannotHoldTheFieldInAlone) {
  Structure s = Table(6);
  SetLists(s.fields[3], {K, E}, {kAdd, E}, {7});
  RecordBuffer small(5, 'x');
  // The field lies behind three others of width 6, well past the end of a 5-byte buffer.
  EXPECT_FALSE(EvaluateFormula(s, 3, small, 1, nullptr));
  EXPECT_FALSE(EvaluateFormula(s, 14, small, 1, nullptr));
  EXPECT_FALSE(EvaluateFormula(s, -1, small, 1, nullptr));
  EXPECT_EQ(small, RecordBuffer(5, 'x'));
  // The width is cleared after the offsets were assigned, so the record is long enough and the
  // width alone makes the call refuse.
  s.fields[3].width = 0;
  RecordBuffer r = Record(s, "", "");
  const RecordBuffer before = r;
  EXPECT_FALSE(EvaluateFormula(s, 3, r, 1, nullptr));
  EXPECT_EQ(r, before);
}

TEST(Recalculate, TakesTheFieldsInSlotOrder) {
  // Slot 3 = 가 + 나, slot 4 = slot 3 * 2.
  Structure s = Table(6);
  s.count = 5;
  // The copy brings type and width along but also slot 3's offset. Assigning offsets again gives
  // slot 4 its own place; without it both results would land on the same bytes.
  s.fields[4] = s.fields[3];
  tables::AssignOffsets(s);
  SetLists(s.fields[3], {0, 1, E}, {kAdd, E});
  SetLists(s.fields[4], {3, K, E}, {kMultiply, E}, {0, 2});
  RecordBuffer r = Record(s, "4", "5");
  // Slot 3 becomes 4 + 5 = 9 and slot 4 then reads it: 9 * 2 = 18. Taken the other way round, slot
  // 4 would still find slot 3 empty and give 0.
  EXPECT_TRUE(RecalculateRecord(s, r, 1, nullptr));
  EXPECT_EQ(std::string(r.data() + s.fields[4].offset, 6), "    18");
  // Every computed field already holds its value, so the second run changes nothing.
  EXPECT_FALSE(RecalculateRecord(s, r, 1, nullptr));
}

TEST(ReadFormula, ReadsTheTwoShapesAndStopsAtTen) {
  tables::FieldDef f;
  SetLists(f, {0, 1, 2, E}, {kAdd, kDivide, E});
  Formula formula = ReadFormula(f);
  EXPECT_EQ(formula.count, 3);
  EXPECT_FALSE(formula.accumulating);
  // An operator joins the operand after it: the divide at index 1 of the operator list belongs to
  // the term at index 2.
  EXPECT_EQ(formula.terms[2].joined_by, kDivide);
  // The accumulate operator adds no term of its own; it only sets the flag.
  SetLists(f, {0, E}, {kAccumulate, E});
  formula = ReadFormula(f);
  EXPECT_EQ(formula.count, 1);
  EXPECT_TRUE(formula.accumulating);
  // With all entries 0 there is no end mark, and the reader must stop by itself at the tenth slot.
  SetLists(f, {}, {});
  EXPECT_EQ(ReadFormula(f).count, 10);
}

TEST(ReadFieldNumber, ReadsDecimalText) {
  const auto read = [](const char* text) { return ReadFieldNumber({text, std::strlen(text)}); };
  EXPECT_EQ(read("  42").value, 42);
  // Reading stops at the first character that is no digit, so the trailing letters do no harm.
  EXPECT_EQ(read("-7kg").value, -7);
  EXPECT_EQ(read("").value, 0);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
  // applied only afterwards.
  EXPECT_EQ(read("-2147483648").value, -2147483647 - 1);
  // One above the largest 32-bit value. The longer number below would overflow 64 bits as well, so
  // the reader has to notice the excess while it takes in digits.
  EXPECT_FALSE(read("2147483648").fits);
  EXPECT_FALSE(read("99999999999999999999999").fits);
}

}  // namespace
}  // namespace tables
