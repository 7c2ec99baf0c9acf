#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "dialogs/workfile_dialogs.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/screen_stack.h"
#include "harness/harness.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"
#include "shell/start_drive.h"
#include "table_builder.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace tables {
namespace {

namespace dos = platform::dos;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(MODAON_FIXTURES_DIR) + "/mox/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Utf8(std::string_view johab) {
  return platform::johab::ToUtf8(johab);
}

class MoxLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::StartScreen();
    shell::RememberStartDrive();
  }
  void TearDown() override { ResetWorkFile(); }

  // Runs `body` on the queued keys → its result (-1 when the keys ran out).
  static int WithKeys(const char* keys, const std::function<int()>& body) {
    return harness::ResultOnKeys(keys, body);
  }

  harness::TempCwd cwd_;
};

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

TEST_F(MoxLoad, OlderLayoutLoads) {
  cwd_.WriteFile("OLD.MOX", Fixture("older.mox"));
  ASSERT_EQ(LoadMoxFile("OLD.MOX", true, nullptr), LoadFailure::kNone);
  EXPECT_EQ(Work().count_offset, 6u);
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
  const std::string path = cwd_.WriteFile("RO.MOX", bytes);
  ::chmod(cwd_.path().c_str(), 0755);
  ::chmod(path.c_str(), 0444);
  // Each check that fails gives its own exit code.
  const int failed = harness::AsUnprivilegedUser([] {
    if (LoadMoxFile("RO.MOX", true, nullptr) != LoadFailure::kNone) return 1;
    if (!Work().read_only || Utf8(FieldText(WindowFirst()->buffer, 0)) != "홍길동") return 2;
    RecordBuffer changed = WindowFirst()->buffer;
    changed[0] = 'X';
    if (RewriteCurrentRecord(changed) != 0) return 3;
    if (WithKeys("<Esc>", [] { return dialogs::RefuseReadOnlyChange() ? 1 : 0; }) != 1 ||
        !harness::TraceHas("읽기 전용 화일입니다."))
      return 4;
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
  cwd_.WriteFile("BAD.MOX", Fixture("plain.mox").substr(0, 200));
  const struct {
    const char* name;
    LoadFailure expected;
  } cases[] = {{"MISSING.MOX", LoadFailure::kOpen}, {"BAD.MOX", LoadFailure::kRead}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(LoadMoxFile("PLAIN.MOX", false, nullptr), LoadFailure::kNone);
    EXPECT_EQ(LoadMoxFile(c.name, false, nullptr), c.expected);
    EXPECT_FALSE(WorkFileSet());
    EXPECT_EQ(Work().file, -1);
    EXPECT_EQ(WindowFirst(), nullptr);
    EXPECT_EQ(Utf8(WorkFileLabel()), "작업화일 없음");
  }
}

TEST_F(MoxLoad, InteractiveLoadAsksForThePassword) {
  cwd_.WriteFile("P.MOX", Fixture("password.mox"));
  EXPECT_EQ(WithKeys("<Enter> <Shift-Space> Secret <Enter>",
                     [] { return dialogs::LoadMoxInteractive(); }),
            1);
  EXPECT_TRUE(harness::TraceHas("암호를 넣으세요."));
  EXPECT_TRUE(WorkFileSet());
  EXPECT_EQ(Work().name, "C:\\P.MOX");
  EXPECT_EQ(Work().record_count, 3u);
}

TEST_F(MoxLoad, WrongPasswordShowsItsBoxAndSetsNoWorkFile) {
  cwd_.WriteFile("P.MOX", Fixture("password.mox"));
  for (const char* keys : {"<Enter> <Shift-Space> secret <Enter> <Esc>",
                           "<Enter> <Shift-Space> Secrex <Enter> <Esc>"}) {
    SCOPED_TRACE(keys);
    harness::ClearTrace();
    EXPECT_EQ(WithKeys(keys, [] { return dialogs::LoadMoxInteractive(); }), 0);
    EXPECT_TRUE(harness::TraceHas("암호가 틀림"));
    EXPECT_TRUE(harness::TraceHas("설정된 암호와 같지 않습니다."));
    EXPECT_FALSE(WorkFileSet());
    EXPECT_TRUE(harness::ScriptDone());
  }
}

TEST_F(MoxLoad, DamagedFileShowsTheReadErrorBox) {
  const std::string plain = Fixture("plain.mox");
  cwd_.WriteFile("BAD.MOX", plain.substr(0, plain.size() - 1));  // the last record torn
  EXPECT_EQ(WithKeys("<Enter> <Esc>", [] { return dialogs::LoadMoxInteractive(); }), 0);
  EXPECT_TRUE(harness::TraceHas("불러오기 에러"));
  EXPECT_TRUE(harness::TraceHas("발생했습니다. 불러오기 중지 합니다."));
  EXPECT_FALSE(WorkFileSet());
}

TEST_F(MoxLoad, ChooserLeftWithEscKeepsThePreviousWorkFile) {
  cwd_.WriteFile("PLAIN.MOX", Fixture("plain.mox"));
  ASSERT_EQ(LoadMoxFile("PLAIN.MOX", false, nullptr), LoadFailure::kNone);
  WindowAtRecord(2);
  Work().current_record = 2;
  const int handle = Work().file;
  EXPECT_EQ(WithKeys("<Esc>", [] { return dialogs::LoadMoxInteractive(); }), 27);
  EXPECT_TRUE(WorkFileSet());
  EXPECT_EQ(Work().name, "PLAIN.MOX");
  EXPECT_EQ(Work().file, handle);
  EXPECT_EQ(Work().current_record, 2u);
  ASSERT_EQ(Work().window.Count(), 2);
  EXPECT_EQ(FieldText(WindowNext(Work().window.First())->buffer, 0), "Lee");
}

TEST_F(MoxLoad, FileOnDriveAGetsItsPrefix) {
  harness::TempCwd floppy_holder;  // only its directory is used, as drive A:
  const std::string floppy = floppy_holder.path();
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
  dos::MapDrive(dos::kDriveA, std::nullopt);
}

class MoxCreate : public MoxLoad {
 protected:
  void SetUp() override {
    MoxLoad::SetUp();
    Work().structure = test_support::SimpleStructure(2);
  }
};

TEST_F(MoxCreate, NewTableAsksNameTitleAndPassword) {
  EXPECT_EQ(WithKeys("NEW <Enter> <Shift-Space> Title <Enter> pw <Enter>",
                     [] { return dialogs::CreateWorkFile(); }),
            1);
  EXPECT_TRUE(harness::TraceHas("저장할 화일 이름은"));
  EXPECT_TRUE(harness::TraceHas("제목 기입"));
  EXPECT_TRUE(harness::TraceHas("암호 설정"));
  const WorkFile& w = Work();
  ASSERT_TRUE(WorkFileSet());
  EXPECT_EQ(w.name, "NEW.mox");
  EXPECT_EQ(w.record_length, 20);
  EXPECT_EQ(w.data_start, 305u);
  EXPECT_EQ(w.file_length, 305u);
  EXPECT_EQ(w.record_count, 0u);
  const std::string file = cwd_.ReadFile(*dos::HostPath("NEW.mox"));
  const auto expected = EncodeHeader(test_support::SimpleStructure(2), 20, 0, 0, "Title", "pw");
  EXPECT_EQ(file, std::string(expected.begin(), expected.end()));
  // The new table takes records at once.
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "R1");
  ++Work().record_count;
  EXPECT_EQ(AppendRecord(buffer), 325);
}

TEST_F(MoxCreate, NameWithAnExtensionIsRefused) {
  EXPECT_EQ(WithKeys("NEW.MOX <Enter> <Esc>", [] { return dialogs::CreateWorkFile(); }), 27);
  EXPECT_TRUE(harness::TraceHas("화일이름이 잘못되었음"));
  EXPECT_FALSE(WorkFileSet());
  EXPECT_FALSE(dos::Exists("NEW.MOX"));
}

TEST_F(MoxCreate, NameWithAWildcardOrShellCharacterIsRefused) {
  for (const char* keys : {"A* <Enter> <Esc>", "A? <Enter> <Esc>", "A|B <Enter> <Esc>",
                           "A\" <Enter> <Esc>", "A:B <Enter> <Esc>"}) {
    SCOPED_TRACE(keys);
    harness::ClearTrace();
    EXPECT_EQ(WithKeys(keys, [] { return dialogs::CreateWorkFile(); }), 27);
    EXPECT_TRUE(harness::TraceHas("조절문자는 쓸 수 없습니다."));
    EXPECT_FALSE(WorkFileSet());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd_.path()),
                            std::filesystem::directory_iterator()),
              0);
  }
}

TEST_F(MoxCreate, EscAtTheTitleLeavesNoFileAndNoWorkFile) {
  EXPECT_EQ(WithKeys("NEW <Enter> <Esc>", [] { return dialogs::CreateWorkFile(); }), 0);
  EXPECT_FALSE(WorkFileSet());
  EXPECT_FALSE(dos::Exists("NEW.mox"));
}

TEST_F(MoxCreate, AFileOfTheNameStaysAsItWasUntilTheNewOneIsComplete) {
  cwd_.WriteFile("OLD.mox", "kept");
  // ESC at the title, then a write that fails: the old file is untouched.
  Work().name = "OLD.mox";
  Work().open = true;
  EXPECT_EQ(WithKeys("<Esc>", [] { return dialogs::CreateWorkFile(); }), 0);
  EXPECT_EQ(cwd_.ReadFile(*dos::HostPath("OLD.mox")), "kept");
  Work().structure = test_support::SimpleStructure(2);
  Work().name = "OLD.mox";
  Work().open = true;
  platform::FailNextReplacementAt(platform::ReplacementStep::kWrite);
  EXPECT_EQ(WithKeys("<Enter> <Enter> <Esc>", [] { return dialogs::CreateWorkFile(); }), 0);
  EXPECT_EQ(cwd_.ReadFile(*dos::HostPath("OLD.mox")), "kept");
  EXPECT_FALSE(WorkFileSet());
}

TEST_F(MoxLoad, FloppyCheckAsksUntilTheUserGivesUp) {
  dos::MapDrive(dos::kDriveA, std::nullopt);
  EXPECT_EQ(WithKeys("<Enter>", [] { return dialogs::FloppyReady(dos::kDriveA); }), 0);
  EXPECT_TRUE(harness::TraceHas("드라이브문이 열려있습니다."));
  dos::MapDrive(dos::kDriveA, cwd_.path());
  harness::ClearTrace();
  EXPECT_EQ(dialogs::FloppyReady(dos::kDriveA), 1);
  EXPECT_FALSE(harness::TraceHas("드라이브문이 열려있습니다."));
  dos::MapDrive(dos::kDriveA, std::nullopt);
}

}  // namespace
}  // namespace tables
