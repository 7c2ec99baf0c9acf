/*
 * Loads .MOX files with LoadMoxFile and checks what that leaves in the one work file shared by the
 * program: its header values, its open file and its window of records. The files are fixtures or
 * encoded headers, written into the test's own directory. A load that succeeds replaces this
 * state, and one that fails clears it, even if a table was loaded before. Since the state outlives
 * a test, the MoxLoad fixture resets it afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dialogs/workfile_dialogs.h"
#include "harness/harness.h"
#include "mox_fixture.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "table_builder.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace tables {
namespace {

namespace dos = platform::dos;

using test_support::Fixture;
using test_support::MoxLoad;
using test_support::Utf8;

// The offsets follow from the layout: 111 bytes, three descriptors of 92 and a tail of 10 put the
// data at 397, and three records of 33 bytes end at 496.
TEST_F(MoxLoad, LoadSetsTheWorkFile) {
  cwd_.WriteFile("PLAIN.MOX", Fixture("plain.mox"));
  ASSERT_EQ(LoadMoxFile("PLAIN.MOX", true, nullptr), LoadFailure::kNone);
  const WorkFile& w = Work();
  EXPECT_TRUE(WorkFileSet());
  EXPECT_EQ(w.name, "PLAIN.MOX");
  EXPECT_EQ(w.structure.count, 3);
  EXPECT_EQ(w.record_length, 33);
  EXPECT_EQ(w.stride, 33);
  EXPECT_EQ(w.record_count, 3u);
  EXPECT_EQ(w.count_offset, 87u);
  EXPECT_EQ(w.data_start, 397u);
  EXPECT_EQ(w.file_length, 496u);
  EXPECT_EQ(w.current_record, 1u);
  EXPECT_FALSE(w.dbase);
  EXPECT_EQ(w.window.Count(), 0);
  const RecordNode* first = WindowFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Utf8(FieldText(first->buffer, 0)), "홍길동");
  EXPECT_EQ(FieldText(first->buffer, 1), " 42");
  EXPECT_EQ(FieldText(first->buffer, 2), "83/05/17");
  EXPECT_EQ(WindowLast()->record, 3u);
}

TEST_F(MoxLoad, TheWidestCharacterFieldKeepsAllItsBytes) {
  // 60 bytes (thirty syllables) beside a one-byte field: written by an
  // append, read back by a new load.
  const Structure s = test_support::StructureOf(
      {{"긴글"_jb, FieldType::kCharacter, kMaxFieldWidth}, {"끝"_jb, FieldType::kCharacter, 1}});
  const auto header = EncodeHeader(s, static_cast<std::uint16_t>(RecordLengthOf(s)), 0, 0, "T", "");
  // A table without records: the header is followed by a single zero byte, which the appended
  // record has to cope with.
  cwd_.WriteFile("WIDE.MOX", std::string(header.begin(), header.end()) + std::string(1, '\0'));
  std::string wide;
  for (int i = 0; i < 30; ++i) wide += "한"_jb;
  ASSERT_EQ(wide.size(), 60u);
  ASSERT_EQ(LoadMoxFile("WIDE.MOX", true, nullptr), LoadFailure::kNone);
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, wide);
  SetFieldText(buffer, 1, "Z");
  // The caller raises the count before it appends; AppendRecord does not do so itself, but takes
  // the increase back when it fails.
  ++Work().record_count;
  ASSERT_GT(AppendRecord(buffer), 0);
  // Drops the window and the open file, so the record checked below must come from the disk.
  ResetWorkFile();
  ASSERT_EQ(LoadMoxFile("WIDE.MOX", true, nullptr), LoadFailure::kNone);
  EXPECT_EQ(Work().structure.fields[0].width, 60);
  const RecordNode* first = WindowFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FieldText(first->buffer, 0), wide);
  EXPECT_EQ(FieldText(first->buffer, 1), "Z");
}

TEST_F(MoxLoad, OlderLayoutLoads) {
  cwd_.WriteFile("OLD.MOX", Fixture("older.mox"));
  ASSERT_EQ(LoadMoxFile("OLD.MOX", true, nullptr), LoadFailure::kNone);
  EXPECT_EQ(Work().count_offset, 6u);
  // Eight bytes of head and one descriptor of 92; this layout has no reserved tail.
  EXPECT_EQ(Work().data_start, 100u);
  EXPECT_EQ(FieldText(WindowLast()->buffer, 0), "CD");
}

TEST_F(MoxLoad, PasswordIsComparedByteForByte) {
  cwd_.WriteFile("P.MOX", Fixture("password.mox"));
  const struct {
    std::optional<std::string> typed;
    LoadFailure expected;
  } cases[] = {
      {"Secret", LoadFailure::kNone},         {"secret", LoadFailure::kPasswordWrong},
      {"Secre", LoadFailure::kPasswordWrong}, {"Secret!", LoadFailure::kPasswordWrong},
      {"", LoadFailure::kPasswordWrong},      {std::nullopt, LoadFailure::kPasswordCancelled},
  };
  // The first case loads the table, so the second also shows that a wrong password clears a work
  // file already set. The question is put once per load, with no second try, and an empty answer
  // counts as wrong, not as cancelled.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.value_or("<ESC>"));
    int asked = 0;
    const LoadFailure got = LoadMoxFile("P.MOX", true, [&] {
      ++asked;
      return c.typed;
    });
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(WorkFileSet(), c.expected == LoadFailure::kNone);
  }
  // The structure editor reloading its own file skips the question.
  EXPECT_EQ(LoadMoxFile("P.MOX", false, [] { return std::optional<std::string>(); }),
            LoadFailure::kNone);
}

TEST_F(MoxLoad, ReadOnlyTableLoadsAndRefusesEveryChange) {
  const std::string bytes = Fixture("plain.mox");
  // The directory must stay open to other users and the file readable, because the checks below
  // run as an unprivileged user; root would be able to write despite the mode 0444.
  const std::string path = cwd_.WriteFile("RO.MOX", bytes);
  ::chmod(cwd_.path().c_str(), 0755);
  ::chmod(path.c_str(), 0444);
  // Each check that fails gives its own exit code.
  const int failed = harness::AsUnprivilegedUser([] {
    if (LoadMoxFile("RO.MOX", true, nullptr) != LoadFailure::kNone) return 1;
    if (!Work().read_only || Utf8(FieldText(WindowFirst()->buffer, 0)) != "홍길동") return 2;
    RecordBuffer changed = WindowFirst()->buffer;
    changed[0] = 'X';
    // A refused rewrite gives 0, while a refused append gives -1.
    if (RewriteCurrentRecord(changed) != 0) return 3;
    if (WithKeys("<Esc>", [] { return dialogs::RefuseReadOnlyChange() ? 1 : 0; }) != 1 ||
        !harness::TraceHas("읽기 전용 화일입니다."))
      return 4;
    // Raised first, as for a real append. After the refusal the count must be back at 3, or the
    // work file would claim a record that does not exist.
    Work().record_count += 1;
    if (AppendRecord(changed) != -1) return 5;
    if (Work().record_count != 3) return 6;
    return 0;
  });
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(cwd_.ReadFile("RO.MOX"), bytes);
  // A file that can be written is no read-only work file.
  ::chmod(path.c_str(), 0644);
  ASSERT_EQ(LoadMoxFile("RO.MOX", true, nullptr), LoadFailure::kNone);
  EXPECT_FALSE(Work().read_only);
}

TEST_F(MoxLoad, FailedLoadLeavesNoWorkFile) {
  cwd_.WriteFile("PLAIN.MOX", Fixture("plain.mox"));
  // The header of this table takes 397 bytes, so a cut at 200 ends inside the first descriptor,
  // which spans 111 to 203.
  cwd_.WriteFile("BAD.MOX", Fixture("plain.mox").substr(0, 200));
  const struct {
    const char* name;
    LoadFailure expected;
  } cases[] = {{"MISSING.MOX", LoadFailure::kOpen}, {"BAD.MOX", LoadFailure::kRead}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A good table is loaded before each failure; otherwise the checks below would pass on a work
    // file that was never set.
    ASSERT_EQ(LoadMoxFile("PLAIN.MOX", false, nullptr), LoadFailure::kNone);
    EXPECT_EQ(LoadMoxFile(c.name, false, nullptr), c.expected);
    EXPECT_FALSE(WorkFileSet());
    EXPECT_EQ(Work().file, -1);
    EXPECT_EQ(WindowFirst(), nullptr);
    EXPECT_EQ(Utf8(WorkFileLabel()), "작업화일 없음");
  }
}

}  // namespace
}  // namespace tables
