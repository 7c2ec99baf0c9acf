// The table export: column widths, the layout of heading and text lines,
// whole documents of small tables, and document names.
#include "commands/output/table_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "hangul/widgets/screen_stack.h"
#include "harness/harness.h"
#include "hwp_reader.h"
#include "platform/johab.h"
#include "tables/conditions.h"
#include "tables/hwp_paragraphs.h"
#include "tables/mox_load.h"
#include "tables/table_builder.h"
#include "tables/table_export_layout.h"
#include "tables/table_options.h"
#include "tables/workfile.h"

namespace commands {
namespace {

using tables::FieldType;
using tables::Structure;

// 이름 character 6, CODE character 4, 점수 numeric 3, 날짜 date 8,
// 긴필드이름 logical 1 (a name wider than its field).
Structure People() {
  // A Johab syllable takes two bytes, so 이름, 점수 and 날짜 are 4 wide and 긴필드이름 is 10. The widths
  // expected in the tests below follow from these numbers and from the field order.
  return tables::test_support::StructureOf({{"이름"_jb, FieldType::kCharacter, 6},
                                            {"CODE", FieldType::kCharacter, 4},
                                            {"점수"_jb, FieldType::kNumeric, 3},
                                            {"날짜"_jb, FieldType::kDate, 8},
                                            {"긴필드이름"_jb, FieldType::kLogical, 1}});
}

// Builds rows numbered from 1, with the names taken in turn. Row 2 is Lee, C2 and a score of 2
// with two spaces before it.
std::vector<std::vector<std::string>> Rows(int count) {
  std::vector<std::vector<std::string>> rows;
  const char* names[] = {"김철수"_jb, "Lee", "박"_jb};
  for (int r = 1; r <= count; ++r) {
    // The remainder keeps the score within three digits; a longer text would make the unsigned
    // padding count below wrap round.
    std::string score = std::to_string(r % 1000);
    score.insert(0, 3 - score.size(), ' ');
    rows.push_back({names[(r - 1) % 3], "C" + std::to_string(r % 100), score, "93/05/17", "Y"});
  }
  return rows;
}

// The UTF-8 text of each paragraph of a document.
std::vector<std::string> DocumentLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const auto read = hwpview::ReadDocument(bytes);
  // An unreadable document fails the test and yields no lines, so callers check the number of
  // lines before they index into them.
  if (const auto* reason = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << path << ": " << *reason;
    return {};
  }
  std::vector<std::string> lines;
  for (const auto& p : std::get<hwpview::Document>(read).paragraphs)
    lines.push_back(hwpview::ParagraphText(p));
  return lines;
}

TEST(AutomaticWidths, TheRangeAndTheWidthsForARightEnd) {
  const Structure s = People();
  tables::TableOptions o;
  // Flags beyond the five fields are set as well and must have no effect. The key, field 0, has
  // its flag cleared because it is placed first without it.
  o.include.fill(1);
  o.include[0] = 0;
  // Character fields: 이름 N 4 W 6, CODE N 4 W 4; fixed: 4 + 8 + 10 = 22;
  // six separators.
  const tables::RightEndRange range = AutomaticRange(o, s);
  // The least takes the names' 4 and 4, which makes 36; the most takes one more than each field
  // width, 7 and 5, which makes 40.
  EXPECT_EQ(range.minimum, 4 + 4 + 22 + 6);
  EXPECT_EQ(range.maximum, 7 + 5 + 22 + 6);
  struct Case {
    int r;
    int name_width, code_width;
  };
  const Case cases[] = {
      {36, 4, 4},  // the least: both at their names
      {37, 5, 4},  // one to share: half of it (0) to CODE, the rest to 이름
      {40, 6, 5},  // the most is taken as one less: CODE W + 1, 이름 the rest
      {140, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    // A copy for each case, since the widths are written into the options.
    tables::TableOptions t = o;
    SetAutomaticWidths(t, s, c.r);
    // Right end 37 leaves 37 - 22 - 6 = 9 columns for the two character fields, one more than
    // their names need. 40 is treated as 39 and leaves 11, which is 5 for CODE and 6 for 이름; 140
    // is brought down to the same result.
    EXPECT_EQ(t.widths_state, 2);
    EXPECT_EQ(t.cell_width[0], c.name_width);
    EXPECT_EQ(t.cell_width[1], c.code_width);
    EXPECT_EQ(t.cell_width[2], 4);
    EXPECT_EQ(t.cell_width[3], 8);
    EXPECT_EQ(t.cell_width[4], 10);
    // CODE stands before the key because it gets its share first and 이름 takes what is left.
    EXPECT_EQ(t.adjustable, (std::vector<int>{1, 0}));
  }
  // No character field that can grow: every width is max(W, N), state -1.
  tables::TableOptions fixed = o;
  // 이름 was already left out by its flag, so with CODE out as well and 점수 as the key no character
  // field remains.
  fixed.include[1] = 0;
  fixed.key_field = 2;
  fixed.include[2] = 0;
  SetAutomaticWidths(fixed, s, AutomaticRange(fixed, s).maximum);
  EXPECT_EQ(fixed.widths_state, tables::kWidthsFixed);
  // 점수 is 3 wide but its name takes 4 bytes, and the larger one counts.
  EXPECT_EQ(fixed.cell_width[2], 4);
}

TEST(ContinuationNames, NumberedAfterTheFirstDocumentsName) {
  struct Case {
    std::string first;
    int number;
    std::string name;
  };
  // The first name keeps at most 6 bytes, and fewer when the number needs the room within 8: 1234
  // leaves 4, so SALES becomes SALE1234. The cut of 가나다라 at 6 bytes falls between syllables. The
  // new extension is in capitals although the first document's is not.
  const Case cases[] = {
      {"SALES.hwp", 1, "SALES1.HWP"},
      {"SALES.hwp", 2, "SALES2.HWP"},
      {"ABCDEFGH.hwp", 1, "ABCDEF1.HWP"},
      {"ABCDEFGH.hwp", 12, "ABCDEF12.HWP"},
      {"SALES.hwp", 123, "SALES123.HWP"},
      {"SALES.hwp", 1234, "SALE1234.HWP"},
      {std::string("가나다라"_jb) + ".hwp", 1, std::string("가나다"_jb) + "1.HWP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tables::ContinuationName(c.first, c.number), c.name) << c.first;
}

// Every text line of a table has its separators where the heading has them.
void ExpectLinedUp(const tables::TableLayout& layout, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // The lengths must agree before the separators are looked up, or the index could run past a
    // short line.
    ASSERT_EQ(line.size(), layout.heading.size()) << line;
    // Separator columns count from 1, string positions from 0.
    for (std::uint16_t p : layout.separators) EXPECT_EQ(line[p - 1], layout.separator) << line;
  }
}

TEST(TableLayout, CellsAreAsWideAsTheirHeadingCellsWhateverTheMargin) {
  const Structure s = People();
  const auto rows = Rows(3);
  for (int margin : {0, 1, 2, 5}) {
    for (bool numbering : {false, true}) {
      // The count sets how wide the row numbers can get, so a count of seven digits tries a number
      // column wider than a small table needs.
      for (std::uint32_t count : {3u, 1234567u}) {
        for (int alignment = 0; alignment < 4; ++alignment) {
          SCOPED_TRACE(std::to_string(margin) + " " + std::to_string(numbering) + " " +
                       std::to_string(count) + " " + std::to_string(alignment));
          tables::TableOptions o;
          o.include.fill(1);
          o.include[0] = 0;
          o.margin = margin;
          o.numbering = numbering;
          o.alignment = alignment;
          // At 37 the cell of 이름 is 5 wide, so 김철수 with its 6 bytes wraps and the continuation
          // lines are checked too.
          SetAutomaticWidths(o, s, 37);
          const tables::TableLayout layout = BuildTableLayout(o, s, count, '|');
          for (const auto& row : rows) {
            // The buffer starts out as zero bytes, so texts shorter than their field are followed
            // by zeros and not by spaces.
            tables::RecordBuffer buffer(tables::RecordLengthOf(s), '\0');
            for (int i = 0; i < 5; ++i)
              std::copy(row[i].begin(), row[i].end(), buffer.begin() + s.fields[i].offset);
            std::vector<std::string> lines;
            // The record is given the highest row number, the one that needs the most room in the
            // number column.
            tables::AppendRecordLines(layout, buffer, count, lines);
            ExpectLinedUp(layout, lines);
          }
        }
      }
    }
  }
}

TEST(TableLayout, ALongTextWrapsWithoutSplittingASyllable) {
  const Structure s = tables::test_support::StructureOf(
      {{"T", FieldType::kCharacter, 12}, {"N", FieldType::kNumeric, 2}});
  tables::TableOptions o;
  o.include.fill(1);
  o.include[0] = 0;
  // The widths are set by hand to force the wrap; the automatic ones would not put 10 bytes of
  // text into 5 columns.
  o.cell_width[0] = 5;
  o.cell_width[1] = 2;
  tables::RecordBuffer buffer(tables::RecordLengthOf(s), '\0');
  const std::string text = std::string("a") + "가나다라"_jb + "b";  // 10 bytes
  std::copy(text.begin(), text.end(), buffer.begin());
  // The number is written straight into the second field at its offset, filling both of its bytes.
  buffer[s.fields[1].offset] = '4';
  buffer[s.fields[1].offset + 1] = '2';
  // A one-byte separator keeps each column of a line at one byte, so the expected strings can be
  // counted by eye.
  const tables::TableLayout layout = BuildTableLayout(o, s, 1, '|');
  // T is centred in 5 columns. N has one spare column in 2, and it goes to the left of the name.
  EXPECT_EQ(layout.heading, "|  T  | N|");
  std::vector<std::string> lines;
  tables::AppendRecordLines(layout, buffer, 1, lines);
  // 5-byte pieces: "a가나" fits, "다라b" fits; nothing is left.
  const std::vector<std::string> expected = {std::string("|a") + "가나"_jb + "|42|",
                                             std::string("|") + "다라"_jb + "b|  |"};
  // The number stands on the first line only; its cell is blank on the lines that continue the
  // text.
  EXPECT_EQ(lines, expected);
  // Pieces of 4 bytes: "a가" + a space, "나다", "라b": the piece that would
  // end inside a syllable is one shorter, and the text takes three lines.
  o.cell_width[0] = 4;
  const tables::TableLayout narrow = BuildTableLayout(o, s, 1, '|');
  // Record lines are appended to the vector, so the earlier ones must go first.
  lines.clear();
  AppendRecordLines(narrow, buffer, 1, lines);
  const std::vector<std::string> wrapped = {std::string("|a") + "가"_jb + " |42|",
                                            std::string("|") + "나다"_jb + "|  |",
                                            std::string("|") + "라"_jb + "b |  |"};
  EXPECT_EQ(lines, wrapped);
}

TEST(TableLayout, TheFieldThatPassesTwoHundredColumnsIsTheLastOneTaken) {
  // Five character fields of 60, the key A first. Margin 0: cells of 61,
  // B ends at 124, C at 186, D at 248 (> 200, still taken); E is left out.
  // Margin 3: cells of 64; D would end at 261, past the 254 a paragraph
  // can state, so it is left out too.
  Structure s;
  // The count has to be set before the offsets are assigned, because this structure is filled in
  // directly and not by the table builder.
  s.count = 5;
  for (int i = 0; i < 5; ++i) {
    s.fields[i].type = FieldType::kCharacter;
    s.fields[i].width = 60;
    tables::SetFieldName(s.fields[i], std::string(1, static_cast<char>('A' + i)));
  }
  tables::AssignOffsets(s);
  struct Case {
    int margin;
    int key_cell_width;
    std::vector<std::uint16_t> separators;
  };
  // Each separator lies one cell and one column after the last. Margin 0 steps by 62, from 1 to 63
  // up to 249; margin 3 steps by 65, and the step after 196 would give 261. With margin 99 the
  // key's cell would be 299 wide, so its right separator is held at 254.
  const Case cases[] = {
      {0, 61, {1, 63, 125, 187, 249}},
      {3, 61, {1, 66, 131, 196}},
      {99, 200, {1, 254}},  // the key alone would pass 254: its pieces narrow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margin);
    tables::TableOptions o;
    o.include.fill(1);
    o.include[0] = 0;
    o.cell_width.fill(61);
    // Only the key gets the width of the case; the other fields keep 61.
    o.cell_width[0] = static_cast<std::int16_t>(c.key_cell_width);
    o.margin = c.margin;
    const tables::TableLayout layout = BuildTableLayout(o, s, 1, '|');
    EXPECT_EQ(layout.separators, c.separators);
    // The heading ends at the last separator, so its length in bytes equals that column.
    EXPECT_EQ(layout.heading.size(), c.separators.back());
  }
}

// Whole exports over a work file in the test's directory.
class TableExportTest : public ::testing::Test {
 protected:
  // The work file and the include flags are global and outlive a test, so both are reset before
  // each one. The screen is needed because an export may open message boxes.
  void SetUp() override {
    harness::StartScreen();
    tables::ResetWorkFile();
    tables::ResetIncludeFlags();
  }
  void TearDown() override { tables::ResetWorkFile(); }

  // Writes a People table with the given number of records and makes it the current work file,
  // which Defaults and Export then use. The name matters too: without a typed name the document is
  // called PEOPLE.hwp.
  void Load(int records) {
    cwd_.WriteFile("PEOPLE.MOX", tables::test_support::TableOf(People(), Rows(records)));
    ASSERT_EQ(tables::LoadMoxFile("PEOPLE.MOX", false, nullptr), tables::LoadFailure::kNone);
  }
  // Resets the global options and returns a copy with the widest automatic widths. A file must be
  // loaded first, as the widths come from its structure. Changes a test makes to the copy do not
  // reach the global options.
  tables::TableOptions Defaults() {
    tables::SetTableDefaults();
    tables::TableOptions o = tables::CurrentTableOptions();
    SetAutomaticWidths(o, tables::Work().structure,
                       AutomaticRange(o, tables::Work().structure).maximum);
    return o;
  }
  int Export(const tables::TableOptions& o, const std::string& keys = "") {
    // Keys must be waiting before the export starts, because a message box reads them while the
    // call is still running.
    if (!keys.empty()) harness::QueueKeys(keys);
    // The status is 1 when the records were exported, and 0 when the export was refused or no
    // record matched.
    return harness::Run([&] { return WriteTableDocuments(o); }).status;
  }
  std::vector<std::string> Lines(const std::string& name) {
    return DocumentLines(cwd_.path() + "/" + name);
  }
  harness::TempCwd cwd_;
};

TEST_F(TableExportTest, OneRecordWithAndWithoutRowNumbers) {
  Load(1);
  tables::TableOptions o = Defaults();
  // The cells are 6, 5, 4, 8 and 10 wide, which with six separators gives 39 columns, one less
  // than the 40 asked for.
  ASSERT_EQ(Export(o), 1);
  EXPECT_EQ(
      Lines("PEOPLE.hwp"),
      (std::vector<std::string>{
          "┌──────┬─────┬────┬────────┬──────────┐", "│ 이름 │ CODE│점수│  날짜  │긴필드이름│",
          "├──────┼─────┼────┼────────┼──────────┤", "│김철수│C1   │  1 │93/05/17│     Y    │",
          "└──────┴─────┴────┴────────┴──────────┘"}));
  EXPECT_EQ(tables::LastExportedDocument(), "PEOPLE.hwp");
  // Row numbers add a column of 5 at the left, and the other cells keep their widths. The second
  // export replaces the document of the first.
  o.numbering = true;
  ASSERT_EQ(Export(o), 1);
  EXPECT_EQ(Lines("PEOPLE.hwp"),
            (std::vector<std::string>{"┌─────┬──────┬─────┬────┬────────┬──────────┐",
                                      "│번 호│ 이름 │ CODE│점수│  날짜  │긴필드이름│",
                                      "├─────┼──────┼─────┼────┼────────┼──────────┤",
                                      "│    1│김철수│C1   │  1 │93/05/17│     Y    │",
                                      "└─────┴──────┴─────┴────┴────────┴──────────┘"}));
}

TEST_F(TableExportTest, ASmallTableByteForByte) {
  // 이름 (character 4, the key) and N (numeric 1): the heading "│이름│N│"
  // has its separators at 1, 6 and 8; w = 7.
  const Structure s = tables::test_support::StructureOf(
      {{"이름"_jb, FieldType::kCharacter, 4}, {"N", FieldType::kNumeric, 1}});
  cwd_.WriteFile("T.MOX", tables::test_support::TableOf(s, {{"가나"_jb, "5"}}));
  ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  // The expected paragraphs hold codes and not bytes, so each syllable is looked up as one value.
  const std::uint16_t i = tables::test_support::Syllable("이"_jb),
                      reum = tables::test_support::Syllable("름"_jb),
                      ga = tables::test_support::Syllable("가"_jb),
                      na = tables::test_support::Syllable("나"_jb);
  struct Case {
    int style, state;
    std::vector<std::vector<std::uint16_t>> paragraphs;
  };
  // A syllable is one code but fills two columns, so the heading has 6 codes where the rules have
  // 8. In these cases every ruling code of style 4 is that of style 0 plus 44, as 179 becomes 223.
  // State 2 keeps the separators and puts 20 in place of the horizontal line.
  const Case cases[] = {
      {0,
       0,
       {{179, 188, 188, 188, 188, 180, 188, 181},
        {189, i, reum, 189, 'N', 189},
        {182, 188, 188, 188, 188, 183, 188, 184},
        {189, ga, na, 189, '5', 189},
        {185, 188, 188, 188, 188, 186, 188, 187}}},
      {4,
       0,  // thick double lines
       {{223, 232, 232, 232, 232, 224, 232, 225},
        {233, i, reum, 233, 'N', 233},
        {226, 232, 232, 232, 232, 227, 232, 228},
        {233, ga, na, 233, '5', 233},
        {229, 232, 232, 232, 232, 230, 232, 231}}},
      {0,
       2,
       {{189, 20, 20, 20, 20, 189, 20, 189},
        {189, i, reum, 189, 'N', 189},
        {189, 20, 20, 20, 20, 189, 20, 189},
        {189, ga, na, 189, '5', 189},
        {189, 20, 20, 20, 20, 189, 20, 189}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.state));
    // The most for this table is 9 and is taken as 8, which is where the last separator stands.
    // Fresh defaults keep one case's style out of the next.
    tables::TableOptions o = Defaults();
    o.line_style = c.style;
    o.line_state = c.state;
    ASSERT_EQ(Export(o), 1);
    tables::test_support::Bytes expected = tables::test_support::GeneratedTemplate();
    // Only the first 158 bytes of the template are kept; the paragraphs follow directly after
    // them.
    expected.resize(158);
    int number = 0;
    for (const auto& codes : c.paragraphs) {
      // Paragraphs are numbered from 0 within the document, and 7 is the width w given above.
      const tables::test_support::Bytes p = tables::test_support::Paragraph(codes, 7, number++);
      expected.insert(expected.end(), p.begin(), p.end());
    }
    const std::string written = cwd_.ReadFile("T.hwp");
    EXPECT_EQ(tables::test_support::Bytes(written.begin(), written.end()), expected);
  }
}

TEST_F(TableExportTest, TheWidestTableStatesTheLengthOfEveryParagraph) {
  // Ten character fields of 60 with Hangul texts, row numbers, margin 99
  // and the widest cells: every paragraph record's one-byte count is its
  // length (codes up to the closing 13), and no line passes 254.
  std::vector<tables::test_support::TableField> fields;
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) names.push_back("필드"_jb + std::to_string(i));
  // The fields keep pointers into the strings in names, so that vector must be complete before the
  // first pointer is taken and must not change afterwards. Growing it could move the strings.
  for (const auto& name : names) fields.push_back({name.c_str(), FieldType::kCharacter, 60});
  const Structure s = tables::test_support::StructureOf(fields);
  std::string text;
  // 30 syllables are 60 bytes, which fill a field completely.
  for (int i = 0; i < 30; ++i) text += "한"_jb;
  cwd_.WriteFile("WIDE.MOX",
                 tables::test_support::TableOf(s, {std::vector<std::string>(10, text)}));
  ASSERT_EQ(tables::LoadMoxFile("WIDE.MOX", false, nullptr), tables::LoadFailure::kNone);
  // Margin 0 lets several cells into the line, while 99 makes the very first ones meet the limit
  // of 254.
  for (const int margin : {0, 99}) {
    SCOPED_TRACE(margin);
    tables::TableOptions o = Defaults();
    o.numbering = true;
    o.margin = margin;
    ASSERT_EQ(Export(o), 1);
    const std::string doc = cwd_.ReadFile("WIDE.hwp");
    int paragraphs = 0;
    // Walks the records one after another: 27 fixed bytes, then as many two-byte codes as the
    // count at offset 1 states. A count of 10 puts the next record 47 bytes further on.
    for (std::size_t at = 158; at < doc.size(); ++paragraphs) {
      ASSERT_LE(at + 27, doc.size());
      // Read as unsigned, since counts above 127 would be negative in a signed char.
      const auto n = static_cast<std::uint8_t>(doc[at + 1]);
      const std::size_t end = at + 27 + 2 * std::size_t(n);
      // The end must lie inside the document before the two bytes in front of it are read.
      ASSERT_LE(end, doc.size()) << "paragraph " << paragraphs;
      // A count that had overflowed its one byte would lead to some other place in the text, where
      // the closing 13 is not found.
      EXPECT_EQ(doc[end - 2], 13) << "paragraph " << paragraphs << " is not " << int(n) << " long";
      EXPECT_EQ(doc[end - 1], 0);
      at = end;
    }
    // Without this a document with no paragraphs would pass, as the loop would never run.
    EXPECT_GE(paragraphs, 5) << "rules, heading and the record";
  }
}

TEST_F(TableExportTest, TheHeadingIsRepeatedOnEveryPage) {
  Load(3);
  tables::TableOptions o = Defaults();
  o.paper = tables::kUserPaper;
  // Five lines leave room for one record, so three records give three pages and 15 lines.
  o.user_page_length = 5;  // rule, heading, rule, record, rule
  ASSERT_EQ(Export(o), 1);
  const std::vector<std::string> lines = Lines("PEOPLE.hwp");
  ASSERT_EQ(lines.size(), 15u);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(lines[5 * page], "┌──────┬─────┬────┬────────┬──────────┐");
    EXPECT_EQ(lines[5 * page + 1], "│ 이름 │ CODE│점수│  날짜  │긴필드이름│");
    EXPECT_EQ(lines[5 * page + 4], "└──────┴─────┴────┴────────┴──────────┘");
  }
  EXPECT_EQ(lines[8], "│Lee   │C2   │  2 │93/05/17│     Y    │");
}

TEST_F(TableExportTest, ATableThatCrossesAPageStartsPageTwoAfterExactlyThePageLength) {
  // Seven lines a page: rule, heading, rule, then two records with the rule
  // after each; the seventh paragraph is the page's bottom, the eighth the
  // next page's top with its corners.
  Load(5);
  tables::TableOptions o = Defaults();
  o.paper = tables::kUserPaper;
  o.user_page_length = 7;
  ASSERT_EQ(Export(o), 1);
  const std::vector<std::string> lines = Lines("PEOPLE.hwp");
  const std::string top = "┌──────┬─────┬────┬────────┬──────────┐",
                    middle = "├──────┼─────┼────┼────────┼──────────┤",
                    bottom = "└──────┴─────┴────┴────────┴──────────┘",
                    heading = "│ 이름 │ CODE│점수│  날짜  │긴필드이름│";
  // Five records at two a page make 2, 2 and 1. The last page stops after its single record and
  // the bottom rule, at five lines.
  ASSERT_EQ(lines.size(), 7u + 7u + 5u);
  for (const std::size_t start : {0u, 7u, 14u}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(lines[start], top);
    EXPECT_EQ(lines[start + 1], heading);
    EXPECT_EQ(lines[start + 2], middle);
    // On the full pages a middle rule follows the first record; on the last page the same place is
    // already the bottom.
    EXPECT_EQ(lines[start + 4], start == 14 ? bottom : middle);
  }
  EXPECT_EQ(lines[6], bottom);
  EXPECT_EQ(lines[13], bottom);
  // Two records fit on page one, so page two opens with the third.
  EXPECT_EQ(lines[7 + 3], "│박    │C3   │  3 │93/05/17│     Y    │");
}

TEST_F(TableExportTest, TablesSplitIntoDocumentsOfThePagesAsked) {
  Load(3);
  tables::TableOptions o = Defaults();
  o.paper = tables::kUserPaper;
  o.user_page_length = 5;
  // One page to a document and one record to a page turn three records into three documents, the
  // second and third under continuation names.
  o.pages_per_document = 1;
  o.custom_name = true;
  o.name = "SALES";
  ASSERT_EQ(Export(o), 1);
  for (const char* name : {"SALES.hwp", "SALES1.HWP", "SALES2.HWP"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> lines = Lines(name);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "┌──────┬─────┬────┬────────┬──────────┐");
  }
  EXPECT_EQ(Lines("SALES2.HWP")[3], "│박    │C3   │  3 │93/05/17│     Y    │");
  EXPECT_FALSE(std::filesystem::exists(cwd_.path() + "/SALES3.HWP")) << "no empty document";
  // The name remembered is that of the last document written, not the name that was asked for.
  EXPECT_EQ(tables::LastExportedDocument(), "SALES2.HWP");
}

TEST_F(TableExportTest, LineStatesAndStyles) {
  Load(1);
  struct Case {
    int style, state;
    std::vector<std::string> lines;
  };
  // The cell widths are the same in every state. Without vertical lines the separator columns stay
  // as blanks, so the texts do not move. States 4 and 5 drop the rules altogether, leaving two
  // paragraphs where the others have five.
  const Case cases[] = {
      {3,
       0,
       {"╔══════╦═════╦════╦════════╦══════════╗", "║ 이름 ║ CODE║점수║  날짜  ║긴필드이름║",
        "╠══════╬═════╬════╬════════╬══════════╣", "║김철수║C1   ║  1 ║93/05/17║     Y    ║",
        "╚══════╩═════╩════╩════════╩══════════╝"}},
      {0,
       1,
       {"───────────────────────────────────────", "  이름   CODE 점수   날짜   긴필드이름 ",
        "───────────────────────────────────────", " 김철수 C1      1  93/05/17      Y     ",
        "───────────────────────────────────────"}},
      {0,
       2,
       {"│      │     │    │        │          │", "│ 이름 │ CODE│점수│  날짜  │긴필드이름│",
        "│      │     │    │        │          │", "│김철수│C1   │  1 │93/05/17│     Y    │",
        "│      │     │    │        │          │"}},
      {0,
       3,
       {"                                       ", "  이름   CODE 점수   날짜   긴필드이름 ",
        "                                       ", " 김철수 C1      1  93/05/17      Y     ",
        "                                       "}},
      {0,
       4,
       {"│ 이름 │ CODE│점수│  날짜  │긴필드이름│", "│김철수│C1   │  1 │93/05/17│     Y    │"}},
      {0,
       5,
       {"  이름   CODE 점수   날짜   긴필드이름 ", " 김철수 C1      1  93/05/17      Y     "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.state));
    tables::TableOptions o = Defaults();
    o.line_style = c.style;
    o.line_state = c.state;
    ASSERT_EQ(Export(o), 1);
    EXPECT_EQ(Lines("PEOPLE.hwp"), c.lines);
  }
}

TEST_F(TableExportTest, AConditionThatMatchesNothingLeavesTheHeadingOnly) {
  Load(3);
  tables::TableOptions o = Defaults();
  o.condition_on = true;
  // The condition list is global and not part of the options, so the clause can be changed between
  // the exports while o stays the same.
  tables::Condition& clause = tables::ConditionList()[0];
  // The clause is cleared first so that nothing from an earlier condition remains in it.
  clause = tables::Condition{};
  // Field 1 is CODE, and among three records only the second holds C2.
  clause.field = 1;
  clause.op = tables::kEqual;
  std::strcpy(clause.value.data(), "C2");
  ASSERT_EQ(Export(o), 1);
  EXPECT_EQ(Lines("PEOPLE.hwp").size(), 5u) << "the one record that matches";
  std::strcpy(clause.value.data(), "X");
  // The Esc closes the message that nothing was found. The status is 0, yet a document is still
  // written and replaces the one from the first export.
  EXPECT_EQ(Export(o, "<Esc>"), 0);
  EXPECT_TRUE(harness::TraceHas("해당자료 없음"));
  // The message under the box is gone with the screen it covered back.
  for (int x : {121, 200, 399}) EXPECT_EQ(harness::Pixel(x, 250), 0) << x;
  // Every box that saved the screen beneath it must have put it back, or an entry would be left on
  // the stack.
  EXPECT_EQ(hangul::ScreenStackCount(), 0);
  EXPECT_EQ(Lines("PEOPLE.hwp"),
            (std::vector<std::string>{"┌──────┬─────┬────┬────────┬──────────┐",
                                      "│ 이름 │ CODE│점수│  날짜  │긴필드이름│",
                                      "└──────┴─────┴────┴────────┴──────────┘"}));
}

TEST_F(TableExportTest, WidthsNotSetAreRefused) {
  Load(1);
  tables::SetTableDefaults();
  // The defaults are passed on without any widths set. The export stops at its message box, which
  // the Esc closes, before a document is created.
  EXPECT_EQ(Export(tables::CurrentTableOptions(), "<Esc>"), 0);
  EXPECT_TRUE(harness::TraceHas("오른쪽끝 설정"));
  EXPECT_FALSE(std::filesystem::exists(cwd_.path() + "/PEOPLE.hwp"));
}

}  // namespace
}  // namespace commands
