// Round trip: tables exported by the real program under the headless driver,
// with the keys going through the option menu, read back by the viewer's
// reader, line by line.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "harness/harness.h"
#include "hwp_reader.h"
#include "platform/johab.h"
#include "tables/table_builder.h"
#include "tables/table_options.h"

namespace commands {
namespace {

using tables::FieldType;

// 이름 character 10, CODE character 6, 점수 numeric 3, 날짜 date 8 and
// 비고사항적요 (a name of 12 bytes cut to 10: "비고사항적") character 2.
tables::Structure Table() {
  return tables::test_support::StructureOf({{"이름"_jb, FieldType::kCharacter, 10},
                                            {"CODE", FieldType::kCharacter, 6},
                                            {"점수"_jb, FieldType::kNumeric, 3},
                                            {"날짜"_jb, FieldType::kDate, 8},
                                            {"비고사항적"_jb, FieldType::kCharacter, 2}});
}

int RunDriver(const std::string& directory, const std::string& keys) {
  return harness::RunProgramWritingTo(
      {MODAON_BUILD_DIR "/tools/drive/modaon-drive", "--cwd", directory, "--key-text", keys}, 1,
      "/dev/null");
}

hwpview::Document ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  auto read = hwpview::ReadDocument(bytes);
  if (auto* reason = std::get_if<std::string>(&read)) ADD_FAILURE() << *reason;
  return std::holds_alternative<hwpview::Document>(read) ? std::get<hwpview::Document>(read)
                                                         : hwpview::Document{};
}

// The columns (one for a one-byte code, two for a syllable) at which the
// line-drawing codes of a paragraph stand.
std::vector<int> RulingColumns(const hwpview::Paragraph& p) {
  std::vector<int> columns;
  int column = 0;
  for (std::uint16_t code : p.codes) {
    if (code >= 179 && code <= 255 && code != 188) columns.push_back(column);
    column += hwpview::CodeColumns(code);
  }
  return columns;
}

TEST(TableExportDrive, ExportedTablesLineUpUnderTheHeadingSeparators) {
  harness::TempCwd cwd;
  const tables::Structure s = Table();
  cwd.WriteFile("T.MOX",
                tables::test_support::TableOf(s, {{"김철수"_jb, "AB-1", " 42", "93/05/17", "가"_jb},
                                                  {"Smith John"_jb, "XYZ", "  7", "  /  /  ", "x"},
                                                  {"한글과ABC"_jb, "", "100", "01/12/31", ""}}));
  tables::TableOptions o;
  o.include.fill(1);
  o.include[0] = 0;
  const int right_end = AutomaticRange(o, s).maximum;
  struct Case {
    std::string options;  // keys in the option menu
    std::vector<std::string> lines;
  };
  const std::string automatic = "E <Enter> " + std::to_string(right_end) + " <Enter>";
  const Case cases[] = {
      {automatic,
       {"┌──────────┬───────┬────┬────────┬──────────┐",
        "│   이름   │  CODE │점수│  날짜  │비고사항적│",
        "├──────────┼───────┼────┼────────┼──────────┤",
        "│김철수    │AB-1   │ 42 │93/05/17│가        │",
        "├──────────┼───────┼────┼────────┼──────────┤",
        "│Smith John│XYZ    │  7 │  /  /  │x         │",
        "├──────────┼───────┼────┼────────┼──────────┤",
        "│한글과ABC │       │100 │01/12/31│          │",
        "└──────────┴───────┴────┴────────┴──────────┘"}},
      // A margin of 2, row numbers, everything to the right, and 이름 set
      // by hand to 6 columns, so its texts wrap.
      {"M 2 <Enter> G <Up> <Enter> T <Down> <Enter> "
       "E <Down> <Enter> <Down> <Down> <Enter> 6 <Enter> <Esc> <Esc>",
       {"┌─────┬────────┬─────────┬─────┬──────────┬────────────┐",
        "│번 호│  이름  │   CODE  │ 점수│   날짜   │ 비고사항적 │",
        "├─────┼────────┼─────────┼─────┼──────────┼────────────┤",
        "│    1│ 김철수 │ AB-1    │  42 │ 93/05/17 │        가  │",
        "├─────┼────────┼─────────┼─────┼──────────┼────────────┤",
        "│    2│ Smith  │ XYZ     │   7 │   /  /   │        x   │",
        "│     │ John   │         │     │          │            │",
        "├─────┼────────┼─────────┼─────┼──────────┼────────────┤",
        "│    3│ 한글과 │         │ 100 │ 01/12/31 │            │",
        "│     │ ABC    │         │     │          │            │",
        "└─────┴────────┴─────────┴─────┴──────────┴────────────┘"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string keys = "<Esc> <Alt-O> <Enter> <Enter> <Alt-P> " + c.options + " R";
    ASSERT_EQ(RunDriver(cwd.path(), keys), 0);
    const hwpview::Document d = ReadBack(cwd.path() + "/T.hwp");
    std::vector<std::string> lines;
    for (const auto& p : d.paragraphs) lines.push_back(hwpview::ParagraphText(p));
    EXPECT_EQ(lines, c.lines);
    // Every separator and crossing stands in the heading's columns.
    ASSERT_GE(d.paragraphs.size(), 2u);
    const std::vector<int> heading = RulingColumns(d.paragraphs[1]);
    for (const auto& p : d.paragraphs)
      EXPECT_EQ(RulingColumns(p), heading) << hwpview::ParagraphText(p);
  }
}

}  // namespace
}  // namespace commands
