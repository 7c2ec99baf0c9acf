// The dBASE commands through the whole program: a CP949 table edited in
// place, converted to .MOX, and text it cannot hold refused at the field.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/johab.h"
#include "shell_fixture.h"
#include "tables/dbase_builder.h"
#include "tables/dictionary.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"

namespace shell::test_support {
namespace {

using tables::test_support::Cp949;
using tables::test_support::DbfBytes;
using tables::test_support::DbfField;
using tables::test_support::DbfRecord;

const std::vector<DbfField> kFields = {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"BORN", 'D', 8}};
constexpr std::size_t kRecordTwoName = 32 + 96 + 1 + 22 + 1;

// The about screen closed, the dBASE load (drive, file), the entry form on
// the last record.
constexpr const char* kLoadAndEdit = "<Esc> <Ctrl-O> <Enter> <Enter> <Alt-A> <PgUp>";

using DbaseCommands = ShellTest;

TEST_F(DbaseCommands, EditingACp949RecordRewritesThatFieldAlone) {
  const std::string before = DbfBytes(
      kFields, {{{Cp949("홍길동"), " 42", "19920315"}}, {{Cp949("김철수"), "  7", "20241231"}}});
  cwd.WriteFile("T.DBF", before);
  // 김철수 deleted, 바 typed (2-beolsik q k), the form left with 예.
  RunProgramWith(std::string(kLoadAndEdit) + " <Del> <Del> <Del> q k <Enter> <Esc> <Enter>");
  std::string expected = before;
  expected.replace(kRecordTwoName, 10, Cp949("바") + std::string(8, ' '));
  EXPECT_EQ(cwd.ReadFile("T.DBF"), expected);
}

TEST_F(DbaseCommands, TextTooLongForAUtf8FieldIsRefusedThere) {
  const std::string before = DbfBytes(kFields, {{{"abc"}}, {{"def"}}});
  cwd.WriteFile("T.DBF", before);
  cwd.WriteFile("T.CPG", "UTF-8");
  // 가나다라: eight bytes in Johab, twelve in UTF-8.
  RunProgramWith(std::string(kLoadAndEdit) + " <Del> <Del> <Del> r k s k e k f k <Enter>");
  EXPECT_TRUE(TraceHas("필드길이 초과"));
  EXPECT_TRUE(TraceHas("dBASE화일에 저장하면 필드의 길이를 넘습니다."));
  EXPECT_EQ(cwd.ReadFile("T.DBF"), before);
}

TEST_F(DbaseCommands, ConversionWritesTheMoxFileBesideTheTable) {
  const std::string dbf = DbfBytes(kFields, {{{Cp949("홍길동"), " 42", "19920315"}, true},
                                             {{Cp949("김철수"), "  7", "20241231"}}});
  cwd.WriteFile("ABC.DBF", dbf);
  // Load, Ctrl-H, an empty title and password.
  RunProgramWith("<Esc> <Ctrl-O> <Enter> <Enter> <Ctrl-H> <Enter> <Enter>");
  EXPECT_TRUE(TraceHas("제목 기입"));
  EXPECT_TRUE(TraceHas("암호 설정"));
  EXPECT_EQ(cwd.ReadFile("ABC.DBF"), dbf);
  tables::ResetWorkFile();
  ASSERT_EQ(tables::LoadMoxFile("ABC.MOX", true, nullptr), tables::LoadFailure::kNone);
  EXPECT_EQ(tables::Work().record_count, 2u);
  const tables::RecordNode* first = tables::WindowFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(platform::johab::ToUtf8(tables::FieldText(first->buffer, 0)), "홍길동");
  EXPECT_TRUE(tables::IsMarkedDeleted(1));
  EXPECT_EQ(tables::FieldText(first->next->buffer, 2), "24/12/31");
  tables::ResetWorkFile();

  // A second time the name is taken: another is asked for.
  harness::ClearTrace();
  RunProgramWith(
      "<Esc> <Ctrl-O> <Enter> <Enter> <Ctrl-H> <Shift-Space> NEW <Enter> <Enter> <Enter>");
  EXPECT_TRUE(TraceHas("변환해서 저장할 화일이름은 ?"));
  EXPECT_FALSE(cwd.ReadFile("NEW.MOX").empty());
}

TEST_F(DbaseCommands, ConversionOfAMoxWorkFileIsRefused) {
  std::ifstream in(std::string(MODAON_FIXTURES_DIR) + "/mox/plain.mox", std::ios::binary);
  cwd.WriteFile("P.MOX", std::string(std::istreambuf_iterator<char>(in), {}));
  RunProgramWith("<Esc> <Alt-O> <Enter> <Enter> <Ctrl-H>");
  EXPECT_TRUE(TraceHas("dBASE화일이 아닙니다."));
  EXPECT_TRUE(TraceHas("현재 작업중인 화일이 dBASE의 자료화일이 아닙니다."));
}

// A .MOX table of `fields` character fields titled `title`, no records.
std::string Table(int fields, const std::string& title) {
  tables::Structure s;
  s.count = static_cast<std::int16_t>(fields);
  for (int i = 0; i < fields; ++i) {
    s.fields[static_cast<std::size_t>(i)].type = tables::FieldType::kCharacter;
    s.fields[static_cast<std::size_t>(i)].width = static_cast<std::int16_t>(3 + i);
    tables::SetFieldName(s.fields[static_cast<std::size_t>(i)], "F" + std::to_string(i));
  }
  tables::AssignOffsets(s);
  const auto bytes = tables::EncodeHeader(s, static_cast<std::uint16_t>(tables::RecordLengthOf(s)),
                                          0, 0, title, "");
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(DbaseCommands, DictionaryRegistersTwoAndStartsAFileFromTheSecond) {
  cwd.WriteFile("A.MOX", Table(2, "ALPHA"));
  cwd.WriteFile("B.MOX", Table(4, "BETA"));
  cwd.WriteFile("C.MOX", Table(1, ""));
  // Register A, then B (the chooser's second name), then C, whose empty
  // title asks for a name until one is typed.
  RunProgramWith(
      "<Esc> <Alt-L> <Down> <Enter> <Enter> "
      "<Alt-L> <Down> <Enter> <Right> <Enter> "
      "<Alt-L> <Down> <Enter> <Right> <Right> <Enter> <Enter> 123 <Enter> "
      // Choose the second name, save it as NEW with no password.
      "<Alt-L> <Enter> <Right> <Enter> <Shift-Space> NEW <Enter> <Enter>");
  EXPECT_EQ(TraceCount("제목 기입"), 2);
  EXPECT_TRUE(TraceHas("자료틀을 고르세요"));
  const std::string dic = cwd.ReadFile("MOA.DIC");
  const std::vector<std::uint8_t> bytes(dic.begin(), dic.end());
  const tables::Dictionary d = tables::ParseDictionary(bytes);
  ASSERT_EQ(d.entries.size(), 3u);
  EXPECT_EQ(d.entries[0].name, "ALPHA");
  EXPECT_EQ(d.entries[1].name, "BETA");
  EXPECT_EQ(d.entries[2].name, "123");
  EXPECT_EQ(d.length, dic.size());
  std::string expected = Table(4, "BETA");
  EXPECT_EQ(cwd.ReadFile("NEW.MOX"), expected);
}

TEST_F(DbaseCommands, ChoosingWithoutADictionarySaysSo) {
  RunProgramWith("<Esc> <Alt-L> <Enter>");
  EXPECT_TRUE(TraceHas("MOA.DIC화일을 열 수 없습니다."));
}

}  // namespace
}  // namespace shell::test_support
