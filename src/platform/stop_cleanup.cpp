#include "platform/stop_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// One watched name. `state` says who may touch the rest: kFree, kFilling
// (the owner is writing it), kWatched (the handler may read it).
enum SlotState : int { kFree, kFilling, kWatched };
struct Slot {
  std::atomic<int> state{kFree};
  int directory_fd = -1;
  bool is_directory = false;
  std::array<char, 256> name{};
};
std::array<Slot, 32> slots;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the states");

// Removes every file in the directory `fd` (no subdirectories are made in
// a scratch directory), with system calls only.
#if defined(__linux__)
void EmptyDirectory(int fd) {
  alignas(8) char buffer[4096];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) return;
    for (long at = 0; at < n;) {
      // struct linux_dirent64: inode (8), offset (8), record length (2),
      // type (1), name.
      unsigned short length;
      std::memcpy(&length, buffer + at + 16, sizeof length);
      const char* name = buffer + at + 19;
      if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) ::unlinkat(fd, name, 0);
      at += length;
    }
  }
}
#else
// Elsewhere (the browser, where no signal stops the program) the
// directory is read through readdir.
void EmptyDirectory(int fd) {
  const int copy = ::dup(fd);
  DIR* directory = copy >= 0 ? ::fdopendir(copy) : nullptr;
  if (directory == nullptr) {
    if (copy >= 0) ::close(copy);
    return;
  }
  while (const dirent* entry = ::readdir(directory))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      ::unlinkat(fd, entry->d_name, 0);
  ::closedir(directory);
}
#endif

void RemoveWatched() {
  for (Slot& slot : slots) {
    if (slot.state.load() != kWatched) continue;
    if (slot.is_directory) {
      const int fd = ::openat(slot.directory_fd, slot.name.data(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        EmptyDirectory(fd);
        ::close(fd);
      }
      ::unlinkat(slot.directory_fd, slot.name.data(), AT_REMOVEDIR);
    } else {
      ::unlinkat(slot.directory_fd, slot.name.data(), 0);
    }
  }
}

void OnStopSignal(int signal_number) {
  RemoveWatched();
  ::_exit(128 + signal_number);
}

}  // namespace

StopCleanup::StopCleanup(StopCleanup&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

StopCleanup& StopCleanup::operator=(StopCleanup&& other) noexcept {
  if (this != &other) {
    Forget();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void StopCleanup::Watch(int directory_fd, const std::string& name, bool is_directory) {
  Forget();
  if (name.size() >= Slot{}.name.size()) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int free = kFree;
    if (!slots[i].state.compare_exchange_strong(free, kFilling)) continue;
    slots[i].directory_fd = directory_fd;
    slots[i].is_directory = is_directory;
    std::memcpy(slots[i].name.data(), name.c_str(), name.size() + 1);
    slots[i].state.store(kWatched);
    slot_ = static_cast<int>(i);
    return;
  }
}

void StopCleanup::Forget() {
  if (slot_ < 0) return;
  slots[static_cast<std::size_t>(slot_)].state.store(kFree);
  slot_ = -1;
}

void RemoveTemporariesOnStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigfillset(&action.sa_mask);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::sigaction(s, &action, nullptr);
}

}  // namespace platform
