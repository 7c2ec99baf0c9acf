// The work file's dialogs: the interactive load, the creation of the work
// file for a structure, and the floppy check.
#include "dialogs/workfile_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/harness.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"
#include "tables/mox_fixture.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/table_builder.h"
#include "tables/workfile.h"

namespace dialogs {
namespace {

namespace dos = platform::dos;
using namespace tables;
using test_support::Fixture;
using test_support::Utf8;

// Takes the temporary directory and the key-script helper from the table tests' fixture, under a
// suite name of its own. CreateDialog builds on it.
class LoadDialog : public test_support::MoxLoad {};

TEST_F(LoadDialog, InteractiveLoadAsksForThePassword) {
  // The only file in the directory, so the first Enter of the script picks it in the chooser.
  // Shift-Space then switches the input to Latin letters for the password.
  cwd_.WriteFile("P.MOX", Fixture("password.mox"));
  EXPECT_EQ(WithKeys("<Enter> <Shift-Space> Secret <Enter>",
                     [] { return dialogs::LoadMoxInteractive(); }),
            1);
  EXPECT_TRUE(harness::TraceHas("암호를 넣으세요."));
  EXPECT_TRUE(WorkFileSet());
  // The chooser stores the name with its drive and root, unlike a direct LoadMoxFile, which keeps
  // the name as given.
  EXPECT_EQ(Work().name, "C:\\P.MOX");
  EXPECT_EQ(Work().record_count, 3u);
}

TEST_F(LoadDialog, WrongPasswordShowsItsBoxAndSetsNoWorkFile) {
  cwd_.WriteFile("P.MOX", Fixture("password.mox"));
  // The first script differs from the right password only in case, the second only in its last
  // letter. The final Esc closes the error box.
  for (const char* keys : {"<Enter> <Shift-Space> secret <Enter> <Esc>",
                           "<Enter> <Shift-Space> Secrex <Enter> <Esc>"}) {
    SCOPED_TRACE(keys);
    harness::ClearTrace();
    EXPECT_EQ(WithKeys(keys, [] { return dialogs::LoadMoxInteractive(); }), 0);
    EXPECT_TRUE(harness::TraceHas("암호가 틀림"));
    EXPECT_TRUE(harness::TraceHas("설정된 암호와 같지 않습니다."));
    EXPECT_FALSE(WorkFileSet());
    // Every key was used, so the box did wait for its Esc.
    EXPECT_TRUE(harness::ScriptDone());
  }
}

// One missing byte is enough to refuse the whole file: the records that are still complete are not
// kept as a work file.
TEST_F(LoadDialog, DamagedFileShowsTheReadErrorBox) {
  const std::string plain = Fixture("plain.mox");
  cwd_.WriteFile("BAD.MOX", plain.substr(0, plain.size() - 1));  // the last record torn
  EXPECT_EQ(WithKeys("<Enter> <Esc>", [] { return dialogs::LoadMoxInteractive(); }), 0);
  EXPECT_TRUE(harness::TraceHas("불러오기 에러"));
  EXPECT_TRUE(harness::TraceHas("발생했습니다. 불러오기 중지 합니다."));
  EXPECT_FALSE(WorkFileSet());
}

TEST_F(LoadDialog, ChooserLeftWithEscKeepsThePreviousWorkFile) {
  cwd_.WriteFile("PLAIN.MOX", Fixture("plain.mox"));
  ASSERT_EQ(LoadMoxFile("PLAIN.MOX", false, nullptr), LoadFailure::kNone);
  WindowAtRecord(2);
  Work().current_record = 2;
  // The handle, the current record and the window's text are compared as well as the name, since a
  // name alone would look the same after the file had been closed and loaded again.
  const int handle = Work().file;
  // Leaving the chooser returns 27, the code of Esc. A load that was tried and failed returns 0,
  // as in the tests above.
  EXPECT_EQ(WithKeys("<Esc>", [] { return dialogs::LoadMoxInteractive(); }), 27);
  EXPECT_TRUE(WorkFileSet());
  EXPECT_EQ(Work().name, "PLAIN.MOX");
  EXPECT_EQ(Work().file, handle);
  EXPECT_EQ(Work().current_record, 2u);
  ASSERT_EQ(Work().window.Count(), 2);
  EXPECT_EQ(FieldText(WindowNext(Work().window.First())->buffer, 0), "Lee");
}

TEST_F(LoadDialog, FileOnDriveAGetsItsPrefix) {
  harness::TempCwd floppy_holder;  // only its directory is used, as drive A:
  const std::string floppy = floppy_holder.path();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the drive is mapped. Binary mode keeps its bytes as they are.
  std::ofstream(floppy + "/A.MOX", std::ios::binary) << Fixture("plain.mox");
  dos::MapDrive(dos::kDriveA, floppy);
  dos::SelectDrive(dos::kDriveA);
  ASSERT_EQ(dos::GetCurrentDrive(), dos::kDriveA);
  EXPECT_EQ(WithKeys("<Enter>", [] { return dialogs::LoadMoxInteractive(); }), 1);
  EXPECT_EQ(Work().name, "A:\\A.MOX");
  // Making the start drive current again is the load command's.
  dos::SelectDrive(dos::kDriveC);
  // Loading it again by name finds it from drive C:.
  EXPECT_EQ(dialogs::LoadMoxByName(false), 1);
  EXPECT_EQ(Work().record_count, 3u);
  // The mapping is global and would otherwise outlast the temporary directory behind it.
  dos::MapDrive(dos::kDriveA, std::nullopt);
}

// CreateWorkFile builds the table from the structure it finds in Work(), so each test starts with
// a two-field one and no file name.
class CreateDialog : public LoadDialog {
 protected:
  void SetUp() override {
    LoadDialog::SetUp();
    Work().structure = test_support::SimpleStructure(2);
  }
};

TEST_F(CreateDialog, NewTableAsksNameTitleAndPassword) {
  EXPECT_EQ(WithKeys("NEW <Enter> <Shift-Space> Title <Enter> pw <Enter>",
                     [] { return dialogs::CreateWorkFile(); }),
            1);
  EXPECT_TRUE(harness::TraceHas("저장할 화일 이름은"));
  EXPECT_TRUE(harness::TraceHas("제목 기입"));
  EXPECT_TRUE(harness::TraceHas("암호 설정"));
  const WorkFile& w = Work();
  ASSERT_TRUE(WorkFileSet());
  EXPECT_EQ(w.name, "NEW.mox");
  // With no records yet, the file is just its header: its length equals the data start, 305.
  EXPECT_EQ(w.record_length, 20);
  EXPECT_EQ(w.data_start, 305u);
  EXPECT_EQ(w.file_length, 305u);
  EXPECT_EQ(w.record_count, 0u);
  const std::string file = cwd_.ReadFile(*dos::HostPath("NEW.mox"));
  // The whole file is compared with a header encoded separately for the same structure, record
  // length 20, title and password, so a stray byte after the header would show too.
  const auto expected = EncodeHeader(test_support::SimpleStructure(2), 20, 0, 0, "Title", "pw");
  EXPECT_EQ(file, std::string(expected.begin(), expected.end()));
  // The new table takes records at once.
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "R1");
  // The test raises the count itself before appending. The result 325 is the 305 header bytes plus
  // one record of 20.
  ++Work().record_count;
  EXPECT_EQ(AppendRecord(buffer), 325);
}

TEST_F(CreateDialog, NameWithAnExtensionIsRefused) {
  // After the refusal a single Esc ends the command with 27, as when the name prompt is left at
  // once.
  EXPECT_EQ(WithKeys("NEW.MOX <Enter> <Esc>", [] { return dialogs::CreateWorkFile(); }), 27);
  EXPECT_TRUE(harness::TraceHas("화일이름이 잘못되었음"));
  EXPECT_FALSE(WorkFileSet());
  EXPECT_FALSE(dos::Exists("NEW.MOX"));
}

TEST_F(CreateDialog, NameWithAWildcardOrShellCharacterIsRefused) {
  for (const char* keys : {"A* <Enter> <Esc>", "A? <Enter> <Esc>", "A|B <Enter> <Esc>",
                           "A\" <Enter> <Esc>", "A:B <Enter> <Esc>"}) {
    SCOPED_TRACE(keys);
    harness::ClearTrace();
    EXPECT_EQ(WithKeys(keys, [] { return dialogs::CreateWorkFile(); }), 27);
    EXPECT_TRUE(harness::TraceHas("조절문자는 쓸 수 없습니다."));
    EXPECT_FALSE(WorkFileSet());
    // Counting directory entries also catches a file created under some altered name, which a
    // check for the typed name would miss.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd_.path()),
                            std::filesystem::directory_iterator()),
              0);
  }
}

TEST_F(CreateDialog, EscAtTheTitleLeavesNoFileAndNoWorkFile) {
  // Giving up at the title returns 0, not the 27 of the name prompt. The name has been accepted by
  // then, yet nothing may be on disk.
  EXPECT_EQ(WithKeys("NEW <Enter> <Esc>", [] { return dialogs::CreateWorkFile(); }), 0);
  EXPECT_FALSE(WorkFileSet());
  EXPECT_FALSE(dos::Exists("NEW.mox"));
}

TEST_F(CreateDialog, AFileOfTheNameStaysAsItWasUntilTheNewOneIsComplete) {
  cwd_.WriteFile("OLD.mox", "kept");
  // ESC at the title, then a write that fails: the old file is untouched.
  Work().name = "OLD.mox";
  // With a name already set and this flag on, the name is not asked for: the script's first key
  // goes to the title.
  Work().open = true;
  EXPECT_EQ(WithKeys("<Esc>", [] { return dialogs::CreateWorkFile(); }), 0);
  EXPECT_EQ(cwd_.ReadFile(*dos::HostPath("OLD.mox")), "kept");
  // The second attempt gets its structure, name and flag anew, so that it does not depend on what
  // the first one left in Work().
  Work().structure = test_support::SimpleStructure(2);
  Work().name = "OLD.mox";
  Work().open = true;
  platform::FailNextReplacementAt(platform::ReplacementStep::kWrite);
  // Two Enters leave the title and the password empty, and the Esc closes the error box. The
  // failure is forced at the write step, while "kept" must still be the content under the old
  // name.
  EXPECT_EQ(WithKeys("<Enter> <Enter> <Esc>", [] { return dialogs::CreateWorkFile(); }), 0);
  EXPECT_EQ(cwd_.ReadFile(*dos::HostPath("OLD.mox")), "kept");
  EXPECT_FALSE(WorkFileSet());
}

TEST_F(LoadDialog, FloppyCheckAsksUntilTheUserGivesUp) {
  dos::MapDrive(dos::kDriveA, std::nullopt);
  // Enter takes the preselected answer, which gives up and returns 0.
  EXPECT_EQ(WithKeys("<Enter>", [] { return dialogs::FloppyReady(dos::kDriveA); }), 0);
  EXPECT_TRUE(harness::TraceHas("드라이브문이 열려있습니다."));
  dos::MapDrive(dos::kDriveA, cwd_.path());
  // The trace still holds the first question, which would spoil the check that none is shown now.
  harness::ClearTrace();
  // Called without a key script: a mapped drive is ready at once and nothing is asked.
  EXPECT_EQ(dialogs::FloppyReady(dos::kDriveA), 1);
  EXPECT_FALSE(harness::TraceHas("드라이브문이 열려있습니다."));
  dos::MapDrive(dos::kDriveA, std::nullopt);
}

}  // namespace
}  // namespace dialogs
