// Sort, merge and split as the user meets them: driven by keys through the
// whole program on small files, the output files' bytes checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/query/reorganise_files.h"
#include "commands/query/sort_command.h"
#include "dialogs/colour_scheme.h"
#include "harness/harness.h"
#include "harness/read_error.h"
#include "harness/session.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"
#include "shell/shell_fixture.h"
#include "tables/merge_split.h"
#include "tables/mox_format.h"
#include "tables/sort_engine.h"

namespace commands {
namespace {

using shell::test_support::ShellTest;

tables::Structure TwoFields() {
  tables::Structure s;
  s.count = 2;
  for (int i = 0; i < 2; ++i) {
    s.fields[i].type = tables::FieldType::kCharacter;
    s.fields[i].width = 6;
    tables::SetFieldName(s.fields[i], i == 0 ? "KEY" : "REST");
  }
  tables::AssignOffsets(s);
  return s;
}

struct Row {
  std::string key, rest;
  bool deleted = false;
};

// A current-layout table of the rows, each record's mark in front of it.
std::string TableOf(const std::vector<Row>& rows) {
  const tables::Structure s = TwoFields();
  const auto L = static_cast<std::uint16_t>(tables::RecordLengthOf(s));
  const std::vector<std::uint8_t> header =
      tables::EncodeHeader(s, L, 0, static_cast<std::uint32_t>(rows.size()), "T", "");
  std::string bytes(header.begin(), header.end() - 1);
  for (const Row& r : rows) {
    std::string slot(L, '\0');
    slot[0] = r.deleted ? '*' : '\0';
    slot.replace(1, r.key.size(), r.key);
    slot.replace(1 + s.fields[1].offset, r.rest.size(), r.rest);
    bytes += slot;
  }
  return bytes + '\0';
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first field's texts of a table's records, a '*' in front of marked ones.
std::vector<std::string> Keys(const std::string& bytes) {
  const tables::Structure s = TwoFields();
  const std::uint32_t L = tables::RecordLengthOf(s);
  const std::uint32_t start = tables::MoxDataStart(2) - 1;
  std::vector<std::string> keys;
  for (std::size_t at = start; at + L <= bytes.size(); at += L) {
    const char* key = bytes.data() + at + 1;
    keys.push_back(std::string(bytes[at] == '*' ? "*" : "") + std::string(key, strnlen(key, 10)) +
                   "/" + std::string(key + 10, strnlen(key + 10, 10)));
  }
  return keys;
}

const char* kLoad = "<Esc> <Alt-O> <Enter> <Enter> ";

class Reorganise : public ShellTest {};

TEST_F(Reorganise, SortOnTwoKeysWritesTheEngineOrderUnderTheNewName) {
  const std::string work = TableOf({{"B", "2"}, {"A", "9", true}, {"B", "1"}, {"A", "9"}});
  cwd.WriteFile("WORK.MOX", work);
  // Pick REST, then KEY (the pick ends with the last field); the name in English.
  RunProgramWith(std::string(kLoad) +
                 "<Alt-S> <Down> <Enter> <Up> <Enter> <Shift-Space> OUT <Enter>");
  EXPECT_TRUE(harness::ScriptDone());
  const std::string out = Read(cwd.path() + "/OUT.MOX");
  EXPECT_EQ(Keys(out), (std::vector<std::string>{"B/1", "B/2", "A/9", "*A/9"}));
  EXPECT_EQ(out.substr(0, tables::MoxDataStart(2) - 1),
            work.substr(0, tables::MoxDataStart(2) - 1));
  EXPECT_EQ(out.size(), work.size());
  EXPECT_EQ(Read(cwd.path() + "/WORK.MOX"), work);
}

TEST_F(Reorganise, MoreThanAThousandRecordsShowTheProgressWindow) {
  std::vector<Row> rows;
  for (int i = 0; i < 1500; ++i) rows.push_back({std::to_string((i * 7919) % 1500), "x"});
  cwd.WriteFile("WORK.MOX", TableOf(rows));
  RunProgramWith(std::string(kLoad) + "<Alt-S> <Enter> <Right> <Shift-Space> OUT <Enter>");
  EXPECT_TRUE(TraceHas("정렬(SORT) 중입니다."));
  EXPECT_TRUE(TraceHas("0   10  20  30  40  50  60  70  80  90  100"));
  const std::vector<std::string> keys = Keys(Read(cwd.path() + "/OUT.MOX"));
  ASSERT_EQ(keys.size(), 1500u);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(Reorganise, AnOutputNamedAfterAnInputIsRefusedBeforeTheOverwriteQuestion) {
  const std::string work = TableOf({{"B", "2"}, {"A", "1"}});
  const char* cases[] = {
      "<Alt-S> <Enter> <Right> <Shift-Space> WORK <Enter> <Esc>",
      "<Alt-M> <Right> <Enter> <Shift-Space> WORK <Enter> <Esc>",
      "<Alt-M> <Right> <Enter> <Shift-Space> ZOTHER <Enter> <Esc>",
      "<Ctrl-S> <Enter> <Enter> <Shift-Space> A <Enter> <Enter> WORK <Enter> <Esc>",
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    SetUp();
    cwd.WriteFile("WORK.MOX", work);
    cwd.WriteFile("ZOTHER.MOX", TableOf({{"C", "3"}}));
    RunProgramWith(std::string(kLoad) + keys);
    EXPECT_TRUE(harness::ScriptDone());
    EXPECT_TRUE(TraceHas("화일이름이 같음"));
    EXPECT_FALSE(TraceHas("덮어 씌울까요"));
    EXPECT_EQ(Read(cwd.path() + "/WORK.MOX"), work);
    EXPECT_EQ(Read(cwd.path() + "/ZOTHER.MOX"), TableOf({{"C", "3"}}));
  }
}

TEST_F(Reorganise, ASortPickEndedBeforeAnyKeyWritesNothing) {
  cwd.WriteFile("WORK.MOX", TableOf({{"B", "2"}, {"A", "1"}}));
  RunProgramWith(std::string(kLoad) + "<Alt-S> <Right>");
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_FALSE(TraceHas("정렬해서 저장할 화일 이름은"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cwd.path())) ++files;
  EXPECT_EQ(files, 2u);  // WORK.MOX and MOA.CFG
}

TEST_F(Reorganise, MergeTakesTheOtherFilesEqualRecordFirstAndKeepsMarks) {
  cwd.WriteFile("WORK.MOX", TableOf({{"A", "w"}, {"C", "w", true}, {"E", "w"}}));
  cwd.WriteFile("ZOTHER.MOX", TableOf({{"C", "o"}, {"D", "o"}}));
  // The chooser lists ZOTHER.MOX second; 무조건 병합.
  RunProgramWith(std::string(kLoad) + "<Alt-M> <Right> <Enter> <Shift-Space> BOTH <Enter> <Enter>");
  const std::string out = Read(cwd.path() + "/BOTH.MOX");
  EXPECT_EQ(Keys(out), (std::vector<std::string>{"A/w", "C/o", "*C/w", "D/o", "E/w"}));
  tables::MoxHeader header;
  ASSERT_EQ(
      tables::ParseHeader(std::vector<std::uint8_t>(out.begin(), out.end()), out.size(), header),
      tables::HeaderStatus::kOk);
  EXPECT_EQ(header.record_count, 5u);
}

TEST_F(Reorganise, MergeTakesAFileOfTheSameLayoutWithOtherNames) {
  cwd.WriteFile("WORK.MOX", TableOf({{"A", "w"}}));
  std::string other = TableOf({{"B", "o"}});
  // The other file's first field is called NAME instead of KEY.
  const std::size_t name_at = tables::kDescriptorStart + 64;
  other.replace(name_at, 4, std::string("NAME", 4));
  cwd.WriteFile("ZOTHER.MOX", other);
  RunProgramWith(std::string(kLoad) + "<Alt-M> <Right> <Enter> <Shift-Space> BOTH <Enter> <Enter>");
  EXPECT_EQ(Keys(Read(cwd.path() + "/BOTH.MOX")), (std::vector<std::string>{"A/w", "B/o"}));
}

TEST_F(Reorganise, MergeTakesAHangulNameWhoseSecondByteIsABackslash) {
  cwd.WriteFile("WORK.MOX", TableOf({{"A", "w"}}));
  // The syllable 0x89 0x5C ends in the byte of a backslash.
  const std::string name = "\x89\x5C.MOX";
  cwd.WriteFile(platform::johab::ToUtf8(name), TableOf({{"B", "o"}}));
  RunProgramWith(std::string(kLoad) + "<Alt-M> <Right> <Enter> <Shift-Space> BOTH <Enter> <Enter>");
  EXPECT_EQ(Keys(Read(cwd.path() + "/BOTH.MOX")), (std::vector<std::string>{"A/w", "B/o"}));
}

TEST_F(Reorganise, AFailedWriteOrRenameLeavesNoOutputAndAnOldFileAsItWas) {
  using platform::ReplacementStep;
  const std::string work = TableOf({{"B", "2"}, {"A", "1"}});
  const struct {
    const char* keys;
    ReplacementStep step;
  } cases[] = {
      {"<Alt-S> <Enter> <Right> <Shift-Space> ZZ <Enter> <Esc>", ReplacementStep::kWrite},
      {"<Alt-S> <Enter> <Right> <Shift-Space> ZZ <Enter> <Enter> <Esc>", ReplacementStep::kRename},
      {"<Alt-M> <Right> <Enter> <Shift-Space> ZZ <Enter> <Enter> <Esc>", ReplacementStep::kWrite},
      {"<Ctrl-S> <Enter> <Enter> <Shift-Space> A <Enter> <Enter> ZZ <Enter> <Enter> <Esc>",
       ReplacementStep::kRename},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    std::filesystem::remove(cwd.path() + "/ZZ.MOX");
    cwd.WriteFile("WORK.MOX", work);
    cwd.WriteFile("ZOTHER.MOX", TableOf({{"C", "3"}}));
    // An older ZZ.MOX (listed after the inputs) for the rename case (the name prompt asks to
    // overwrite it).
    if (c.step == ReplacementStep::kRename) cwd.WriteFile("ZZ.MOX", "older");
    platform::FailNextReplacementAt(c.step);
    RunProgramWith(std::string(kLoad) + c.keys);
    platform::FailNextReplacementAt(ReplacementStep::kNone);
    EXPECT_TRUE(TraceHas("쓰기 실패"));
    if (c.step == ReplacementStep::kRename)
      EXPECT_EQ(Read(cwd.path() + "/ZZ.MOX"), "older");
    else
      EXPECT_FALSE(std::ifstream(cwd.path() + "/ZZ.MOX").good());
    EXPECT_EQ(Read(cwd.path() + "/WORK.MOX"), work);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cwd.path())) ++files;
    // WORK, ZOTHER, MOA.CFG and, in the rename case, the older ZZ: no temporary file.
    EXPECT_EQ(files, c.step == ReplacementStep::kRename ? 4u : 3u);
  }
}

// A failed read of an input is told as a read failure, a failed write of
// the output as a write failure; either way an older file of the output's
// name stays as it was, no temporary is left and the inputs are unchanged.
TEST_F(Reorganise, AFailedReadShowsTheReadBoxAndAFailedWriteTheWriteBox) {
  enum class Fault {
    kReadError,       // the reads of `file` fail from its first record on
    kCutAfterLoad,    // the work file loses its last record after it was loaded
    kNoCountInOther,  // the other file ends inside its header, before its count
    kWrite,           // the output's first write fails
  };
  const std::string work = TableOf({{"B", "2"}, {"A", "1"}});
  const std::string other = TableOf({{"C", "3"}});
  const std::uint32_t records_start = tables::MoxDataStart(2) - 1;
  // The work file without its end mark and its last record.
  const std::string cut = work.substr(0, work.size() - 1 - tables::RecordLengthOf(TwoFields()));
  // The keys up to the last one before the work begins (the older ZZ.MOX is
  // overwritten), then that key.
  const char* sort = "<Alt-S> <Enter> <Right> <Shift-Space> ZZ <Enter>";
  const char* merge = "<Alt-M> <Right> <Enter> <Shift-Space> ZZ <Enter> <Enter>";
  const char* split = "<Ctrl-S> <Enter> <Enter> <Shift-Space> A <Enter> <Enter> ZZ <Enter>";
  const struct {
    const char* what;
    const char* keys;
    Fault fault;
    const char* file;
  } cases[] = {
      {"sort, a read error", sort, Fault::kReadError, "WORK.MOX"},
      {"sort, the table cut", sort, Fault::kCutAfterLoad, nullptr},
      {"merge, a read error in P", merge, Fault::kReadError, "WORK.MOX"},
      {"merge, a read error in Q", merge, Fault::kReadError, "ZOTHER.MOX"},
      {"merge, Q without its count", merge, Fault::kNoCountInOther, nullptr},
      {"split, a read error", split, Fault::kReadError, "WORK.MOX"},
      {"sort, a write error", sort, Fault::kWrite, nullptr},
      {"merge, a write error", merge, Fault::kWrite, nullptr},
      {"split, a write error", split, Fault::kWrite, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    cwd.WriteFile("WORK.MOX", work);
    const std::string other_file =
        c.fault == Fault::kNoCountInOther ? other.substr(0, tables::kCountOffset - 2) : other;
    cwd.WriteFile("ZOTHER.MOX", other_file);
    cwd.WriteFile("ZZ.MOX", "older");
    harness::QueueKeys(std::string(kLoad) + c.keys);
    int refused = 0;
    ::testing::internal::CaptureStdout();
    {
      harness::Session session([] { return shell::RunProgram(); });
      EXPECT_TRUE(session.Waiting());
      if (c.fault == Fault::kCutAfterLoad)
        std::filesystem::resize_file(cwd.path() + "/WORK.MOX", cut.size());
      if (c.fault == Fault::kWrite)
        platform::FailNextReplacementAt(platform::ReplacementStep::kWrite);
      {
        std::optional<harness::ReadErrorIn> bad_records;
        if (c.fault == Fault::kReadError)
          bad_records.emplace(cwd.path() + "/" + c.file, records_start);
        session.Keys("<Enter>");
        if (bad_records) refused = bad_records->refused();
      }
      platform::FailNextReplacementAt(platform::ReplacementStep::kNone);
      session.Keys("<Esc>");
      session.Finish();
    }
    ::testing::internal::GetCapturedStdout();
    if (c.fault == Fault::kReadError) {
      EXPECT_GT(refused, 0) << "the read error did not strike";
    }
    EXPECT_EQ(TraceHas("화일읽기 에러"), c.fault != Fault::kWrite);
    EXPECT_EQ(TraceHas("화일읽기 장애가 발생햇습니다."), c.fault != Fault::kWrite);
    EXPECT_EQ(TraceHas("쓰기 실패"), c.fault == Fault::kWrite);
    EXPECT_FALSE(TraceHas("해당되는 레코드 없음"));
    EXPECT_EQ(Read(cwd.path() + "/ZZ.MOX"), "older");
    EXPECT_EQ(Read(cwd.path() + "/WORK.MOX"), c.fault == Fault::kCutAfterLoad ? cut : work);
    EXPECT_EQ(Read(cwd.path() + "/ZOTHER.MOX"), other_file);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cwd.path())) ++files;
    EXPECT_EQ(files, 4u);  // WORK, ZOTHER, the older ZZ and MOA.CFG: no temporary file
  }
}

TEST_F(Reorganise, MergeOfTheWorkFileWithItselfIsRefused) {
  cwd.WriteFile("WORK.MOX", TableOf({{"A", "w"}}));
  RunProgramWith(std::string(kLoad) + "<Alt-M> <Enter> <Esc>");
  EXPECT_TRUE(TraceHas("병합할 두화일 이름이 동일합니다."));
}

TEST_F(Reorganise, MergeRefusesAnotherLayout) {
  cwd.WriteFile("WORK.MOX", TableOf({{"A", "w"}}));
  tables::Structure three = TwoFields();
  three.count = 3;
  three.fields[2] = three.fields[1];
  tables::SetFieldName(three.fields[2], "MORE");
  tables::AssignOffsets(three);
  const auto header = tables::EncodeHeader(
      three, static_cast<std::uint16_t>(tables::RecordLengthOf(three)), 0, 0, "T", "");
  cwd.WriteFile("ZOTHER.MOX", std::string(header.begin(), header.end()));
  RunProgramWith(std::string(kLoad) + "<Alt-M> <Right> <Enter> <Esc>");
  EXPECT_TRUE(TraceHas("병합할 두화일 구조가 동일하지 않습니다."));
}

TEST_F(Reorganise, SplitCopiesTheMatchingRecordsAndNoMatchLeavesNoFile) {
  cwd.WriteFile("WORK.MOX", TableOf({{"AB", "1"}, {"B", "2"}, {"AC", "3", true}}));
  // KEY = A (a prefix, typed in English), end of the condition; the name.
  RunProgramWith(std::string(kLoad) +
                 "<Ctrl-S> <Enter> <Enter> <Shift-Space> A <Enter> <Enter> PART <Enter>");
  EXPECT_EQ(Keys(Read(cwd.path() + "/PART.MOX")), (std::vector<std::string>{"AB/1", "*AC/3"}));

  SetUp();
  RunProgramWith(std::string(kLoad) +
                 "<Ctrl-S> <Enter> <Enter> <Shift-Space> Z <Enter> <Enter> NONE <Enter> <Esc>");
  EXPECT_TRUE(TraceHas("조건에 해당되는 레코드가 없습니다."));
  EXPECT_FALSE(std::ifstream(cwd.path() + "/NONE.MOX").good());
}

TEST(SortBar, ReachesFortyOneCellsWhenEveryRecordIsWritten) {
  harness::StartScreen();
  DrawSortBar(5000, 5000);
  const int colour = dialogs::Colours().message_text;
  EXPECT_EQ(harness::Pixel(176 + 8 * 41 - 1, 260), colour);
  EXPECT_NE(harness::Pixel(176 + 8 * 41 + 1, 260), colour);
  DrawSortBar(4999, 5000);  // nine tenths: 37 cells
  EXPECT_EQ(harness::Pixel(176 + 8 * 37 - 1, 260), colour);
}

}  // namespace
}  // namespace commands

namespace commands {
namespace {

TEST_F(Reorganise, NamesAreTheSameOnlyOnTheSameDriveAndBarTheAsciiCase) {
  RunProgramWith("<Esc>");  // the machine up, drive C: current
  EXPECT_TRUE(SameDataFileName("C:\\WORK.MOX", "work.mox"));
  EXPECT_TRUE(SameDataFileName("c:WORK.MOX", "\\WORK.MOX"));
  EXPECT_FALSE(SameDataFileName("A:\\WORK.MOX", "WORK.MOX"));
  // 가 and a code whose second byte is an upper-case letter's lower-case
  // form are different names: second bytes are never folded.
  EXPECT_FALSE(SameDataFileName("\x88\x61.MOX", "\x88\x41.MOX"));
}

}  // namespace
}  // namespace commands
