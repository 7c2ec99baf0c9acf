#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/dos_paths.h"
#include "platform/frontend.h"
#include "platform/johab.h"
#include "platform/trace.h"

namespace platform {
namespace {

ReplacementStep& PendingFailure() {
  static ReplacementStep step = ReplacementStep::kNone;
  return step;
}

// True (once) when a test asked this step to fail.
bool InjectedFailure(ReplacementStep step) {
  if (PendingFailure() != step) return false;
  PendingFailure() = ReplacementStep::kNone;
  errno = EIO;
  return true;
}

void SplitHostPath(const std::string& path, std::string& directory, std::string& name) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    directory = ".";
    name = path;
  } else {
    directory = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

int OpenHostDirectory(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A new file `name` in `directory_fd`, made by this call: never an existing
// name, never through a symlink.
int CreateExclusive(int directory_fd, const std::string& name) {
  int fd;
  do {
    fd = ::openat(directory_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A name beside `base_name` that is most likely free: ".<base_name>.<random>~".
// Its leading dot hides it from the file lists.
std::string UniqueName(const std::string& base_name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string name = "." + base_name + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(generator)];
  return name + '~';
}

// A uniquely named new file beside `base_name`, its name in `name`.
// The name is watched before the file is made, so a stop signal that comes
// between the two still removes it; a name that turns out to be taken is
// forgotten before another is tried.
int CreateUnique(int directory_fd, const std::string& base_name, std::string& name,
                 platform::StopCleanup& watch) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = UniqueName(base_name);
    watch.Watch(directory_fd, name, false);
    const int fd = CreateExclusive(directory_fd, name);
    if (fd >= 0) return fd;
    const int error = errno;
    watch.Forget();
    errno = error;
    if (error != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::optional<std::uint64_t> offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (InjectedFailure(ReplacementStep::kWrite)) return false;
    const ssize_t n = offset ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                        static_cast<off_t>(*offset + done))
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncFile(int fd) {
  if (InjectedFailure(ReplacementStep::kSync)) return false;
  return ::fsync(fd) == 0;
}

// Renames `from` to `to` in the directory unless `to` exists (EEXIST then).
// Where the system has no no-replace rename (the browser's file system,
// which no other process shares) a hard link does it, and where links are
// missing too, the check before the rename.
int RenameNoReplace(int directory_fd, const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
  return ::renameat2(directory_fd, from, directory_fd, to, RENAME_NOREPLACE);
#else
  if (::linkat(directory_fd, from, directory_fd, to, 0) == 0) return ::unlinkat(directory_fd, from, 0);
  if (errno == EEXIST) return -1;
  struct stat info {};
  if (::fstatat(directory_fd, to, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::renameat(directory_fd, from, directory_fd, to);
#endif
}

void CloseQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A copy of `source_name` as the new file `copy_name`, synced.
bool CopyFile(int from_directory, const std::string& source_name, int to_directory,
              const std::string& copy_name) {
  int source = ::openat(from_directory, source_name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (source < 0) return false;
  int copy = CreateExclusive(to_directory, copy_name);
  bool ok = copy >= 0;
  std::array<std::uint8_t, 65536> buffer;
  while (ok) {
    const ssize_t n = ::read(source, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(copy, std::span(buffer.data(), static_cast<std::size_t>(n)), std::nullopt);
  }
  ok = ok && SyncFile(copy);
  if (copy >= 0 && ::close(copy) != 0) ok = false;
  ::close(source);
  if (!ok && copy >= 0) ::unlinkat(to_directory, copy_name.c_str(), 0);
  return ok;
}

// The backup, made before the new file takes the name and undone if it
// cannot: the old target as a hard link (or a copy where the file system
// has none) under a fresh name, renamed over the backup name; an older
// backup of that name is kept under a fresh name of its own until the new
// file is in place, so that a failed rename can put it back.
class KeptBackup {
 public:
  // → false when the backup cannot be made (nothing changed then). Nothing
  // to keep (no old target) is success.
  bool Make(int directory_fd, const std::string& target_name, int backup_directory_fd,
            const std::string& backup_name) {
    directory_fd_ = backup_directory_fd;
    name_ = backup_name;
    struct stat info {};
    if (::fstatat(directory_fd, target_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT;
    if (!S_ISREG(info.st_mode)) return false;
    if (InjectedFailure(ReplacementStep::kBackup)) return false;
    // The old target under a fresh name: a hard link, or a copy where the
    // file system has none.
    std::string fresh;
    if (!UnderFreshName(backup_name, fresh, [&](const std::string& name) {
          if (::linkat(directory_fd, target_name.c_str(), directory_fd_, name.c_str(), 0) == 0)
            return true;
          return errno != EEXIST && CopyFile(directory_fd, target_name, directory_fd_, name);
        }))
      return false;
    // The older backup, if any, stays reachable under a fresh name.
    if (!UnderFreshName(backup_name, older_, [&](const std::string& name) {
          return ::linkat(directory_fd_, backup_name.c_str(), directory_fd_, name.c_str(), 0) == 0;
        }))
      older_.clear();
    if (::renameat(directory_fd_, fresh.c_str(), directory_fd_, backup_name.c_str()) != 0) {
      const int error = errno;
      ::unlinkat(directory_fd_, fresh.c_str(), 0);
      Forget();
      errno = error;
      return false;
    }
    made_ = true;
    return true;
  }
  // The new file is in place: the older backup goes.
  void Keep() { Forget(); }
  // The new file could not take the name: the backup is as it was.
  void Undo() {
    if (!made_) return;
    if (older_.empty() ||
        ::renameat(directory_fd_, older_.c_str(), directory_fd_, name_.c_str()) != 0)
      ::unlinkat(directory_fd_, name_.c_str(), 0);
    older_.clear();
  }

 private:
  // Makes a file under a fresh hidden name beside `base` with `make(name)`,
  // which fails with EEXIST when the name is taken; the name is only ever
  // made by `make`, so nothing is left when it fails.
  template <typename Make>
  bool UnderFreshName(const std::string& base, std::string& fresh, const Make& make) const {
    for (int attempt = 0; attempt < 100; ++attempt) {
      fresh = UniqueName(base);
      if (make(fresh)) return true;
      if (errno != EEXIST) break;
    }
    fresh.clear();
    return false;
  }
  void Forget() {
    if (!older_.empty()) ::unlinkat(directory_fd_, older_.c_str(), 0);
    older_.clear();
  }
  int directory_fd_ = -1;
  std::string name_, older_;
  bool made_ = false;
};

// The host directory and name a backup path stands for.
bool BackupLocation(std::string_view backup, bool host, std::string& directory, std::string& name) {
  if (host) {
    SplitHostPath(std::string(backup), directory, name);
    return !name.empty();
  }
  const auto resolved = dos::ResolvePath(backup, dos::NotReady::AskHandler);
  if (!resolved || resolved->components.empty()) return false;
  SplitHostPath(resolved->host, directory, name);
  return true;
}

}  // namespace

void FailNextReplacementAt(ReplacementStep step) {
  PendingFailure() = step;
}

std::optional<FileReplacement> FileReplacement::Begin(std::string_view dos_target) {
  const auto resolved = dos::ResolvePath(dos_target, dos::NotReady::AskHandler);
  if (!resolved || resolved->components.empty()) return std::nullopt;
  std::string parent, name;
  SplitHostPath(resolved->relative, parent, name);
  if (parent == ".") parent.clear();
  auto replacement = Start(dos::OpenBeneath(resolved->root, parent, O_RDONLY | O_DIRECTORY),
                           resolved->host, false);
  if (replacement && TraceEnabled()) Trace("create " + johab::ToUtf8(resolved->dos));
  return replacement;
}

std::optional<FileReplacement> FileReplacement::BeginHost(const std::string& host_target) {
  std::string directory, name;
  SplitHostPath(host_target, directory, name);
  return Start(OpenHostDirectory(directory), host_target, true);
}

std::optional<FileReplacement> FileReplacement::Start(int directory_fd,
                                                      const std::string& host_target, bool host) {
  FileReplacement r;
  r.directory_fd_ = directory_fd;
  r.host_ = host;
  SplitHostPath(host_target, r.directory_, r.target_name_);
  if (r.directory_fd_ < 0 || r.target_name_.empty() || r.target_name_ == "." ||
      r.target_name_ == "..")
    return std::nullopt;
  if (InjectedFailure(ReplacementStep::kCreate)) return std::nullopt;
  // A directory holding the target name can never be replaced by the file:
  // that is told now, as a file that cannot be created, rather than by the
  // commit after all the writing, which a caller would take for a write
  // failure (a full disk).
  struct stat held {};
  if (::fstatat(r.directory_fd_, r.target_name_.c_str(), &held, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(held.st_mode)) {
    errno = EISDIR;
    return std::nullopt;
  }
  r.fd_ = CreateUnique(r.directory_fd_, r.target_name_, r.temporary_name_, r.watch_);
  if (r.fd_ < 0) {
    const int error = errno;
    r.temporary_name_.clear();
    r.Abandon();
    errno = error;
    return std::nullopt;
  }
  // The new file keeps the permissions of the one it replaces.
  struct stat info {};
  if (::fstatat(r.directory_fd_, r.target_name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(info.st_mode))
    ::fchmod(r.fd_, info.st_mode & 07777);
  return r;
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept {
  *this = std::move(other);
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    directory_fd_ = std::exchange(other.directory_fd_, -1);
    fd_ = std::exchange(other.fd_, -1);
    directory_ = std::move(other.directory_);
    target_name_ = std::move(other.target_name_);
    temporary_name_ = std::move(other.temporary_name_);
    host_ = other.host_;
    failed_ = other.failed_;
    error_ = other.error_;
    watch_ = std::move(other.watch_);
  }
  return *this;
}

FileReplacement::~FileReplacement() {
  Abandon();
}

FileReplacement::NewName FileReplacement::CommitAsNew(std::string_view name) {
  if (failed_ || temporary_name_.empty() || name.empty() ||
      name.find('/') != std::string_view::npos) {
    if (error_ == 0) error_ = EINVAL;
    Abandon();
    return NewName::kFailed;
  }
  if (fd_ >= 0) {
    const bool synced = SyncFile(fd_);
    if (::close(std::exchange(fd_, -1)) != 0 || !synced) return Fail(), NewName::kFailed;
  }
  const std::string wanted(name);
  if (InjectedFailure(ReplacementStep::kRename) ||
      RenameNoReplace(directory_fd_, temporary_name_.c_str(), wanted.c_str()) != 0) {
    if (errno == EEXIST) return NewName::kTaken;
    return Fail(), NewName::kFailed;
  }
  watch_.Forget();
  temporary_name_.clear();
  ::fsync(directory_fd_);
  CloseQuietly(directory_fd_);
  CurrentFrontend().FilesChanged();
  return NewName::kDone;
}

bool FileReplacement::Seal() {
  if (fd_ < 0 || failed_) return false;
  const bool synced = SyncFile(fd_);
  if (::close(std::exchange(fd_, -1)) != 0 || !synced) failed_ = true;
  return !failed_;
}

void FileReplacement::Abandon() {
  const int error = errno;
  CloseQuietly(fd_);
  if (directory_fd_ >= 0 && !temporary_name_.empty())
    ::unlinkat(directory_fd_, temporary_name_.c_str(), 0);
  watch_.Forget();
  temporary_name_.clear();
  CloseQuietly(directory_fd_);
  errno = error;
}

bool FileReplacement::Fail() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  Abandon();
  return false;
}

bool FileReplacement::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || failed_) return false;
  if (!WriteAll(fd_, bytes, std::nullopt)) NoteFailure();
  return !failed_;
}

bool FileReplacement::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || failed_) return false;
  if (!WriteAll(fd_, bytes, offset)) NoteFailure();
  return !failed_;
}

bool FileReplacement::Commit(std::string_view backup) {
  if (fd_ < 0 || failed_ || !SyncFile(fd_)) return Fail();
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return Fail();
  KeptBackup kept;
  int backup_fd = -1;
  if (!backup.empty()) {
    std::string backup_directory, backup_name;
    if (!BackupLocation(backup, host_, backup_directory, backup_name)) {
      errno = EINVAL;
      return Fail();
    }
    backup_fd =
        backup_directory == directory_ ? directory_fd_ : OpenHostDirectory(backup_directory);
    if (backup_fd < 0 || !kept.Make(directory_fd_, target_name_, backup_fd, backup_name)) {
      const int error = errno;
      if (backup_fd >= 0 && backup_fd != directory_fd_) ::close(backup_fd);
      errno = error;
      return Fail();
    }
  }
  const bool renamed =
      !InjectedFailure(ReplacementStep::kRename) &&
      ::renameat(directory_fd_, temporary_name_.c_str(), directory_fd_, target_name_.c_str()) == 0;
  const int rename_error = errno;
  if (renamed)
    kept.Keep();
  else
    kept.Undo();
  if (backup_fd >= 0 && backup_fd != directory_fd_) {
    ::fsync(backup_fd);
    ::close(backup_fd);
  }
  if (!renamed) {
    errno = rename_error;
    return Fail();
  }
  watch_.Forget();
  temporary_name_.clear();
  // The new file is in place from the rename on; the sync makes the rename
  // itself lasting. A directory that cannot be synced changes nothing for
  // the caller, since the name already holds the new file.
  ::fsync(directory_fd_);
  CloseQuietly(directory_fd_);
  CurrentFrontend().FilesChanged();
  return true;
}

}  // namespace platform
