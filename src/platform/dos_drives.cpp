// Drives, current directories, path resolution and the critical-error loop.
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_paths.h"
#include "platform/host_names.h"
#include "platform/johab.h"
#include "platform/johab.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

struct Drive {
  std::optional<std::string> host_directory;
  // Empty means the drive's root. The names are kept as DOS shows them, not as the host spells
  // them.
  std::vector<std::string> current;  // DOS components of the current directory
};

struct DriveTable {
  std::array<Drive, kDriveCount> drives;
  int current = kDriveC;
  CriticalErrorHandler handler = nullptr;
};

DriveTable& Table() {
  static DriveTable table;
  static bool initialised = false;
  if (!initialised) {
    // Set before the call, because ResetDrives and the MapDrive it uses come back through Table();
    // set afterwards, the two would call each other without end.
    initialised = true;
    ResetDrives();
  }
  return table;
}

bool ValidDrive(int drive) {
  return drive >= 0 && drive < kDriveCount;
}

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Splits a Johab path into components at '\' and '/'. nullopt when a
// component is no name: a NUL byte, or a lead byte with no second byte.
std::optional<std::vector<std::string>> SplitComponents(std::string_view path) {
  // Empty parts are kept for the callers to skip: "\SUB\" gives "", "SUB" and "".
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    if (b == '\\' || b == '/') {
      parts.push_back(std::move(part));
      part.clear();
    } else if (b == 0 || (johab::IsLeadByte(b) && i + 1 >= path.size())) {
      return std::nullopt;
    } else if (johab::IsLeadByte(b)) {
      // Both bytes are copied together, so a second byte with the value of '\' stays part of its
      // character and does not split the name.
      part += path.substr(i, 2);
      ++i;
    } else {
      part += static_cast<char>(b);
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

// A host name that names an entry of its own directory.
bool IsOwnHostName(const std::string& name) {
  // Guards the join in ResolvePath: a converted name with a slash or of the form ".." would
  // otherwise step into another directory.
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The entry of a host directory that a DOS name stands for, or the name a
// new entry gets.
struct Match {
  std::string host_name;
  std::string dos_name;
  bool exists = false;
};

// A DOS name finds the entry whose DOS name (its own, or the short name a
// long host name is shown by) it is, or the host name it stands for itself.
Match MatchComponent(const std::string& host_directory, const std::string& dos_name) {
  std::string wanted = DosNameToHost(dos_name);
  std::error_code error;
  const bool exact = fs::exists(fs::path(host_directory) / wanted, error);
  const std::string own = HostNameToDos(wanted);
  // The quick way out: an exact host name that is already a short DOS name needs no directory
  // listing. An exact but long name goes on, since its listed short name depends on the other
  // entries.
  if (exact && IsShortDosName(own)) return {wanted, own, true};
  const std::vector<std::string> names = SortedHostNames(host_directory);
  const std::vector<std::string> dos_names = DosNamesOfDirectory(names);
  // The first match in sorted order wins, so of two host names differing only in case the same one
  // is found each time.
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < names.size() && !found; ++i)
    if (exact ? names[i] == wanted : DosNamesEqual(dos_names[i], dos_name)) found = i;
  // A long host name typed in full, in any case of its letters.
  for (std::size_t i = 0; i < names.size() && !found; ++i)
    if (DosNamesEqual(HostNameToDos(names[i]), dos_name)) found = i;
  if (found) return {names[*found], dos_names[*found], true};
  // Nothing matched: the converted name is what a new file would be called on the host.
  return {wanted, dos_name, false};
}

std::string DriveLetterPrefix(int drive) {
  return std::string(1, static_cast<char>('A' + drive)) + ":";
}

}  // namespace

CriticalErrorHandler SetCriticalErrorHandler(CriticalErrorHandler handler) {
  auto& table = Table();
  const CriticalErrorHandler previous = table.handler;
  table.handler = handler;
  return previous;
}

void MapDrive(int drive, std::optional<std::string> host_directory) {
  if (!ValidDrive(drive)) return;
  auto& d = Table().drives[drive];
  d.host_directory = std::move(host_directory);
  // The old components belong to the directory mapped before, so the drive starts at its root
  // again.
  d.current.clear();
}

std::optional<std::string> DriveHostDirectory(int drive) {
  if (!ValidDrive(drive)) return std::nullopt;
  return Table().drives[drive].host_directory;
}

void ResetDrives() {
  auto& table = Table();
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const std::string variable = std::string("MODAON_DRIVE_") + static_cast<char>('A' + drive);
    const char* value = std::getenv(variable.c_str());
    std::optional<std::string> directory;
    // A variable set to nothing counts as unset: C: then falls back to the directory the process
    // is in, and the other drives stay unmapped.
    if (value != nullptr && *value != '\0') {
      directory = value;
    } else if (drive == kDriveC) {
      std::error_code error;
      directory = fs::current_path(error).string();
    }
    MapDrive(drive, directory);
  }
  table.current = kDriveC;
}

int GetCurrentDrive() {
  return Table().current;
}

void SelectDrive(int drive) {
  if (DriveExists(drive)) Table().current = drive;
}

// The floppy drives A: and B: exist whether or not a disk is in them; a
// hard drive exists when it is mapped.
bool DriveExists(int drive) {
  if (!ValidDrive(drive)) return false;
  return drive <= kDriveB || Table().drives[drive].host_directory.has_value();
}

// Looks at the host directory afresh on each call and keeps no result, which lets WaitForDrive
// notice a directory that appears between two tries.
std::optional<std::string> ReadyDriveRoot(int drive) {
  if (!ValidDrive(drive)) return std::nullopt;
  const auto& directory = Table().drives[drive].host_directory;
  if (!directory || !IsDirectory(*directory)) return std::nullopt;
  return directory;
}

bool VerifyFloppy(int drive) {
  return ReadyDriveRoot(drive).has_value();
}

bool WaitForDrive(int drive) {
  if (!DriveExists(drive)) return false;  // no drive to wait for
  while (!ReadyDriveRoot(drive)) {
    // Read again on each round, so a handler replaced during the call takes effect. With no
    // handler set, a drive that is not ready fails at once.
    const CriticalErrorHandler handler = Table().handler;
    if (handler == nullptr || handler(drive) != kRetry) return false;
  }
  return true;
}

// Works in three stages: pick the drive and make sure it is ready, reduce the path to plain
// components, then match these one by one against the host. The DOS, host and root-relative forms
// grow side by side in the same loop.
std::optional<ResolvedPath> ResolvePath(std::string_view dos_path, NotReady not_ready) {
  auto& table = Table();
  int drive = table.current;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    const char letter = dos_path[0];
    if (letter >= 'a' && letter <= 'z')
      drive = letter - 'a';
    else if (letter >= 'A' && letter <= 'Z')
      drive = letter - 'A';
    else
      return std::nullopt;
    // Letters past E: end here too: 'F' gives 5, which is outside the table.
    if (!DriveExists(drive)) return std::nullopt;
    dos_path.remove_prefix(2);
  }
  if (not_ready == NotReady::AskHandler ? !WaitForDrive(drive) : !ReadyDriveRoot(drive))
    return std::nullopt;

  const auto parts = SplitComponents(dos_path);
  if (!parts) return std::nullopt;
  std::vector<std::string> components;
  // A path without a leading separator starts from that drive's own current directory, also after
  // a prefix: with D: in \SUB, "D:X" means D:\SUB\X.
  if (dos_path.empty() || (dos_path[0] != '\\' && dos_path[0] != '/'))
    components = table.drives[drive].current;
  for (auto part : *parts) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // From \SUB, "..\X" leaves just X, while "..\..\X" finds the list empty at the second step
      // and fails.
      if (components.empty()) return std::nullopt;  // never above the drive's root
      components.pop_back();
      continue;
    }
    components.push_back(std::move(part));
  }

  ResolvedPath resolved;
  resolved.drive = drive;
  resolved.root = *table.drives[drive].host_directory;
  resolved.host = resolved.root;
  resolved.dos = DriveLetterPrefix(drive);
  // Once one component is missing, nothing below it can exist, so the rest are only converted and
  // no longer looked up. A path to a missing file therefore still resolves; callers check
  // existence themselves.
  bool parent_exists = true;
  for (const auto& component : components) {
    Match match;
    if (parent_exists && IsDirectory(resolved.host)) {
      match = MatchComponent(resolved.host, component);
    } else {
      match = {DosNameToHost(component), component, false};
    }
    if (!IsOwnHostName(match.host_name)) return std::nullopt;
    parent_exists = match.exists;
    if (!resolved.relative.empty()) resolved.relative += '/';
    resolved.relative += match.host_name;
    resolved.host += "/" + match.host_name;
    resolved.dos += "\\" + match.dos_name;
    // Must stay the last use of match.dos_name, which is moved from here.
    resolved.components.push_back(std::move(match.dos_name));
  }
  if (components.empty()) resolved.dos += "\\";
  // The components hold no "..", but a symbolic link on the host could still lead out of the
  // drive, so the finished path is walked once more.
  if (!StaysBeneath(resolved.root, resolved.host)) return std::nullopt;
  return resolved;
}

std::string GetCurrentDirectory(int drive) {
  if (!ValidDrive(drive)) return "\\";
  std::string path;
  for (const auto& component : Table().drives[drive].current) path += "\\" + component;
  return path.empty() ? "\\" : path;
}

int ChangeDirectory(std::string_view dos_path) {
  const auto resolved = ResolvePath(dos_path, NotReady::AskHandler);
  if (!resolved || !IsDirectory(resolved->host)) return -1;
  // Changes the directory of the drive named in the path, not the current drive. The matched names
  // are stored, so a directory typed in another case is later reported as it is listed.
  Table().drives[resolved->drive].current = resolved->components;
  return 0;
}

void RestoreCurrentDirectory(int drive, std::string_view dos_directory) {
  if (!ValidDrive(drive)) return;
  std::vector<std::string> components;
  // The root "\" splits into two empty parts and gives an empty list. Text that cannot be split
  // also ends at the root.
  if (const auto parts = SplitComponents(dos_directory))
    for (const auto& part : *parts)
      if (!part.empty()) components.push_back(part);
  Table().drives[drive].current = std::move(components);
}

long long FreeDiskSpace(int drive) {
  // Does not go through WaitForDrive: a drive that is not ready gives -1 without the handler being
  // asked.
  const auto root = ReadyDriveRoot(drive);
  if (!root) return -1;
  struct statvfs info {};
  if (statvfs(root->c_str(), &info) != 0) return -1;
  // Counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096 bytes make
  // 4,096,000. Widening before the multiplication keeps large disks from overflowing a narrower
  // type.
  return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
}

std::optional<std::string> HostPath(std::string_view dos_path) {
  // Fail instead of AskHandler, so asking for a path never brings up the critical-error handler.
  const auto resolved = ResolvePath(dos_path, NotReady::Fail);
  if (!resolved) return std::nullopt;
  return resolved->host;
}

std::vector<std::string> SortedHostNames(const std::string& host_directory) {
  std::vector<std::string> names;
  std::error_code error;
  // A directory that cannot be read gives an empty list, and an error midway ends the list with
  // the names found so far.
  for (fs::directory_iterator it(host_directory, error), end; !error && it != end;
       it.increment(error))
    names.push_back(it->path().filename().string());
  // The host returns entries in no fixed order; sorting makes the choice in MatchComponent
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::dos
