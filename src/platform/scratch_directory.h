// A directory of temporary files for a library that makes its own by name:
// hidden and uniquely named beside the file being written (so its files go
// to the same disk, not to /tmp), removed with everything in it when the
// object goes, or when the process is stopped by a signal that cleans up.
#pragma once

#include <optional>
#include <string>

#include "platform/stop_cleanup.h"

namespace platform {

class ScratchDirectory {
 public:
  // ".<base_name>.<random>~" in the host directory `host_dir`; nullopt
  // (errno set) when it cannot be made.
  static std::optional<ScratchDirectory> Create(const std::string& host_dir,
                                                const std::string& base_name);

  ScratchDirectory(ScratchDirectory&& other) noexcept;
  ScratchDirectory& operator=(ScratchDirectory&& other) noexcept;
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory();

  const std::string& path() const { return path_; }

 private:
  ScratchDirectory() = default;
  void Remove();
  int parent_fd_ = -1;
  std::string name_;
  std::string path_;
  StopCleanup watch_;
};

}  // namespace platform
