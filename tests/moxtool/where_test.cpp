// Conditions written as text: the clause lists they give, and where the
// malformed ones go wrong.
#include "where.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/johab.h"

namespace moxtool {
namespace {

// The cases below refer to these fields by index: 0 is the name, 1 the 4-wide number, 2 the date.
// Names are converted from UTF-8 to Johab, and the result is dereferenced unchecked, so each name
// must be convertible. Offsets are assigned once all widths are set.
tables::Structure Fields() {
  tables::Structure s;
  const struct {
    const char* name;
    tables::FieldType type;
    int width;
  } fields[] = {{"이름", tables::FieldType::kCharacter, 10},
                {"나이", tables::FieldType::kNumeric, 4},
                {"BORN", tables::FieldType::kDate, 8}};
  for (const auto& f : fields) {
    tables::FieldDef& d = s.fields[static_cast<std::size_t>(s.count++)];
    d.type = f.type;
    d.width = static_cast<std::int16_t>(f.width);
    tables::SetFieldName(d, *platform::johab::FromUtf8(f.name));
  }
  tables::AssignOffsets(s);
  return s;
}

// One expected clause. The value is kept in UTF-8 for readable cases, while the parsed table holds
// Johab.
struct Clause {
  int field, op;
  std::string value;  // UTF-8
  int connective;
};

TEST(Where, TextsGiveTheClausesTheMenuBuilds) {
  // A field may also be given by its number, counted from 1, so "3" in the second case is index 2,
  // BORN. Dates end up in the yy/mm/dd template: 930501 gains its slashes, 93/05 becomes "93/05/",
  // and 00/00/00 turns into the blank date.
  const struct {
    const char* text;
    std::vector<Clause> clauses;
  } cases[] = {
      {"이름 = '김'", {{0, tables::kEqual, "김", tables::kConditionEnd}}},
      // Numbers right-aligned in the field's width, as stored.
      {"이름 = 김 and 나이 >= 30 or 3 <> ''",
       {{0, tables::kEqual, "김", tables::kAnd},
        {1, tables::kGreaterOrEqual, "  30", tables::kOr},
        {2, tables::kNotEqual, "", tables::kConditionEnd}}},
      // A date cut at its first blank; field names whatever their ASCII case.
      {"born = '93/  /  '", {{2, tables::kEqual, "93/", tables::kConditionEnd}}},
      {"BORN<>\"00/00/00\"", {{2, tables::kNotEqual, "  /  /  ", tables::kConditionEnd}}},
      {"이름 = 'it''s' OR 나이 < 5",
       {{0, tables::kEqual, "it's", tables::kOr},
        {1, tables::kLess, "   5", tables::kConditionEnd}}},
      {"이름 = '$서울'", {{0, tables::kEqual, "$서울", tables::kConditionEnd}}},
      // An empty number stays empty (it matches every record with =); a date
      // typed as digits or with slashes goes into its template.
      {"나이 = ''", {{1, tables::kEqual, "", tables::kConditionEnd}}},
      {"BORN >= 930501", {{2, tables::kGreaterOrEqual, "93/05/01", tables::kConditionEnd}}},
      {"BORN < 93/05", {{2, tables::kLess, "93/05/", tables::kConditionEnd}}},
  };
  const tables::Structure s = Fields();
  for (const auto& c : cases) {
    tables::ConditionTable table{};
    const auto error = ParseWhere(c.text, s, table);
    ASSERT_FALSE(error) << c.text << ": " << error->message;
    // The last expected clause of each case has kConditionEnd, so comparing its connective also
    // shows a parsed list that runs on too long.
    for (std::size_t i = 0; i < c.clauses.size(); ++i) {
      EXPECT_EQ(table[i].field, c.clauses[i].field) << c.text << " clause " << i;
      EXPECT_EQ(table[i].op, c.clauses[i].op) << c.text << " clause " << i;
      EXPECT_EQ(platform::johab::ToUtf8(table[i].value.data()), c.clauses[i].value)
          << c.text << " clause " << i;
      EXPECT_EQ(table[i].connective, c.clauses[i].connective) << c.text << " clause " << i;
    }
  }
}

TEST(Where, AnEmptyTextIsTheEmptyCondition) {
  tables::ConditionTable table{};
  ASSERT_FALSE(ParseWhere("  ", Fields(), table));
  // Blank text is no error. Field indexes start at 0, so -1 marks an entry that names no field,
  // and the end connective stops the list there.
  EXPECT_EQ(table[0].field, -1);
  EXPECT_EQ(table[0].connective, tables::kConditionEnd);
}

TEST(Where, MalformedTextsSayWhatAndWhere) {
  const struct {
    const char* text;
    // Columns count characters from 1, not bytes: in "이름 ~ 1" the operator is at 4, though the two
    // syllables before it take six bytes in UTF-8. When something is missing at the end, the
    // column is one past the text, as 5 for "이름 =". A bad value is reported where it starts, so
    // "4a" gives 6 and not the position of the letter.
    std::size_t column;
    const char* message_part;
  } cases[] = {
      {"주소 = 1", 1, "no field"},
      {"이름 ~ 1", 4, "operator"},
      {"이름 =", 5, "value"},
      {"이름 = 'open", 6, "not closed"},
      {"이름 = a 나이 = 1", 8, "'and' or 'or'"},
      {"이름 = a and", 11, "clause was expected"},
      {"나이 = 123456", 6, "longer than the field"},
      {"0 = 1", 1, "no field"},
      {"나이 = 4a", 6, "only digits"},
      {"BORN = 93/5/1", 8, "yymmdd"},
      {"BORN = 9305011", 8, "longer than the field"},
      {"BORN = 1993-05-01", 8, "longer than the field (a date is written yymmdd or yy/mm/dd)"},
  };
  const tables::Structure s = Fields();
  for (const auto& c : cases) {
    tables::ConditionTable table{};
    const auto error = ParseWhere(c.text, s, table);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->column, c.column) << c.text << ": " << error->message;
    // Only a part of the message is looked for, so the rest of its wording is free to change.
    EXPECT_NE(error->message.find(c.message_part), std::string::npos)
        << c.text << ": " << error->message;
  }
}

// Each operator over the stored numbers 29, 30 and 31 of a 4-wide field.
TEST(Where, EachOperatorSelectsAsTheBuilderDoes) {
  const tables::Structure s = Fields();
  const char* stored[] = {"  29", "  30", "  31"};
  const struct {
    const char* op;
    const char* selected;
  } cases[] = {{"=", "010"}, {"<=", "110"}, {"<", "100"}, {">=", "011"}, {">", "001"}, {"<>", "101"}};
  for (const auto& c : cases) {
    // Parsed into the shared ConditionList rather than a local table, because RecordMatches takes
    // no list as an argument.
    ASSERT_FALSE(ParseWhere(std::string("나이 ") + c.op + " 30", s, tables::ConditionList()));
    std::string selected;
    for (const char* number : stored) {
      std::vector<char> record(tables::RecordLengthOf(s), '\0');
      // Four bytes are the full width of this field and the length of each stored text, so no
      // terminator is copied. The other fields stay zero; the condition does not name them.
      std::memcpy(record.data() + s.fields[1].offset, number, 4);
      // One digit per stored number, in order: "<= 30" takes 29 and 30 and leaves 31, giving
      // "110".
      selected += tables::RecordMatches(s, record) == 1 ? '1' : '0';
    }
    EXPECT_EQ(selected, c.selected) << c.op;
  }
}

TEST(Where, FifteenClausesAreTooMany) {
  std::string text = "나이 = 1";
  // One clause is there already and 14 are added, which makes 15. The message has to name the
  // limit, 14.
  for (int i = 0; i < 14; ++i) text += " or 나이 = 1";
  tables::ConditionTable table{};
  const auto error = ParseWhere(text, Fields(), table);
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("14"), std::string::npos);
}

}  // namespace
}  // namespace moxtool
