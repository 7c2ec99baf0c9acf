// The test program's own read(2) and pread(2): they come before the C
// library's in the link, so every read of the program passes through here
// and goes on to the library's (found with RTLD_NEXT) unless a ReadErrorIn
// refuses it.
#include "harness/read_error.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

// The file refused (its device and inode) and where its refused bytes begin;
// `g_from` is -1 while no ReadErrorIn lives.
std::atomic<std::int64_t> g_from{-1};
std::atomic<dev_t> g_device{0};
std::atomic<ino_t> g_inode{0};
std::atomic<int> g_refused{0};

using ReadFunction = ssize_t (*)(int, void*, size_t);
using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);

ReadFunction LibraryRead() {
  static const auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
  return real;
}

PreadFunction LibraryPread() {
  static const auto real = reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, "pread"));
  return real;
}

// Whether a read of `fd` starting at `position` (-1: the file's own position) is refused.
bool Refused(int fd, off_t position) {
  const std::int64_t from = g_from.load();
  if (from < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != g_device.load() ||
      info.st_ino != g_inode.load())
    return false;
  if (position < 0) position = lseek(fd, 0, SEEK_CUR);
  if (position < from) return false;
  ++g_refused;
  errno = EIO;
  return true;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (Refused(fd, -1)) return -1;
  return LibraryRead()(fd, buffer, count);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  if (Refused(fd, offset)) return -1;
  return LibraryPread()(fd, buffer, count, offset);
}

namespace harness {

ReadErrorIn::ReadErrorIn(const std::string& path, std::int64_t from) {
  struct stat info {};
  g_refused = 0;
  if (stat(path.c_str(), &info) != 0) return;  // no such file: nothing to refuse
  g_device = info.st_dev;
  g_inode = info.st_ino;
  g_from = from;
}

ReadErrorIn::~ReadErrorIn() {
  g_from = -1;
}

int ReadErrorIn::refused() const {
  return g_refused.load();
}

}  // namespace harness
