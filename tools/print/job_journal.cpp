/*
 * Lets a job that puts several files in place be finished after it was cut off. JobJournal::Write
 * records each temporary file and its final name in a journal that is itself a hidden temporary
 * file, and keeps a flock on it while the object lives. FinishInterruptedJobs looks for such
 * journals in a directory, takes those it can lock, renames the files still waiting through
 * FinishJob and then removes the journal. The journal has to be written before the job's first
 * rename.
 */
#include "job_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <span>
#include <string_view>

namespace print_preview {
namespace {

// The journal's name before its temporary file's ".XXXXXX~".
constexpr std::string_view kJournalName = "modaon-print.journal";
constexpr std::string_view kHeader = "modaon-print job\n", kEnd = "end\n";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
}

// A hidden temporary file of the file replacement: ".NAME.XXXXXX~".
bool IsTemporaryName(std::string_view name) {
  // The two dots, the six X places and the '~' make 9, so a longer name leaves at least one
  // character for NAME.
  return name.size() > 9 && name.front() == '.' && name.back() == '~';
}

bool ReadWhole(int fd, std::string& out) {
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Puts the listed temporary files still there in place → the names taken
// by other files.
void FinishJob(std::string_view text, std::vector<std::string>& not_taken) {
  if (!text.starts_with(kHeader) || !text.ends_with(kEnd)) return;  // cut short before any rename
  text.remove_prefix(kHeader.size());
  text.remove_suffix(kEnd.size());
  std::set<std::string> directories;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string temporary(line.substr(0, tab)), name(line.substr(tab + 1));
    // Only a temporary file beside its name is renamed, never over a file.
    if (DirectoryOf(temporary) != DirectoryOf(name) || !IsTemporaryName(NameOf(temporary)) ||
        NameOf(name).empty() || NameOf(name).front() == '.')
      continue;
    // RENAME_NOREPLACE leaves no gap between testing the name and taking it. On EEXIST the
    // temporary file stays and the name is reported; other failures, such as ENOENT for a file
    // renamed before the job stopped, are passed over.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
      directories.insert(DirectoryOf(name));
    else if (errno == EEXIST)
      not_taken.push_back(name);
  }
  for (const std::string& directory : directories) SyncDirectory(directory);
}

}  // namespace

std::unique_ptr<JobJournal> JobJournal::Write(const std::string& directory,
                                              const std::vector<JournalEntry>& files) {
  auto file = platform::FileReplacement::BeginHost(directory + "/" + std::string(kJournalName));
  if (!file) return nullptr;
  // Locked before a line is in it: a journal that can be locked is one
  // whose job has ended.
  const int lock = ::open(file->temporary_path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (lock < 0) return nullptr;
  // The object owns the file and the lock from here on, so the failure returns below release both
  // through the destructor.
  std::unique_ptr<JobJournal> journal(new JobJournal(std::move(*file), lock));
  if (::flock(lock, LOCK_EX) != 0) return nullptr;
  std::string text(kHeader);
  for (const auto& [temporary, name] : files) text += temporary + "\t" + name + "\n";
  text += kEnd;
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!journal->file_->Write(bytes) || !journal->file_->Seal()) return nullptr;
  return journal;
}

JobJournal::~JobJournal() {
  // This comes before the lock is closed: while it is held, FinishInterruptedJobs cannot take up
  // this journal.
  file_.reset();
  ::close(lock_);
}

std::vector<std::string> FinishInterruptedJobs(const std::string& directory) {
  std::vector<std::string> not_taken;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return not_taken;
  // The names are gathered first because the loop below renames and unlinks files in the directory
  // being listed.
  std::vector<std::string> journals;
  const std::string prefix = "." + std::string(kJournalName) + ".";
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix) && IsTemporaryName(name)) journals.emplace_back(name);
  }
  ::closedir(listing);
  for (const std::string& name : journals) {
    const std::string path = directory + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    std::string text;
    // LOCK_NB fails at once when the job is still running, and its journal is left alone, as is
    // one that cannot be read to the end.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ReadWhole(fd, text)) {
      // FinishJob syncs the renames before the journal is unlinked, so a crash between the two
      // leaves a journal that can be run again. A journal without its closing line renames nothing
      // and is removed too.
      FinishJob(text, not_taken);
      ::unlink(path.c_str());
      SyncDirectory(directory);
    }
    ::close(fd);
  }
  return not_taken;
}

}  // namespace print_preview
