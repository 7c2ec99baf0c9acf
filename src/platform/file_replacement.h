// Putting a new file in place of an old one, so that at every instant the
// name holds either the whole old file or the whole new one.
//
// The new bytes go to a uniquely named temporary file beside the target,
// created exclusively and never through a symlink; every write is checked;
// Commit syncs the file, keeps the old one under a backup name if asked,
// renames the temporary file over the target (one atomic step) and syncs
// the directory. Anything that fails on the way removes the temporary file
// and leaves the target as it was; so does dropping the object uncommitted.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/stop_cleanup.h"

namespace platform {

class FileReplacement {
 public:
  // The temporary file beside `dos_target`, a DOS path as platform::dos takes
  // them (resolved beneath its drive; a drive that is not ready goes through
  // the critical-error handler). nullopt when it cannot be created.
  static std::optional<FileReplacement> Begin(std::string_view dos_target);
  // The same for a host path, for tools that have no drives.
  static std::optional<FileReplacement> BeginHost(const std::string& host_target);

  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Appends all the bytes, or returns false (and Commit will fail).
  bool Write(std::span<const std::uint8_t> bytes);
  // Writes the bytes at `offset` (e.g. a header count once it is known).
  bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Puts the new file in place. A non-empty `backup` (a DOS path, or a host
  // path for BeginHost) receives the old target first, replacing an old
  // backup of that name; without an old target no backup is made. false:
  // nothing changed, the temporary file is gone and the target is as it was.
  bool Commit(std::string_view backup = {});

  // For a file that must not take the place of another (numbered outputs):
  // puts the new file in place under `name`, a plain name in the target's
  // directory, only when no file has that name. kTaken leaves everything as
  // it was, so another name can be tried.
  enum class NewName { kDone, kTaken, kFailed };
  NewName CommitAsNew(std::string_view name);
  // For a set of new files put in place together with CommitAsNew: syncs
  // and closes the file ahead of its commit, so that it holds no descriptor
  // of the file until then and the commits are renames one after another.
  // false: it failed, and the commit will fail.
  bool Seal();
  // The temporary file's host path, for a job that lists the files it is
  // about to put in place.
  std::string temporary_path() const { return directory_ + "/" + temporary_name_; }

  // The system's error number of the first failure (a write, the sync, the
  // backup, the rename), 0 while none; EIO for a failure a test injected.
  int error() const { return error_; }

 private:
  FileReplacement() = default;
  // Takes over `directory_fd` (the target's directory; -1 fails).
  static std::optional<FileReplacement> Start(int directory_fd, const std::string& host_target,
                                              bool host);
  void Abandon();
  // Notes the failure's error number, abandons → false.
  bool Fail();
  void NoteFailure() {
    failed_ = true;
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  }

  int directory_fd_ = -1;  // the target's directory
  int fd_ = -1;            // the temporary file
  std::string directory_;  // host path of the directory (for the backup's resolution)
  std::string target_name_;
  std::string temporary_name_;
  bool host_ = false;
  bool failed_ = false;
  int error_ = 0;
  StopCleanup watch_;  // the temporary file, removed if a signal stops the process
};

// Test seam: the next replacement fails at `step`, as if the system call
// there had failed. kNone clears it.
enum class ReplacementStep { kNone, kCreate, kWrite, kSync, kBackup, kRename };
void FailNextReplacementAt(ReplacementStep step);

}  // namespace platform
