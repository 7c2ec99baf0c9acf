// Turning DOS paths into host paths: the drive table, current directories
// and the walk that matches each component against the host names.
// Internal to the DOS layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

struct ResolvedPath {
  int drive = 0;
  std::string root;                     // the drive's host directory
  std::string relative;                 // the host path below it ("" for the root)
  std::string host;                     // the host path
  std::string dos;                      // canonical DOS form, "C:\DIR\NAME" (Johab)
  std::vector<std::string> components;  // the DOS names below the root, as matched
};

// How a resolution treats a drive that is not ready.
enum class NotReady { AskHandler, Fail };

// nullopt when the drive is not valid or not ready (after the critical-error
// handler answered fail), or the path would leave its drive's directory: a
// climb above the root, a name that is no host name of its own (empty, ".",
// "..", a lone Johab lead byte at its end, a NUL byte), or a symlink on the
// way that leads outside or nowhere.
std::optional<ResolvedPath> ResolvePath(std::string_view dos_path, NotReady not_ready);

// True when `host_path`, a path below `root`, stays inside `root` with every
// symlink on the way followed; a dangling or looping symlink does not.
bool StaysBeneath(const std::string& root, const std::string& host_path);
// open(2) of `relative` below `root` that no "..", symlink or magic link can
// take outside it (openat2 RESOLVE_BENEATH).
int OpenBeneath(const std::string& root, const std::string& relative, int flags,
                unsigned mode = 0666);

// The host directory of a ready drive.
std::optional<std::string> ReadyDriveRoot(int drive);

// The names in a host directory, sorted; none when it cannot be read.
std::vector<std::string> SortedHostNames(const std::string& host_directory);

}  // namespace platform::dos
