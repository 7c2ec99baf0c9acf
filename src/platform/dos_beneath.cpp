// Keeping host paths inside their drive's directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/dos_paths.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

bool IsBeneath(const fs::path& path, const fs::path& root) {
  const std::string p = path.string(), r = root.string();
  return p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 &&
                    (r.back() == '/' || p[r.size()] == '/'));
}

}  // namespace

bool StaysBeneath(const std::string& root, const std::string& host_path) {
  std::error_code error;
  const fs::path real_root = fs::canonical(root, error);
  if (error || host_path.compare(0, root.size(), root) != 0) return false;
  fs::path current = real_root;
  for (const auto& part : fs::path(host_path.substr(root.size())).relative_path()) {
    const fs::path next = current / part;
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0) return errno == ENOENT;  // nothing further to follow
    if (S_ISLNK(info.st_mode)) {
      // A link that leads nowhere could be made to lead anywhere: not inside.
      const fs::path target = fs::canonical(next, error);
      if (error || !IsBeneath(target, real_root)) return false;
      current = target;
    } else {
      current = next;
    }
  }
  return true;
}

int OpenBeneath(const std::string& root, const std::string& relative, int flags, unsigned mode) {
  const int root_fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root_fd < 0) return -1;
  const char* name = relative.empty() ? "." : relative.c_str();
  long fd = -1;
#if defined(SYS_openat2)
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  do {
    fd = ::syscall(SYS_openat2, root_fd, name, &how, sizeof how);
  } while (fd < 0 && errno == EINTR);
#else
  errno = ENOSYS;
#endif
  if (fd < 0 && errno == ENOSYS) {
    // A kernel without openat2 (or a system without it, such as the
    // browser's file system): the walk that resolved the path checked it.
    do {
      fd = ::openat(root_fd, name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
  }
  const int saved = errno;
  ::close(root_fd);
  errno = saved;
  return static_cast<int>(fd);
}

}  // namespace platform::dos
