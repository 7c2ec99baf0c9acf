// The structure editor, the record rewrite and pack driven by keys through
// the whole program: a new file of five fields created and loaded again,
// a structure change of a file with records checked byte by byte, the
// refusals and the abandon.
#include <cstdint>
#include <string>
#include <vector>

#include "harness/session.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"
#include "shell_fixture.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/structure.h"
#include "tables/table_builder.h"

namespace shell::test_support {
namespace {

using tables::FieldType;

// The five types, the last computed as NUM * 2; then saved with the title 1.
constexpr std::string_view kFiveFields =
    "<Esc> <Alt-C> <Hangul> test <Enter> "
    "NAME <Enter> <Enter> 10 <Enter> "
    "NUM <Enter> <Down> <Enter> 5 <Enter> "
    "FLAG <Enter> <Down> <Down> <Enter> "
    "DAY <Enter> <Down> <Down> <Down> <Enter> "
    "CALC <Enter> <Down> <Down> <Down> <Down> <Enter> "
    "<Enter> <Right> <Right> <Enter> <Down> <Enter> 2 <Enter> <Right> <Enter> "
    "<Enter> <Enter> "
    "<Alt-S> 1 <Enter> <Enter> <Right> <Enter> ";

tables::MoxHeader HeaderOf(const std::string& bytes) {
  tables::MoxHeader header;
  EXPECT_EQ(tables::ParseHeader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                bytes.size(), header),
            tables::HeaderStatus::kOk);
  return header;
}

// NAME (character 6) and NUM (numeric 4): records of 18 bytes.
tables::Structure NameAndNumber() {
  return tables::test_support::StructureOf(
      {{"NAME", FieldType::kCharacter, 6}, {"NUM", FieldType::kNumeric, 4}});
}

// A table of NAME and NUM with three records, the second one marked deleted.
std::string ThreeRecords() {
  std::string bytes = tables::test_support::TableOf(
      NameAndNumber(), {{"ab", "  12"}, {"cdef", "1234"}, {"x", "   7"}}, "T");
  bytes[bytes.size() - 2 * 18 - 1] = '*';  // the mark in front of record 2
  return bytes;
}

using StructureCommands = ShellTest;

TEST_F(StructureCommands, NewFileOfFiveTypesCreatedAndLoadedAgain) {
  RunProgramWith(std::string(kFiveFields) + "<Alt-V> <Esc> <Alt-O> <Enter> <Enter> <Alt-V>");
  const std::string bytes = cwd.ReadFile("TEST.MOX");
  ASSERT_EQ(bytes.size(), tables::MoxDataStart(5)) << "no records";
  const tables::MoxHeader header = HeaderOf(bytes);
  EXPECT_EQ(header.title, "1");
  EXPECT_EQ(header.record_count, 0u);
  const auto& f = header.structure.fields;
  const struct {
    const char* name;
    FieldType type;
    int width;
  } expected[] = {{"NAME", FieldType::kCharacter, 10},
                  {"NUM", FieldType::kNumeric, 5},
                  {"FLAG", FieldType::kLogical, 1},
                  {"DAY", FieldType::kDate, 8},
                  {"CALC", FieldType::kComputed, 6}};
  ASSERT_EQ(header.structure.count, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tables::FieldName(f[i]), expected[i].name);
    EXPECT_EQ(f[i].type, expected[i].type) << i;
    EXPECT_EQ(f[i].width, expected[i].width) << i;
  }
  EXPECT_EQ(header.record_length, 14 + 9 + 5 + 12 + 10);
  // NUM * 2: operand slot 1, multiply, the constant 2.
  EXPECT_EQ(f[4].operands[0], 1);
  EXPECT_EQ(f[4].operators[0], 2);
  EXPECT_EQ(f[4].operands[1], 25);
  EXPECT_EQ(f[4].constants[1], 2);
  EXPECT_EQ(f[4].operators[1], 27);
  // The structure view of the new work file, and again after loading it.
  for (const char* line :
       {"  1   NAME        문자형      10  보통", "  2   NUM         숫자형       5  보통",
        "  3   FLAG        논리형       1  보통", "  4   DAY         날짜형       8  보통",
        "  5   CALC        계산형       6  보통"})
    EXPECT_EQ(TraceCount(line), 2) << line;
  EXPECT_TRUE(TraceHas("TEST.MOX"));
}

TEST_F(StructureCommands, StructureChangeRewritesEveryRecord) {
  const std::string before = ThreeRecords();
  cwd.WriteFile("T.MOX", before);
  // NUM widened to 6, DAY added after it, then saved with the title 2.
  RunProgramWith(
      "<Esc> <Alt-O> <Enter> <Enter> <Alt-E> <Down> <Enter> <Enter> 6 <Enter> "
      "<Hangul> DAY <Enter> <Down> <Down> <Down> <Enter> <Alt-S> 2 <Enter> <Enter>");
  EXPECT_EQ(cwd.ReadFile("T.BAK"), before);
  const std::string after = cwd.ReadFile("T.MOX");
  const tables::MoxHeader header = HeaderOf(after);
  EXPECT_EQ(header.title, "2");
  ASSERT_EQ(header.structure.count, 3);
  EXPECT_EQ(header.record_length, 32);
  const std::size_t d = tables::MoxDataStart(3);
  ASSERT_EQ(after.size(), d + 3 * 32);
  const std::string records = after.substr(d - 1);
  auto slot = [](char mark, const char* name, const char* number) {
    std::string s(1, mark);
    std::string r(32, '\0');
    r.replace(0, std::strlen(name), name);
    r.replace(10, 6, number);
    r.replace(20, 8, "  /  /  ");
    return s + r.substr(0, 31);
  };
  EXPECT_EQ(records, slot('\0', "ab", "    12") + slot('*', "cdef", "  1234") +
                         slot('\0', "x", "     7") + std::string(1, '\0'));
  EXPECT_TRUE(TraceHas("자료틀을 수정하고 있습니다."));
}

// The structure change offers the stored title and password: confirmed,
// they stay (the file still asks for its password); erased, there is none.
TEST_F(StructureCommands, StructureChangeOffersTheTitleAndPassword) {
  std::string bytes = ThreeRecords();
  const std::vector<std::uint8_t> header = tables::EncodeHeader(
      NameAndNumber(), 18, 0, 3, "성적표"_jb, "k");
  bytes.replace(0, tables::MoxDataStart(2) - 1,
                std::string(header.begin(), header.begin() + (tables::MoxDataStart(2) - 1)));
  const struct {
    const char* answers;
    const char* title;
    const char* password;
  } cases[] = {
      {"<Enter> <Enter>", "성적표"_jb, "k"},
      {"<Del> <Del> <Del> <Enter> <Del> <Enter>", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    SetUp();
    cwd.WriteFile("T.MOX", bytes);
    RunProgramWith(std::string("<Esc> <Alt-O> <Enter> <Enter> <Shift-Space> k <Enter> ") +
                   "<Alt-E> <Alt-S> " + c.answers);
    EXPECT_TRUE(TraceHas("자료틀을 수정하고 있습니다."));
    const tables::MoxHeader after = HeaderOf(cwd.ReadFile("T.MOX"));
    EXPECT_EQ(after.title, c.title);
    EXPECT_EQ(after.password, c.password);
  }
}

TEST_F(StructureCommands, NarrowedNumberAsksAndStars) {
  cwd.WriteFile("T.MOX", ThreeRecords());
  // NUM narrowed to 2: "  12" and "   7" fit, "1234" does not.
  const std::string keys =
      "<Esc> <Alt-O> <Enter> <Enter> <Alt-E> <Down> <Enter> <Enter> 2 <Enter> <Alt-S> ";
  // 아니오: the change is dropped and the file reloaded as it was.
  RunProgramWith(keys + "<Right> <Enter>");
  EXPECT_TRUE(TraceHas("1개의 값이 줄어든 필드에 들어가지 않습니다."));
  EXPECT_EQ(cwd.ReadFile("T.MOX"), ThreeRecords());
  EXPECT_EQ(cwd.ReadFile("T.BAK"), "");
  SetUp();
  cwd.WriteFile("T.MOX", ThreeRecords());
  RunProgramWith(keys + "<Enter> 3 <Enter> <Enter>");
  const std::string after = cwd.ReadFile("T.MOX");
  const std::size_t d = tables::MoxDataStart(2);
  ASSERT_EQ(after.size(), d + 3 * 16);
  EXPECT_EQ(after.substr(d + 10, 2), "12");
  EXPECT_EQ(after.substr(d + 16 + 10, 2), "**");
  EXPECT_EQ(after.substr(d + 32 + 10, 2), " 7");
}

TEST_F(StructureCommands, FourteenFieldsAndLengthRefusals) {
  // Field 1: 61 is refused and asked again, 5 taken; fields 2 to 14 take
  // the default length; the fourteenth's Enter says 최대 필드 and the
  // cursor stays on it, so Up and Down come back to it unchanged.
  std::string keys =
      "<Esc> <Alt-C> <Hangul> many <Enter> F1 <Enter> <Enter> 61 <Enter> <Esc> 5 <Enter> ";
  for (int i = 2; i <= 14; ++i) keys += "F" + std::to_string(i) + " <Enter> <Enter> <Enter> ";
  keys += "<Esc> <Up> <Down> <Alt-S> 1 <Enter> <Enter> <Right> <Enter>";
  RunProgramWith(keys);
  EXPECT_TRUE(TraceHas("문자형의 최대길이는 60입니다.ESC키를 누르셔요."));
  EXPECT_TRUE(TraceHas("생성할 수 있는 최대의 필드는 14개로 제한되어 있습니다."));
  // Up from slot 8 goes to the bottom of the left column.
  EXPECT_TRUE(TraceHas("43 231 "));
  const tables::MoxHeader header = HeaderOf(cwd.ReadFile("MANY.MOX"));
  ASSERT_EQ(header.structure.count, 14);
  EXPECT_EQ(header.structure.fields[0].width, 5);
  for (int i = 1; i < 14; ++i) {
    EXPECT_EQ(header.structure.fields[i].width, 20) << i;
    EXPECT_EQ(tables::FieldName(header.structure.fields[i]), "F" + std::to_string(i + 1));
  }
}

TEST_F(StructureCommands, FieldUsedByAFormulaKeepsItsTypeAndStays) {
  // NUM, then CALC = NUM + 1; back on NUM: 문자형 is refused, Ctrl-D too.
  RunProgramWith(
      "<Esc> <Alt-C> <Hangul> calc <Enter> NUM <Enter> <Down> <Enter> <Enter> "
      "CALC <Enter> <Down> <Down> <Down> <Down> <Enter> <Enter> <Enter> <Down> <Enter> 1 <Enter> "
      "<Right> <Enter> <Enter> <Enter> <Up> <Up> <Enter> <Up> <Enter> <Esc> <Enter> <Up> <Ctrl-D> "
      "<Esc> "
      "<Alt-S> 1 <Enter> <Enter> <Right> <Enter>");
  EXPECT_TRUE(TraceHas("필드의 형태를 바꿀 수 가 없습니다."));
  EXPECT_TRUE(TraceHas("삭제를 할 수 없습니다."));
  const tables::MoxHeader header = HeaderOf(cwd.ReadFile("CALC.MOX"));
  ASSERT_EQ(header.structure.count, 2);
  EXPECT_EQ(header.structure.fields[0].type, FieldType::kNumeric);
  EXPECT_EQ(header.structure.fields[1].type, FieldType::kComputed);
}

TEST_F(StructureCommands, SaveWithoutAFieldSavesNothingAndSaysWhy) {
  RunProgramWith("<Esc> <Alt-C> <Hangul> empty <Enter> <Alt-S> <Esc> <Esc> <Enter>");
  EXPECT_TRUE(TraceHas("완성된 필드가 하나도 없어서 저장할 수 없습니다."));
  EXPECT_EQ(cwd.ReadFile("EMPTY.MOX"), "");
  EXPECT_FALSE(tables::WorkFileSet());
}

TEST_F(StructureCommands, AbandonedChangeReloadsTheFile) {
  cwd.WriteFile("T.MOX", ThreeRecords());
  RunProgramWith("<Esc> <Alt-O> <Enter> <Enter> <Alt-E> <Ctrl-D> <Esc> <Enter> <Alt-V>");
  EXPECT_EQ(cwd.ReadFile("T.MOX"), ThreeRecords());
  EXPECT_TRUE(TraceHas("  1   NAME        문자형       6  보통"));
}

TEST_F(StructureCommands, RefusalsBeep) {
  cwd.WriteFile("T.MOX", ThreeRecords());
  // Up at slot 0, Ctrl-D on the open slot, Alt-I on an empty name.
  RunProgramWith("<Esc> <Alt-O> <Enter> <Enter> <Alt-E> <Up> <Down> <Down> <Ctrl-D> <Alt-I>");
  EXPECT_GE(harness::Beeps().size(), 6u);
}

// Ten records R1..R10 with NUM = r right-aligned in 4.
std::string TenRecords() {
  std::vector<std::vector<std::string>> records;
  for (int r = 1; r <= 10; ++r) {
    const std::string number = std::to_string(r);
    records.push_back({"R" + number, std::string(4 - number.size(), ' ') + number});
  }
  return tables::test_support::TableOf(NameAndNumber(), records, "T");
}

// NUM = 3 OR NUM = 7, from the field list on.
constexpr std::string_view kThreeOrSeven =
    "<Down> <Enter> <Enter> 3 <Enter> <Down> <Down> <Enter> <Down> <Enter> <Enter> 7 <Enter> "
    "<Enter> ";
constexpr std::string_view kLoad = "<Esc> <Alt-O> <Enter> <Enter> ";

char MarkOf(const std::string& bytes, int record) {
  return bytes[tables::MoxDataStart(2) + (record - 1) * 18 - 1];
}

TEST_F(StructureCommands, DeleteRecallAndPackByCondition) {
  cwd.WriteFile("T.MOX", TenRecords());
  const std::string keys = std::string(kLoad) + "<Alt-D> " + std::string(kThreeOrSeven) + "<Esc> ";
  RunProgramWith(keys);
  EXPECT_TRUE(TraceHas("자료를 삭제하고 있습니다."));
  EXPECT_TRUE(TraceHas("자료삭제 완료"));
  EXPECT_TRUE(TraceHas("2개의 레코드를 삭제했습니다."));
  std::string bytes = cwd.ReadFile("T.MOX");
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(MarkOf(bytes, r), r == 3 || r == 7 ? '*' : '\0') << r;

  // The same delete again finds them listed: nothing to count. Recall then
  // recalls both, every window of the scan listing its marked records.
  SetUp();
  cwd.WriteFile("T.MOX", bytes);
  RunProgramWith(keys + "<Alt-R> " + std::string(kThreeOrSeven) + "<Esc>");
  EXPECT_TRUE(TraceHas("삭제 할 레코드가 없습니다."));
  EXPECT_TRUE(TraceHas("자료를 되살리고 있습니다."));
  EXPECT_TRUE(TraceHas("2개의 레코드를 되살렸습니다."));
  bytes = cwd.ReadFile("T.MOX");
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(MarkOf(bytes, r), '\0') << r;

  // Delete and pack: eight records, the backup with all ten.
  SetUp();
  cwd.WriteFile("T.MOX", TenRecords());
  RunProgramWith(keys + "<Ctrl-D> <Enter> <Esc>");
  EXPECT_TRUE(TraceHas("8개의 레코드를 복사했습니다."));
  bytes = cwd.ReadFile("T.MOX");
  EXPECT_EQ(bytes.size(), tables::MoxDataStart(2) + 8 * 18);
  EXPECT_EQ(HeaderOf(bytes).record_count, 8u);
  EXPECT_EQ(cwd.ReadFile("T.BAK").size(), TenRecords().size());
}

TEST_F(StructureCommands, ConditionMatchingNothingSaysSo) {
  cwd.WriteFile("T.MOX", TenRecords());
  RunProgramWith(std::string(kLoad) + "<Alt-R> " + std::string(kThreeOrSeven) + "<Esc>");
  EXPECT_TRUE(TraceHas("되살릴 레코드없음"));
  EXPECT_EQ(cwd.ReadFile("T.MOX"), TenRecords());
}

}  // namespace
}  // namespace shell::test_support

namespace shell::test_support {
namespace {

TEST_F(StructureCommands, FailedRewriteSaysSoAndReloadsTheFile) {
  const std::string before = ThreeRecords();
  cwd.WriteFile("T.MOX", before);
  platform::FailNextReplacementAt(platform::ReplacementStep::kWrite);
  RunProgramWith(
      "<Esc> <Alt-O> <Enter> <Enter> <Alt-E> <Down> <Enter> <Enter> 6 <Enter> <Alt-S> 2 <Enter> "
      "<Enter> <Esc> <Alt-V>");
  platform::FailNextReplacementAt(platform::ReplacementStep::kNone);
  EXPECT_TRUE(TraceHas("쓰기 실패"));
  EXPECT_EQ(cwd.ReadFile("T.MOX"), before);
  EXPECT_EQ(cwd.ReadFile("T.BAK"), "");
  EXPECT_TRUE(TraceHas("  2   NUM         숫자형       4  보통")) << "the structure as on disk";
}

TEST_F(StructureCommands, ARewriteWhoseNewFileCannotBeMadeSaysSoAndKeepsTheEdit) {
  const std::string before = ThreeRecords();
  cwd.WriteFile("T.MOX", before);
  platform::FailNextReplacementAt(platform::ReplacementStep::kCreate);
  // NUM made 6 wide and saved: the new file cannot be made, the box says
  // so, and the editor is still there with the change; saved again, it
  // takes.
  RunProgramWith(
      "<Esc> <Alt-O> <Enter> <Enter> <Alt-E> <Down> <Enter> <Enter> 6 <Enter> <Alt-S> 2 <Enter> "
      "<Enter> <Esc> <Alt-S> 2 <Enter> <Enter> <Alt-V>");
  platform::FailNextReplacementAt(platform::ReplacementStep::kNone);
  EXPECT_TRUE(TraceHas("화일 열기실패"));
  EXPECT_EQ(cwd.ReadFile("T.BAK"), before);
  EXPECT_TRUE(TraceHas("  2   NUM         숫자형       6  보통")) << "the change saved";
}

// The editor keeps the screen under its top part (the menu bar among it)
// aside and puts it back over the main screen drawn again, whichever way
// it ends.
TEST_F(StructureCommands, TheMenuBarAndTheMainScreenComeBackAfterTheEditor) {
  const char* const endings[] = {
      "<Alt-E> <Esc> <Enter>",                      // change abandoned
      "<Alt-E> <Alt-S> <Enter> <Enter>",            // change saved
      "<Alt-C> <Hangul> zz <Enter> <Esc> <Enter>",  // new structure abandoned
  };
  for (const char* ending : endings) {
    SCOPED_TRACE(ending);
    SetUp();
    cwd.WriteFile("T.MOX", ThreeRecords());
    harness::QueueKeys("<Esc> <Alt-O> <Enter> <Enter>");
    ::testing::internal::CaptureStdout();
    std::vector<int> differing;
    {
      harness::Session session([] { return shell::RunProgram(); });
      const platform::VideoMemory before = platform::Vram();
      session.Keys(ending);
      differing = DifferingRows(before, platform::Vram());
      session.Finish();
    }
    ::testing::internal::GetCapturedStdout();
    // Only the status line may differ (a new structure leaves no work file).
    differing.erase(
        std::remove_if(differing.begin(), differing.end(), [](int y) { return y >= 440; }),
        differing.end());
    EXPECT_EQ(differing, std::vector<int>());
  }
}

}  // namespace
}  // namespace shell::test_support
