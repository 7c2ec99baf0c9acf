// --where against the menu's condition builder: random conditions (a fixed
// seed) typed by keys into the builder and written as text for --where give
// the same clauses and select the same records.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dialogs/conditions_dialogs.h"
#include "hangul/widgets_fixture.h"
#include "harness/session.h"
#include "platform/johab.h"
#include "tables/conditions.h"
#include "tables/mox_load.h"
#include "tables/table_builder.h"
#include "where.h"

namespace moxtool {
namespace {

using tables::FieldType;

const tables::test_support::TableField kFields[] = {
    {"이름"_jb, FieldType::kCharacter, 10}, {"나이"_jb, FieldType::kNumeric, 3},
    {"입사일"_jb, FieldType::kDate, 8},     {"점수"_jb, FieldType::kNumeric, 6},
    {"결혼"_jb, FieldType::kLogical, 1},    {"메모"_jb, FieldType::kCharacter, 6},
};

// Values stand in the order of kFields and as the file stores them, numbers padded on the left.
// None may be longer than its field, since Selected copies them whole. Empty values, a blank date
// and a zero date are here so that conditions on missing data are compared too.
const std::vector<std::vector<std::string>>& Records() {
  static const std::vector<std::vector<std::string>> records = {
      {"김철수"_jb, " 42", "93/05/01", "   100", "T", "$철"_jb},
      {"이영희"_jb, "  7", "  /  /  ", "123456", "F", "Ab"},
      {"김"_jb, "100", "93/11/30", "    -3", "T", ""},
      {"Abc", " -3", "94/01/02", "  1234", "", "수박"_jb},
      {"", "", "00/00/00", "", "F", "Z"},
      {"$철수"_jb, " 30", "93/05/02", "    12", "T", "김수"_jb},
      {"박영수"_jb, "999", "92/12/31", " 12345", "F", "A"},
  };
  return records;
}

// A value as typed: what the keys type (Hangul with the 2-beolsik layout
// when `hangul`) and the same value as --where text (UTF-8).
struct Typed {
  const char* keys;
  const char* text;
  bool hangul = false;
};

// Numeric values are split by field width so that what is typed fits: the 3-wide field draws from
// values up to "999", the 6-wide one from values up to "123456". The lists are static, so the
// references handed out stay valid.
const std::vector<Typed>& ValuesFor(FieldType type, int width) {
  static const std::vector<Typed> characters = {
      {"", ""},           {"rla", "김", true},  {"rlacjf", "김철", true}, {"dl", "이", true},
      {"$", "$"},         {"$cjf", "$철", true}, {"tn", "수", true},       {"A", "A"},
      {"Ab", "Ab"},       {"Z", "Z"},          {"$A", "$A"},
  };
  static const std::vector<Typed> narrow = {{"", ""},   {"7", "7"},   {"42", "42"},
                                            {"100", "100"}, {"-3", "-3"}, {"30", "30"},
                                            {"0", "0"},   {"999", "999"}};
  static const std::vector<Typed> wide = {{"", ""},         {"1", "1"},       {"12", "12"},
                                          {"123", "123"},   {"1234", "1234"}, {"12345", "12345"},
                                          {"123456", "123456"}, {"-3", "-3"}, {"100", "100"}};
  // The last two entries are typed one way and written the other (931130 by keys, 93/11/30 as
  // text, and the reverse for 92/12/31), so both notations must end in the same stored value.
  static const std::vector<Typed> dates = {
      {"", ""},           {"93", "93"},         {"9305", "9305"},     {"930501", "930501"},
      {"93/05/01", "93/05/01"}, {"93/", "93/"}, {"93/05", "93/05"},   {"000000", "000000"},
      {"00/00/00", "00/00/00"}, {"94", "94"},   {"931130", "93/11/30"}, {"92/12/31", "921231"},
  };
  static const std::vector<Typed> logical = {{"", ""}, {"T", "T"}, {"F", "F"}, {"t", "t"}};
  switch (type) {
    case FieldType::kNumeric:
      return width < 6 ? narrow : wide;
    case FieldType::kDate:
      return dates;
    case FieldType::kLogical:
      return logical;
    default:
      return characters;
  }
}

// The order must be that of the builder's operator menu, because an index here is also the number
// of Down keys pressed: index 4 presses Down four times and writes ">" in the text.
const char* const kOperators[] = {"=", "<=", "<", ">=", ">", "<>"};

// BuildConditions is handed no structure, so each test starts with a table of these fields written
// to a temporary directory and loaded. structure_ is the same layout, kept for ParseWhere and for
// building records in Selected.
class WhereAgainstBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
    tables::ResetWorkFile();
    structure_ = tables::test_support::StructureOf(kFields);
    cwd_.WriteFile("T.MOX", tables::test_support::TableOf(structure_, Records()));
    ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  }
  void TearDown() override { tables::ResetWorkFile(); }

  // The records the condition list selects, as "1" and "0" in record order.
  std::string Selected() const {
    std::string out;
    for (const auto& fields : Records()) {
      // The record starts as zeros and each value is copied to its field's offset, so a short
      // value is followed by zero bytes: "Abc" in the 10-wide name field leaves seven.
      // RecordMatches is given no conditions and goes by the current ConditionList, so the answer
      // depends on when this is called.
      std::vector<char> record(tables::RecordLengthOf(structure_), '\0');
      for (std::size_t i = 0; i < fields.size(); ++i)
        std::copy(fields[i].begin(), fields[i].end(),
                  record.begin() + structure_.fields[i].offset);
      out += tables::RecordMatches(structure_, record) == 1 ? '1' : '0';
    }
    return out;
  }

  tables::Structure structure_;
  harness::TempCwd cwd_;
};

TEST_F(WhereAgainstBuilder, RandomConditionsSelectTheSameRecords) {
  std::mt19937 random(20261225);
  // The distribution includes both ends, hence n - 1; n must be at least 1, as 0 would wrap to the
  // largest size_t.
  const auto pick = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const int kConditions = 300;
  for (int n = 0; n < kConditions; ++n) {
    const std::size_t clauses = 1 + pick(4);
    std::string keys, text;
    for (std::size_t c = 0; c < clauses; ++c) {
      const std::size_t field = pick(std::size(kFields));
      const std::size_t op = pick(std::size(kOperators));
      const std::vector<Typed>& values =
          ValuesFor(kFields[field].type, kFields[field].width);
      const Typed& value = values[pick(values.size())];
      // The last clause gets 0, which ends the list; the others get 1 for "and" or 2 for "or". The
      // number is again the count of Down keys in the menu.
      const std::size_t connective = c + 1 == clauses ? 0 : 1 + pick(2);
      // One clause as keys: field 1, operator 4, value 42, connective 0 gives Down, Enter, four
      // Downs, Enter, 42, Enter, Enter.
      for (std::size_t i = 0; i < field; ++i) keys += "<Down> ";
      keys += "<Enter> ";
      for (std::size_t i = 0; i < op; ++i) keys += "<Down> ";
      keys += "<Enter> ";
      // An empty value types nothing, and the Enter below accepts the empty input. The second
      // Shift-Space leaves Hangul input again, so the next value starts in the same mode as this
      // one did.
      if (*value.keys != '\0')
        keys += value.hangul ? std::string("<Shift-Space> ") + value.keys + " <Shift-Space> "
                             : std::string(value.keys) + " ";
      keys += "<Enter> ";
      for (std::size_t i = 0; i < connective; ++i) keys += "<Down> ";
      keys += "<Enter> ";
      // The value goes between single quotes as it is; none of the lists holds a quote, so nothing
      // needs doubling.
      text += platform::johab::ToUtf8(tables::FieldName(structure_.fields[field])) + " " +
              kOperators[op] + " '" + value.text + "'";
      if (connective != 0) text += connective == 1 ? " and " : " or ";
    }
    SCOPED_TRACE(text);
    ASSERT_EQ(widgets_test::RunWithKeys(keys, [] { return dialogs::BuildConditions("?"); }), 1);
    // A copy, because ParseWhere below writes into this same list. The builder's selection is also
    // taken now, while the list still holds its clauses.
    const tables::ConditionTable built = tables::ConditionList();
    const std::string by_builder = Selected();

    ASSERT_FALSE(ParseWhere(text, structure_, tables::ConditionList()));
    for (std::size_t c = 0; c < clauses; ++c) {
      const tables::Condition& a = built[c];
      const tables::Condition& b = tables::ConditionList()[c];
      EXPECT_EQ(a.field, b.field) << "clause " << c;
      EXPECT_EQ(a.op, b.op) << "clause " << c;
      EXPECT_EQ(a.connective, b.connective) << "clause " << c;
      // Compared as C strings, so bytes after the terminator may differ.
      EXPECT_STREQ(a.value.data(), b.value.data()) << "clause " << c;
    }
    // The list now holds the parsed clauses, so this runs the same records through them.
    EXPECT_EQ(Selected(), by_builder);
  }
}

}  // namespace
}  // namespace moxtool
