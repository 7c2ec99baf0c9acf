// Temporary files and directories that a stop by a signal removes.
//
// A long job (a sort of a large table, an export) writes its output under a
// temporary name until it is whole. Ctrl-C or SIGTERM would leave that file
// behind; with the handlers installed, the signal removes every temporary
// name that is watched at that instant and ends the process with the usual
// status, 128 + the signal's number. The handler only makes system calls,
// so it is safe at any instant; a name that is already gone (renamed into
// place a moment before) is simply not found.
#pragma once

#include <string>

namespace platform {

// A temporary name watched while the object lives (or until Forget).
class StopCleanup {
 public:
  StopCleanup() = default;
  StopCleanup(StopCleanup&& other) noexcept;
  StopCleanup& operator=(StopCleanup&& other) noexcept;
  StopCleanup(const StopCleanup&) = delete;
  StopCleanup& operator=(const StopCleanup&) = delete;
  ~StopCleanup() { Forget(); }

  // `name` in the open directory `directory_fd` (which must stay open while
  // watched); a directory is removed with the files in it.
  void Watch(int directory_fd, const std::string& name, bool is_directory);
  void Forget();

 private:
  int slot_ = -1;
};

// For the command line tools: SIGINT, SIGTERM, SIGHUP and SIGPIPE (the reader
// of a piped standard output or error went away) remove the watched names and
// end the process with status 128 + the signal.
void RemoveTemporariesOnStopSignals();

}  // namespace platform
