// pack and recalc: the two subcommands that change a file, each putting the
// new file in place complete and synced, the old one kept as FILE.BAK.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "progress.h"
#include "table.h"
#include "tables/dbase_pack.h"
#include "tables/dbase_records.h"
#include "tables/formula.h"
#include "tables/pack.h"
#include "tables/workfile.h"
#include "workfile.h"

namespace moxtool {
namespace {

struct FileArgs {
  std::string file, password;
};

// Keeps the directory and swaps only the last extension: data/a.b.MOX gives data/a.b.BAK.
// RunRecalc hands this name to Commit; RunPack only prints it, so the pack functions have to name
// the old file by the same rule.
std::string BackupOf(const std::string& path) {
  return std::filesystem::path(path).replace_extension(".BAK").string();
}

// The new file takes the place of the name: a symbolic link would be
// replaced by it, not the file the link names, so such a name is refused
// before anything is done.
bool RefusedAsLink(const std::string& path) {
  std::error_code error;
  // A path that cannot be examined, such as one that does not exist, counts as no link here and is
  // left to the opening that follows.
  if (!std::filesystem::is_symlink(path, error)) return false;
  std::cerr << "moxtool: " << path << ": a symbolic link (to "
            << std::filesystem::read_symlink(path, error).string()
            << "); give the file itself; nothing was changed\n";
  return true;
}

int RunPack(const FileArgs& a) {
  // The tests run in this order so that a link or a file in use is refused before it is loaded as
  // the shared work file. Once it is loaded, every later return needs CloseWorkFile first.
  if (RefusedAsLink(a.file) || InUseElsewhere(a.file) || !OpenAsWorkFile(a.file, a.password))
    return 1;
  if (tables::WorkFileReadOnly()) {
    std::cerr << "moxtool: " << a.file << ": "
              << (tables::Work().held_elsewhere
                      ? "in use: another program has it loaded for writing"
                      : "the file may not be written")
              << "; not packed\n";
    CloseWorkFile();
    return 1;
  }
  const std::uint32_t before = tables::Work().record_count;
  const tables::RebuildResult result =
      tables::DbaseWorkFile() ? tables::PackDbaseWorkFile() : tables::PackWorkFile();
  // errno is saved at once, since closing the work file may make calls that overwrite it before
  // the messages below use it.
  const int error = errno;
  CloseWorkFile();
  switch (result.failure) {
    case tables::RebuildFailure::kNone:
      break;
    case tables::RebuildFailure::kReopen:
      // The rename has happened: the new file is in place.
      std::cerr << "moxtool: " << a.file << ": packed (" << result.kept << " of " << before
                << " records kept; the old file is " << BackupOf(a.file)
                << "), but the packed file cannot be opened again: " << std::strerror(error)
                << "\n";
      return 1;
    default:
      std::cerr << "moxtool: " << a.file << ": packing failed ("
                << (result.failure == tables::RebuildFailure::kCreate
                        ? "the new file cannot be created"
                    : result.failure == tables::RebuildFailure::kMemory ? "no memory for the copy"
                    : result.failure == tables::RebuildFailure::kRead
                        ? "a record cannot be read"
                        : "writing the new file failed")
                << ": " << std::strerror(error) << "); the file is as it was\n";
      return 1;
  }
  std::cout << result.kept << " of " << before << " records kept; the old file is "
            << BackupOf(a.file) << "\n";
  return 0;
}

// Every computed field of every record worked out again, from the first
// record to the last, as the menu's recalculation does.
int RunRecalc(const FileArgs& a) {
  if (RefusedAsLink(a.file) || InUseElsewhere(a.file)) return 1;
  const std::optional<Table> t = OpenSoundTable(a.file, a.password);
  if (!t) return 1;
  const tables::Structure& s = t->header.structure;
  if (!tables::HasComputedField(s)) {
    std::cerr << "moxtool: " << a.file << ": no computed field; nothing to do\n";
    return 1;
  }
  std::optional<std::vector<std::uint8_t>> slots = t->ReadSlots();
  if (!slots) {
    std::cerr << "moxtool: " << a.file << ": the records cannot be read\n";
    return 1;
  }
  const std::size_t L = t->header.record_length;
  // record holds a slot without its leading mark byte, with a NUL in the freed last place. For L =
  // 20, slot bytes 1 to 19 go to record 0 to 18 and record[19] is the NUL; the copy back takes the
  // same 19 bytes, so the deletion mark is left untouched.
  tables::RecordBuffer record(L, '\0'), previous;
  std::uint32_t changed = 0;
  Progress progress("recalculating", t->header.record_count);
  for (std::uint32_t k = 0; k < t->header.record_count; ++k) {
    std::uint8_t* slot = slots->data() + k * L;
    std::copy(slot + 1, slot + L, record.begin());
    record[L - 1] = '\0';
    // Records are taken in ascending order because each is given the one before it, as already
    // recalculated; the first has none and gets nullptr. previous is set whether or not the record
    // changed, and records marked deleted take part as well.
    if (tables::RecalculateRecord(s, record, k + 1, k > 0 ? &previous : nullptr)) {
      std::copy(record.begin(), record.end() - 1, slot + 1);
      ++changed;
    }
    previous = record;
    if (k % 4096 == 0) progress.Update(k);
  }
  std::vector<std::uint8_t> header(t->header.data_start - 1);
  std::optional<platform::FileReplacement> out = platform::FileReplacement::BeginHost(a.file);
  const std::uint8_t end_mark = 0;
  // A failure anywhere in this chain skips the rest, so Commit is not reached with an incomplete
  // file. The count in the copied header stays right, as no record is added or removed.
  if (!out || !t->Reader()(0, header) || !out->Write(header) || !out->Write(*slots) ||
      !out->Write(std::span(&end_mark, 1)) || !out->Commit(BackupOf(a.file))) {
    std::cerr << "moxtool: " << a.file << ": writing failed; the file is as it was\n";
    return 1;
  }
  std::cout << changed << " records changed; the old file is " << BackupOf(a.file) << "\n";
  return 0;
}

// The callback keeps its own copies of the function pointer and of the shared pointer to the
// arguments, since app.parse fills the arguments and calls it later. status is held by reference
// and must outlive that parse.
void AddFileCommand(CLI::App& app, int& status, const char* name, const char* what,
                    int (*run)(const FileArgs&)) {
  auto a = std::make_shared<FileArgs>();
  CLI::App* sub = app.add_subcommand(name, what);
  sub->add_option("FILE", a->file, "the data file")->required();
  sub->add_option("--password", a->password, "the file's password, if it has one");
  sub->callback([a, &status, run] { status = run(*a); });
}

}  // namespace

void AddPack(CLI::App& app, int& status) {
  AddFileCommand(app, status, "pack",
                 "Remove the records marked deleted (a .MOX or .DBF), keeping the old file as .BAK",
                 &RunPack);
}

void AddRecalc(CLI::App& app, int& status) {
  AddFileCommand(
      app, status, "recalc",
      "Work out every computed field of every record again, keeping the old file as .BAK",
      &RunRecalc);
}

}  // namespace moxtool
