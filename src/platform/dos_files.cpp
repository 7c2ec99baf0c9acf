// File handles over host file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/dos.h"
#include "platform/frontend.h"
#include "platform/dos_paths.h"
#include "platform/file_lock.h"
#include "platform/johab.h"
#include "platform/trace.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// DOS hands out 0 to 4 for the standard devices; files start at 5.
constexpr int kFirstHandle = 5;

// Entry i belongs to handle i + 5, and -1 marks a free entry. Entries are not removed, as that
// would renumber the handles after them.
std::vector<int>& Descriptors() {
  static std::vector<int> descriptors;
  return descriptors;
}

int Descriptor(int handle) {
  const auto& descriptors = Descriptors();
  const int index = handle - kFirstHandle;
  // A handle of -1 from a failed open lands here too (index -6), so callers get -1 instead of a
  // read outside the table.
  if (index < 0 || index >= static_cast<int>(descriptors.size())) return -1;
  return descriptors[index];
}

int AddHandle(int fd) {
  auto& descriptors = Descriptors();
  // The lowest free entry is used first: with 5, 6 and 7 open, closing 6 makes the next open
  // return 6. A handle must therefore not be used after Close.
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    if (descriptors[i] < 0) {
      descriptors[i] = fd;
      return static_cast<int>(i) + kFirstHandle;
    }
  }
  descriptors.push_back(fd);
  return static_cast<int>(descriptors.size()) - 1 + kFirstHandle;
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

int OpenHost(std::string_view dos_path, int flags, const char* verb) {
  const auto resolved = ResolvePath(dos_path, NotReady::AskHandler);
  if (!resolved) return -1;
  // Without O_CREAT the file must already be there and be a regular one, which keeps directories
  // and devices from being opened. With it the file may still be missing, so the check is left
  // out.
  if ((flags & O_CREAT) == 0 && !IsRegularFile(resolved->host)) return -1;
  // Opened from the drive's root by its relative path, so that where openat2 exists the kernel
  // itself keeps the open inside the root.
  const int fd = OpenBeneath(resolved->root, resolved->relative, flags);
  if (fd < 0) return -1;
  if (TraceEnabled()) Trace(std::string(verb) + " " + johab::ToUtf8(resolved->dos));
  return AddHandle(fd);
}

}  // namespace

int Open(std::string_view dos_path, int mode) {
  int flags;
  switch (mode & 0x07) {  // the sharing and inheritance bits above mean nothing here
    case kReadOnly:
      flags = O_RDONLY;
      break;
    case kWriteOnly:
      flags = O_WRONLY;
      break;
    case kReadWrite:
      flags = O_RDWR;
      break;
    default:
      return -1;
  }
  const int handle = OpenHost(dos_path, flags, "open");
  // Bits 4 to 6 hold the sharing mode: 0x22 is kReadWrite with kDenyWrite. The lock needs an open
  // descriptor, so it comes after the open, and a refused lock gives the handle back through
  // Close.
  if (handle >= 0 && (mode & 0x70) == kDenyWrite && !HoldForWriting(Descriptor(handle))) {
    Close(handle);
    return -1;
  }
  return handle;
}

bool HeldByAnother(std::string_view dos_path) {
  const auto resolved = ResolvePath(dos_path, NotReady::AskHandler);
  if (!resolved || !IsRegularFile(resolved->host)) return false;
  // A descriptor of its own, never entered in the handle table, so it is closed directly below.
  const int fd = OpenBeneath(resolved->root, resolved->relative, O_RDONLY);
  if (fd < 0) return false;
  // The qualifier is needed: the plain name would find this function, which takes a path and not a
  // descriptor.
  const bool held = platform::HeldByAnother(fd);
  ::close(fd);
  return held;
}

int Create(std::string_view dos_path) {
  // A file the program creates is never reached through a symlink.
  return OpenHost(dos_path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, "create");
}

long Read(int handle, void* buffer, long count) {
  const int fd = Descriptor(handle);
  if (fd < 0 || count < 0) return -1;
  NoteDeviceWork();
  auto* bytes = static_cast<char*>(buffer);
  long done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    // Bytes already read are reported before the error is. A count below the one asked for thus
    // means the end of the file or an error: with 60 bytes left, asking for 100 returns 60, and
    // the next call 0.
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

long Write(int handle, const void* buffer, long count) {
  const int fd = Descriptor(handle);
  if (fd < 0 || count < 0) return -1;
  NoteDeviceWork();
  const auto* bytes = static_cast<const char*>(buffer);
  long done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or a write that makes no progress would loop forever. Callers
    // must compare the result with count to notice a full disk.
    if (n <= 0) return done > 0 ? done : -1;
    done += n;
  }
  return done;
}

long Seek(int handle, long offset, int whence) {
  const int fd = Descriptor(handle);
  if (fd < 0) return -1;
  int host_whence;
  switch (whence) {
    case kSeekSet:
      host_whence = SEEK_SET;
      break;
    case kSeekCur:
      host_whence = SEEK_CUR;
      break;
    case kSeekEnd:
      host_whence = SEEK_END;
      break;
    default:
      return -1;
  }
  const off_t position = ::lseek(fd, offset, host_whence);
  return position < 0 ? -1 : static_cast<long>(position);
}

bool SeekTo(int handle, std::uint64_t position) {
  // lseek accepts a position past the end, so success does not mean there is data at that place.
  return Seek(handle, static_cast<long>(position), kSeekSet) == static_cast<long>(position);
}

bool ReadAt(int handle, std::uint64_t position, void* buffer, std::size_t count) {
  // Moves the file's position, even when the read falls short; ReadAtShared does not.
  return SeekTo(handle, position) &&
         Read(handle, buffer, static_cast<long>(count)) == static_cast<long>(count);
}

bool ReadAtShared(int handle, std::uint64_t position, void* buffer, std::size_t count) {
  const int fd = Descriptor(handle);
  if (fd < 0) return false;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    // pread takes its offset as an argument, so threads sharing the descriptor do not disturb each
    // other's place.
    const ssize_t n = ::pread(fd, bytes + done, count - done, static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    // The end of the file before count bytes is a failure here, unlike in Read.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Flush(int handle) {
  const int fd = Descriptor(handle);
  if (fd < 0 || ::fdatasync(fd) != 0) return false;
  // What is flushed is meant to outlast the program (a record added to the
  // open work file): a front end with drives of its own keeps it now, not
  // only when the file is closed.
  CurrentFrontend().FilesChanged();
  return true;
}

// Only Linux has the hint; elsewhere the sync at the walk's end writes it all.
#if defined(__linux__)
void StartWriting(int handle, std::uint64_t position, std::uint64_t length) {
  const int fd = Descriptor(handle);
  // A length of 0 would mean "to the end of the file" to sync_file_range, so it is kept out.
  if (fd >= 0 && length > 0)
    ::sync_file_range(fd, static_cast<off_t>(position), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
}
#else
void StartWriting(int, std::uint64_t, std::uint64_t) {}
#endif

bool Truncate(int handle, std::uint64_t length) {
  const int fd = Descriptor(handle);
  // The position stays where it was, and a length beyond the end extends the file with zero bytes.
  return fd >= 0 && ::ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool Close(int handle) {
  const int fd = Descriptor(handle);
  if (fd < 0) return false;
  // The entry is freed before the result of close is known: Linux gives up the descriptor even
  // when close reports an error, so a second try could hit another file.
  Descriptors()[handle - kFirstHandle] = -1;
  const bool closed = ::close(fd) == 0;
  CurrentFrontend().FilesChanged();
  return closed;
}

long FileLength(int handle) {
  const int fd = Descriptor(handle);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return -1;
  return static_cast<long>(info.st_size);
}

// Like DOS: fails when the new name exists or is on another drive.
bool Rename(std::string_view from, std::string_view to) {
  const auto source = ResolvePath(from, NotReady::AskHandler);
  if (!source || !IsRegularFile(source->host)) return false;
  const auto target = ResolvePath(to, NotReady::AskHandler);
  if (!target || target->drive != source->drive) return false;
  std::error_code error;
  // rename would silently replace an existing target. As names match in any case, changing only
  // the case of a file's name fails here as well.
  if (fs::exists(target->host, error)) return false;
  const bool renamed = std::rename(source->host.c_str(), target->host.c_str()) == 0;
  if (renamed) CurrentFrontend().FilesChanged();
  return renamed;
}

bool Delete(std::string_view dos_path) {
  const auto resolved = ResolvePath(dos_path, NotReady::AskHandler);
  // unlink removes a symbolic link itself, not the file it points to.
  const bool deleted =
      resolved && IsRegularFile(resolved->host) && ::unlink(resolved->host.c_str()) == 0;
  if (deleted) CurrentFrontend().FilesChanged();
  return deleted;
}

bool Exists(std::string_view dos_path) {
  const auto resolved = ResolvePath(dos_path, NotReady::AskHandler);
  // A directory of that name gives false. Asking may call the critical-error handler, as the path
  // is resolved with AskHandler.
  return resolved && IsRegularFile(resolved->host);
}

void CloseAll() {
  // The entries stay and become free, so numbering starts at 5 again. Unlike Close, this does not
  // tell the front end.
  for (int& fd : Descriptors()) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace platform::dos
