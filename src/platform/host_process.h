// Starting host processes with an argv list (never a shell string).
// Internal to the platform.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct StartOptions {
  std::string directory;  // "" = the current one
  int stdin_fd = -1;      // -1 = inherited
};

// Forks and execs argv[0] along PATH. Returns the child's pid, or -1 when
// it could not be started (fork failed, or exec failed in the child), with
// errno saying why.
pid_t StartProcess(const std::vector<std::string>& argv, const StartOptions& options);
// Waits for the child; its exit status, 128 + signal when a signal ended it.
int WaitProcess(pid_t pid);
// The same without waiting: nullopt while the child still runs.
std::optional<int> PollProcess(pid_t pid);

}  // namespace platform
