/*
 * Makes a private directory under a random name and deletes it with its files when the owning
 * object ends. Create holds the parent directory open, and making and removing both go through
 * that descriptor, so they still reach the right place if the parent is renamed. An empty name_
 * means there is nothing to delete.
 */
#include "platform/scratch_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

namespace platform {

std::optional<ScratchDirectory> ScratchDirectory::Create(const std::string& host_dir,
                                                         const std::string& base_name) {
  ScratchDirectory d;
  d.parent_fd_ = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d.parent_fd_ < 0) return std::nullopt;
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  // Both bounds are inclusive: the array has 36 characters and a terminating zero, so sizeof is 37
  // and the last index is 35.
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + base_name + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(generator)];
    name += '~';
    if (::mkdirat(d.parent_fd_, name.c_str(), 0700) == 0) {
      d.name_ = std::move(name);
      d.path_ = host_dir + "/" + d.name_;
      d.watch_.Watch(d.parent_fd_, d.name_, true);
      return d;
    }
    // Only a name already in use is worth another try; other errors would repeat.
    if (errno != EEXIST) break;
  }
  return std::nullopt;  // the destructor closes the directory, errno kept
}

ScratchDirectory::ScratchDirectory(ScratchDirectory&& other) noexcept {
  *this = std::move(other);
}

ScratchDirectory& ScratchDirectory::operator=(ScratchDirectory&& other) noexcept {
  if (this != &other) {
    Remove();
    parent_fd_ = std::exchange(other.parent_fd_, -1);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    watch_ = std::move(other.watch_);
    other.name_.clear();
  }
  return *this;
}

ScratchDirectory::~ScratchDirectory() {
  const int saved = errno;
  Remove();
  errno = saved;
}

void ScratchDirectory::Remove() {
  if (parent_fd_ >= 0 && !name_.empty()) {
    // O_NOFOLLOW makes the open fail if the name has become a symbolic link, so files elsewhere
    // are not deleted. After fdopendir succeeds, closedir also closes fd.
    const int fd =
        ::openat(parent_fd_, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        if (file != "." && file != "..") ::unlinkat(fd, file.c_str(), 0);
      }
      ::closedir(dir);
    } else if (fd >= 0) {
      ::close(fd);
    }
    ::unlinkat(parent_fd_, name_.c_str(), AT_REMOVEDIR);
  }
  // The watch was given parent_fd_, so it must let go before that descriptor is closed and its
  // number can be reused.
  watch_.Forget();
  name_.clear();
  if (parent_fd_ >= 0) ::close(parent_fd_);
  parent_fd_ = -1;
}

}  // namespace platform
