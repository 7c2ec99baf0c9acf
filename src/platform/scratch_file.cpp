/*
 * Keeps temporary data in a file reachable only through its descriptor, so closing that descriptor
 * gives the disk space back. Create asks for an unnamed file and falls back to a named one that is
 * unlinked at once. Append and ReadAt pass explicit offsets, so neither depends on a shared file
 * position.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

namespace platform {
namespace {

// Where the kernel cannot make an unnamed file, a fresh name is made
// exclusively (never an existing file, never through a symlink) and removed
// at once.
int CreateNamedThenUnlink(const std::string& dir) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = dir + "/.modaon-scratch-" + std::to_string(random());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::unlink(path.c_str());
      return fd;
    }
    // A name collision leads to a new random name; any other error ends the attempts.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

std::optional<ScratchFile> ScratchFile::Create(const std::string& host_dir) {
  int fd = ::open(host_dir.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  if (fd < 0) fd = CreateNamedThenUnlink(host_dir);
  if (fd < 0) return std::nullopt;
  return ScratchFile(fd);
}

// The source is left with -1, so its destructor does not close the descriptor taken over here.
ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ScratchFile::Append(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  // The size grows only after everything is written, so an append after a failed one starts at the
  // same offset. With size 100, a 50-byte append that first writes 30 continues at offset 130 for
  // the other 20.
  size_ += done;
  return true;
}

bool ScratchFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the end of the file came too early; out may then be partly filled.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ScratchFile::PathByDescriptor() const {
  // The path holds only within this process and while the descriptor stays open.
  return "/proc/self/fd/" + std::to_string(fd_);
}

std::optional<std::uint64_t> ScratchFile::WrittenSize() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace platform
