/*
 * Finds files and programs by bare name in an ordered list of places, where the first hit wins.
 * SupportFileExists and ReadSupportFile both ask the DOS layer before DataDirectoryFile, so they
 * look in the same order. The directory list is built anew on each call.
 */
#include "platform/support_files.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/child.h"
#include "platform/dos.h"
#include "platform/host_names.h"

namespace platform {
namespace {

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length. A
  // failure gives an empty string, which callers take as no directory.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string text(path, static_cast<std::size_t>(n));
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

std::vector<std::string> DataDirectories() {
  // A setting that is not empty replaces the whole list; an empty one counts as unset.
  if (const char* setting = std::getenv("MODAON_DATA_DIR"); setting != nullptr && *setting)
    return {setting};
  std::vector<std::string> directories;
  if (const std::string exe = ExecutableDirectory(); !exe.empty()) {
    directories.push_back(exe);
    // For an executable in /opt/modaon/bin this is /opt/modaon/bin/../share/modaon, that is
    // /opt/modaon/share/modaon.
    directories.push_back(exe + "/../share/modaon");
  }
#ifdef MODAON_INSTALL_DATA_DIR
  directories.push_back(MODAON_INSTALL_DATA_DIR);
#endif
#ifdef MODAON_BUILD_DATA_DIR
  directories.push_back(MODAON_BUILD_DATA_DIR);
#endif
#ifdef MODAON_BUILD_TEMPLATE_DIR
  directories.push_back(MODAON_BUILD_TEMPLATE_DIR);
#endif
  return directories;
}

// A plain name only: a support file is never looked for along a path.
bool PlainName(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos && name != "." &&
         name != "..";
}

std::optional<std::string> DataDirectoryFile(std::string_view dos_name) {
  if (!PlainName(dos_name)) return std::nullopt;
  const std::string host_name = dos::DosNameToHost(dos_name);
  for (const std::string& directory : DataDirectories()) {
    std::string path = directory + "/" + host_name;
    // A copy that cannot be read is passed over, and the next directory is tried.
    if (::access(path.c_str(), R_OK) == 0) return path;
  }
  return std::nullopt;
}

}  // namespace

bool SupportFileExists(std::string_view dos_name) {
  return dos::Exists(dos_name) || DataDirectoryFile(dos_name).has_value();
}

long ReadSupportFile(std::string_view dos_name, std::span<std::uint8_t> buffer) {
  // Once the DOS layer has the name, its copy decides: a failed open returns -1 without trying the
  // data directories.
  if (dos::Exists(dos_name)) {
    const int handle = dos::Open(dos_name, dos::kReadOnly);
    if (handle < 0) return -1;
    const long got = dos::Read(handle, buffer.data(), static_cast<long>(buffer.size()));
    dos::Close(handle);
    return got;
  }
  const auto path = DataDirectoryFile(dos_name);
  if (!path) return -1;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (file == nullptr) return -1;
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
  // A short count is normal at the end of the file, so only ferror tells a failed read, and it
  // must be asked before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? -1 : static_cast<long>(got);
}

std::optional<std::string> FindCompanionProgram(std::string_view name) {
  if (!PlainName(name)) return std::nullopt;
  const std::string wanted(name);
  if (const std::string exe = ExecutableDirectory(); !exe.empty())
    if (auto beside = FindProgramOnPath(exe + "/" + wanted)) return beside;
  if (auto along_path = FindProgramOnPath(wanted)) return along_path;
#ifdef MODAON_BUILD_TOOLS_DIR
  // A program run from its build tree: each companion is built in a folder
  // of the tree's tools/.
  std::error_code error;
  // With the error argument, a tools directory that cannot be opened makes the loop run zero times
  // instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(MODAON_BUILD_TOOLS_DIR, error))
    if (auto built = FindProgramOnPath(entry.path().string() + "/" + wanted)) return built;
#endif
  return std::nullopt;
}

}  // namespace platform
