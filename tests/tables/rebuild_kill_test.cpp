// Kill safety of pack and the record rewrite: each runs on a table of
// 10,000 records in a child process that is killed with SIGKILL at a random
// moment; afterwards the work file's name must hold exactly the old file or
// exactly the new one, and the backup, when present, a complete file (the
// older backup or the old work file).
//
// A handful of trials run in every test run; scripts/kill-rebuild.sh runs
// hundreds (MODAON_KILL_TRIALS, seeded by MODAON_KILL_SEED).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "commands/editing/structure_editor_state.h"
#include "harness/harness.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/pack.h"
#include "tables/record_rewrite_work.h"
#include "tables/table_builder.h"
#include "tables/workfile.h"

namespace tables {
namespace {

namespace fs = std::filesystem;
using tables::FieldType;

constexpr std::uint32_t kRecords = 10000;

tables::Structure OldStructure() {
  return tables::test_support::StructureOf({{"NAME", FieldType::kCharacter, 40},
                                            {"AMOUNT", FieldType::kNumeric, 8},
                                            {"NOTE", FieldType::kCharacter, 30},
                                            {"DAY", FieldType::kDate, 8}});
}

// 10,000 records, every seventh marked deleted.
std::string OldTable() {
  const tables::Structure s = OldStructure();
  const auto L = static_cast<std::uint16_t>(tables::RecordLengthOf(s));
  const auto header = tables::EncodeHeader(s, L, 0, kRecords, "KILL", "");
  std::string bytes(header.begin(), header.end());
  for (std::uint32_t r = 1; r <= kRecords; ++r) {
    std::string record(L, '\0');
    const std::string name = "record " + std::to_string(r);
    const std::string amount = std::to_string(r * 37 % 100000);
    record.replace(s.fields[0].offset, name.size(), name);
    record.replace(s.fields[1].offset, 8, std::string(8 - amount.size(), ' ') + amount);
    record.replace(s.fields[2].offset, 11, "note number");
    record.replace(s.fields[3].offset, 8, "93/12/24");
    if (r % 7 == 0) bytes.back() = '*';
    bytes += record;
  }
  return bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

enum class Command { kPack, kRewrite };

// Loads T.MOX of the current directory and runs the command → 0 when done.
int RunCommand(Command command) {
  harness::ResetMachine();
  if (tables::LoadMoxFile("T.MOX", false, nullptr) != tables::LoadFailure::kNone) return 2;
  if (command == Command::kPack)
    return tables::PackWorkFile().failure == tables::RebuildFailure::kNone ? 0 : 3;
  // AMOUNT widened to 10, NOTE narrowed to 12, DAY deleted, a new date
  // field at the end.
  RewritePlan plan;
  {
    tables::Structure& s = tables::Work().structure;
    commands::StructureEditor e = commands::StartStructureChange(s);
    e.Slot(1).width = 10;
    e.Slot(2).width = 12;
    e.cursor = 3;
    commands::DeleteField(e);
    tables::FieldDef& f = e.Cursor();
    f = tables::FieldDef{};
    tables::SetFieldName(f, "NEW");
    f.type = FieldType::kDate;
    f.width = 8;
    f.operands.fill(27);
    f.operators.fill(27);
    if (!commands::FinishStructure(e)) return 4;
    plan = e.plan;
  }
  return RewriteWorkFile(plan, {"KILL", ""}, nullptr).failure == tables::RebuildFailure::kNone ? 0
                                                                                               : 5;
}

// Runs the command in a child in `dir`; kills it after `delay` unless
// negative. → the child's exit code, or -1 when it was killed.
int RunChild(const fs::path& dir, Command command, std::chrono::microseconds delay) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(9);
    ::_exit(RunCommand(command));
  }
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Figures {
  int trials = 0, old_files = 0, new_files = 0, killed = 0, finished = 0, losses = 0;
  int backups_checked = 0, leftovers = 0;
};

class RebuildKill : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("modaon-kill-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    old_ = OldTable();
    older_backup_ = old_.substr(0, old_.size() / 2);  // any complete file of that name
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Fresh(const char* name) {
    const fs::path dir = root_ / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(dir / "T.MOX", old_);
    WriteFile(dir / "T.BAK", older_backup_);
    return dir;
  }

  // The new file, and how long an undisturbed run takes.
  std::pair<std::string, std::chrono::microseconds> Reference(Command command) {
    const fs::path dir = Fresh("reference");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunChild(dir, command, std::chrono::microseconds(-1)), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_EQ(ReadFile(dir / "T.BAK"), old_);
    return {ReadFile(dir / "T.MOX"), took};
  }

  void Trials(Command command, int trials, std::mt19937& random, Figures& f) {
    const auto [expected_new, took] = Reference(command);
    ASSERT_NE(expected_new, old_);
    std::uniform_int_distribution<long> moment(0, took.count() * 6 / 5);
    for (int t = 0; t < trials; ++t) {
      const fs::path dir = Fresh("trial");
      const int code = RunChild(dir, command, std::chrono::microseconds(moment(random)));
      ++f.trials;
      (code == -1 ? f.killed : f.finished)++;
      const std::string now = ReadFile(dir / "T.MOX");
      if (now == old_)
        ++f.old_files;
      else if (now == expected_new)
        ++f.new_files;
      else
        ++f.losses;
      const std::string backup = ReadFile(dir / "T.BAK");
      ++f.backups_checked;
      if (backup != older_backup_ && backup != old_) ++f.losses;
      // A new file in place means its backup is the old file.
      if (now == expected_new && backup != old_) ++f.losses;
      for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "T.MOX" && name != "T.BAK") ++f.leftovers;
      }
    }
  }

  fs::path root_;
  std::string old_, older_backup_;
};

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

TEST_F(RebuildKill, EveryKillLeavesTheOldOrTheNewFile) {
  const int per_command = std::max(1, FromEnvironment("MODAON_KILL_TRIALS", 6) / 2);
  std::mt19937 random(static_cast<std::uint32_t>(FromEnvironment("MODAON_KILL_SEED", 1)));
  for (const auto& [command, name] :
       {std::pair{Command::kPack, "pack"}, std::pair{Command::kRewrite, "rewrite"}}) {
    Figures f;
    Trials(command, per_command, random, f);
    std::printf(
        "kill trials of %s on %u records: %d (killed %d, finished %d); work file old %d, new %d; "
        "backups checked %d; files lost or torn: %d; temporary files left by kills: %d\n",
        name, kRecords, f.trials, f.killed, f.finished, f.old_files, f.new_files, f.backups_checked,
        f.losses, f.leftovers);
    EXPECT_EQ(f.losses, 0) << name;
    EXPECT_EQ(f.old_files + f.new_files, f.trials) << name;
  }
}

}  // namespace
}  // namespace tables
