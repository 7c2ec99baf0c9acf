// The test program's own write(2): it comes before the C library's in the
// link, so every ::write of the program passes through here and goes on to
// the library's (found with RTLD_NEXT) unless a WriteErrorAt refuses it.
#include "harness/write_error.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<std::int64_t> g_failing_offset{-1};
std::atomic<int> g_refused{0};

using WriteFunction = ssize_t (*)(int, const void*, size_t);

WriteFunction LibraryWrite() {
  static const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  return real;
}

bool Refused(int fd) {
  const std::int64_t offset = g_failing_offset.load();
  if (offset < 0) return false;
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && lseek(fd, 0, SEEK_CUR) == offset;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (Refused(fd)) {
    ++g_refused;
    errno = EIO;
    return -1;
  }
  return LibraryWrite()(fd, buffer, count);
}

namespace harness {

WriteErrorAt::WriteErrorAt(std::int64_t offset) {
  g_refused = 0;
  g_failing_offset = offset;
}

WriteErrorAt::~WriteErrorAt() {
  g_failing_offset = -1;
}

int WriteErrorAt::refused() const {
  return g_refused.load();
}

}  // namespace harness
