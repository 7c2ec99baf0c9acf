/*
 * Checks that a file is replaced as a whole or not at all. The new contents go to a temporary file
 * beside the target, and only a commit puts them in its place, after moving the old file to a
 * backup if one is named. The tests look at the target, the backup and the full list of names in
 * the directory, so a leftover temporary file fails them as well. Failures are brought about by
 * arming one step in advance.
 */
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;
using platform::ReplacementStep;

// Only a view of the text, not a copy: the characters must live until the call that takes the span
// has returned.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class FileReplacement : public ::testing::Test {
 protected:
  void SetUp() override { harness::ResetMachine(); }
  // Disarms a failure that was set but never reached, so it cannot strike in the next test.
  void TearDown() override { platform::FailNextReplacementAt(ReplacementStep::kNone); }

  // Names in the directory, so a test sees that no temporary file is left.
  std::vector<std::string> Names(const std::string& sub = "") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cwd_.path() + sub))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs the whole sequence and stops at the first step that fails. A replacement that was not
  // committed is dropped on return, and its temporary file goes with it. An empty backup name
  // means that no backup is made.
  bool Replace(std::string_view target, std::string_view bytes, std::string_view backup = {}) {
    auto replacement = platform::FileReplacement::Begin(target);
    return replacement && replacement->Write(Bytes(bytes)) && replacement->Commit(backup);
  }

  harness::TempCwd cwd_;
};

TEST_F(FileReplacement, ReplacesTheFileOfAnyCaseAndLeavesNothingElse) {
  cwd_.WriteFile("Moa.Cfg", "old contents");
  EXPECT_TRUE(Replace("MOA.CFG", "new"));
  EXPECT_EQ(cwd_.ReadFile("Moa.Cfg"), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"Moa.Cfg"});
}

TEST_F(FileReplacement, CreatesAMissingTargetAndWritesAtOffsets) {
  auto replacement = platform::FileReplacement::Begin("SUB\\NEW.DAT");
  EXPECT_FALSE(replacement) << "no directory SUB";
  fs::create_directory(cwd_.path() + "/sub");
  replacement = platform::FileReplacement::Begin("SUB\\NEW.DAT");
  ASSERT_TRUE(replacement);
  EXPECT_TRUE(replacement->Write(Bytes("0000abc")));
  // Writes over two bytes from offset 1 and leaves the rest: 0000abc becomes 0120abc.
  EXPECT_TRUE(replacement->WriteAt(1, Bytes("12")));
  EXPECT_TRUE(replacement->Commit());
  EXPECT_EQ(cwd_.ReadFile("sub/NEW.DAT"), "0120abc");
}

TEST_F(FileReplacement, ADirectoryOfTheTargetsNameIsRefusedAtTheStart) {
  fs::create_directory(cwd_.path() + "/Out.Hwp");
  cwd_.WriteFile("Out.Hwp/inside", "kept");
  errno = 0;
  EXPECT_FALSE(platform::FileReplacement::Begin("OUT.HWP"));
  EXPECT_EQ(errno, EISDIR);
  // Cleared again so that the second check cannot pass on the value left by the first call.
  errno = 0;
  EXPECT_FALSE(platform::FileReplacement::BeginHost(cwd_.path() + "/Out.Hwp"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(cwd_.ReadFile("Out.Hwp/inside"), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"Out.Hwp"});
}

TEST_F(FileReplacement, DroppedUncommittedLeavesTheTargetAndNoTemporaryFile) {
  cwd_.WriteFile("DATA.MOX", "old");
  {
    auto replacement = platform::FileReplacement::Begin("DATA.MOX");
    ASSERT_TRUE(replacement);
    EXPECT_TRUE(replacement->Write(Bytes("half")));
    // The old file and the temporary one; the temporary file goes at the end of this block.
    EXPECT_EQ(Names().size(), 2u) << "the temporary file lies beside the target";
  }
  EXPECT_EQ(cwd_.ReadFile("DATA.MOX"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"DATA.MOX"});
}

TEST_F(FileReplacement, AFailureAtAnyStepLeavesTheTargetAsItWas) {
  const ReplacementStep steps[] = {ReplacementStep::kCreate, ReplacementStep::kWrite,
                                   ReplacementStep::kSync, ReplacementStep::kBackup,
                                   ReplacementStep::kRename};
  for (const auto step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    cwd_.WriteFile("DATA.MOX", "old");
    platform::FailNextReplacementAt(step);
    // A backup name is needed for the backup step to be reached at all. The rename step is tried
    // without one here; its failure after a backup was made is checked below.
    EXPECT_FALSE(Replace("DATA.MOX", "new", step == ReplacementStep::kRename ? "" : "DATA.BAK"));
    EXPECT_EQ(cwd_.ReadFile("DATA.MOX"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"DATA.MOX"});
  }
  // A rename that fails after the backup was made puts the older backup back.
  cwd_.WriteFile("DATA.BAK", "older");
  platform::FailNextReplacementAt(ReplacementStep::kRename);
  EXPECT_FALSE(Replace("DATA.MOX", "new", "DATA.BAK"));
  EXPECT_EQ(cwd_.ReadFile("DATA.MOX"), "old");
  EXPECT_EQ(cwd_.ReadFile("DATA.BAK"), "older");
  // Both files are back under their names: the old file from the backup name, the older backup
  // from where it was put aside.
  EXPECT_EQ(Names(), (std::vector<std::string>{"DATA.BAK", "DATA.MOX"}));
}

TEST_F(FileReplacement, BackupKeepsTheOldFileAndReplacesAnOldBackup) {
  cwd_.WriteFile("DATA.MOX", "old");
  cwd_.WriteFile("DATA.BAK", "older");
  // Three generations are in play: new takes the target's name, old becomes the backup, and older
  // is gone.
  EXPECT_TRUE(Replace("DATA.MOX", "new", "DATA.BAK"));
  EXPECT_EQ(cwd_.ReadFile("DATA.MOX"), "new");
  EXPECT_EQ(cwd_.ReadFile("DATA.BAK"), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"DATA.BAK", "DATA.MOX"}));
  // Without an old file there is nothing to keep, and the old backup stays.
  fs::remove(cwd_.path() + "/DATA.MOX");
  EXPECT_TRUE(Replace("DATA.MOX", "newer", "DATA.BAK"));
  EXPECT_EQ(cwd_.ReadFile("DATA.BAK"), "old");
}

TEST_F(FileReplacement, ANewNameIsTakenOnlyWhenNoFileHasIt) {
  cwd_.WriteFile("OUT-1.DAT", "first");
  auto replacement = platform::FileReplacement::BeginHost(cwd_.path() + "/OUT-1.DAT");
  ASSERT_TRUE(replacement);
  EXPECT_TRUE(replacement->Write(Bytes("second")));
  using NewName = platform::FileReplacement::NewName;
  // A name that is taken does not use up the replacement: the same written bytes are committed
  // under another name two lines on.
  EXPECT_EQ(replacement->CommitAsNew("OUT-1.DAT"), NewName::kTaken);
  EXPECT_EQ(cwd_.ReadFile("OUT-1.DAT"), "first");
  EXPECT_EQ(replacement->CommitAsNew("OUT-2.DAT"), NewName::kDone);
  EXPECT_EQ(cwd_.ReadFile("OUT-2.DAT"), "second");
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT-1.DAT", "OUT-2.DAT"}));
  // A write that failed puts nothing in place.
  auto failing = platform::FileReplacement::BeginHost(cwd_.path() + "/OUT-3.DAT");
  ASSERT_TRUE(failing);
  platform::FailNextReplacementAt(ReplacementStep::kWrite);
  EXPECT_FALSE(failing->Write(Bytes("third")));
  // The name OUT-3.DAT is free, so the failure comes from the earlier write, which the replacement
  // remembers.
  EXPECT_EQ(failing->CommitAsNew("OUT-3.DAT"), NewName::kFailed);
  // The replacement is still in scope, so its temporary file was removed by the failed commit and
  // not by the destructor.
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT-1.DAT", "OUT-2.DAT"}));
}

TEST_F(FileReplacement, NeverWritesThroughAPlantedSymlink) {
  // A directory beside the drive's, outside it.
  const std::string outside = cwd_.path() + ".outside";
  fs::create_directory(outside);
  std::ofstream(outside + "/victim") << "precious";
  fs::create_symlink(outside + "/victim", cwd_.path() + "/OUTWARD.MOX");
  EXPECT_FALSE(Replace("OUTWARD.MOX", "new")) << "a link out of the drive is not there";
  std::string victim;
  // Read before the directory is removed, as the comparison comes after the clean-up.
  std::getline(std::ifstream(outside + "/victim"), victim);
  fs::remove_all(outside);
  EXPECT_EQ(victim, "precious");
  // A link inside the drive under the target's name is replaced, not written through.
  cwd_.WriteFile("DATA.MOX", "old");
  fs::create_symlink("DATA.MOX", cwd_.path() + "/LINKED.MOX");
  // The finished file takes the place of the link itself, so DATA.MOX, to which the link pointed,
  // keeps its contents.
  EXPECT_TRUE(Replace("LINKED.MOX", "new"));
  EXPECT_EQ(cwd_.ReadFile("DATA.MOX"), "old");
  EXPECT_FALSE(fs::is_symlink(cwd_.path() + "/LINKED.MOX"));
  EXPECT_EQ(cwd_.ReadFile("LINKED.MOX"), "new");
}

TEST_F(FileReplacement, KeepsThePermissionsOfTheReplacedFile) {
  cwd_.WriteFile("DATA.MOX", "old");
  ::chmod((cwd_.path() + "/DATA.MOX").c_str(), 0640);
  EXPECT_TRUE(Replace("DATA.MOX", "new"));
  struct stat info {};
  ASSERT_EQ(::stat((cwd_.path() + "/DATA.MOX").c_str(), &info), 0);
  // The mask drops the file type bits. 0640 is neither the 0600 that mkstemp gives nor the common
  // default of 0644, so it must come from the old file.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(FileReplacement, HostPathsForToolsWithoutDrives) {
  cwd_.WriteFile("out.txt", "old");
  auto replacement = platform::FileReplacement::BeginHost(cwd_.path() + "/out.txt");
  ASSERT_TRUE(replacement);
  EXPECT_TRUE(replacement->Write(Bytes("new")));
  // Begun with a host path, the replacement takes its backup as a host path too.
  EXPECT_TRUE(replacement->Commit(cwd_.path() + "/out.bak"));
  EXPECT_EQ(cwd_.ReadFile("out.txt"), "new");
  EXPECT_EQ(cwd_.ReadFile("out.bak"), "old");
  // The directory none does not exist, so there is no place for a temporary file and the start
  // already fails.
  EXPECT_FALSE(platform::FileReplacement::BeginHost(cwd_.path() + "/none/out.txt"));
}

}  // namespace
