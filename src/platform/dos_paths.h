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
  std::string host;                     // the host path
  std::string dos;                      // canonical DOS form, "C:\DIR\NAME" (Johab)
  std::vector<std::string> components;  // the DOS names below the root, as matched
};

// How a resolution treats a drive that is not ready.
enum class NotReady { AskHandler, Fail };

// nullopt when the drive is not valid or not ready (after the critical-error
// handler answered fail) or the path climbs above its drive's root.
std::optional<ResolvedPath> ResolvePath(std::string_view dos_path, NotReady not_ready);

// Asks the critical-error handler until the drive is ready (true) or the
// handler answers fail (false).
bool WaitForDrive(int drive);

// The host directory of a ready drive.
std::optional<std::string> ReadyDriveRoot(int drive);

}  // namespace platform::dos
