/*
 * Loads a host file as the program's work file and reports a failure on standard error.
 * OpenAsWorkFile maps the file's directory to drive C: and selects it before loading, because the
 * loaders get only a bare DOS name. IsDbaseName decides between the dBASE and the MOX loader.
 */
#include "work_file.h"

#include <filesystem>
#include <iostream>

#include "datafile/dbase_load.h"
#include "datafile/file_names.h"
#include "datafile/mox_load.h"
#include "datafile/workfile.h"
#include "platform/dos.h"
#include "platform/host_names.h"

namespace moxtool {

namespace dos = platform::dos;

bool OpenAsWorkFile(const std::string& path, const std::string& password) {
  // A bare "a.mox" has an empty parent path; made absolute, it gets the current directory, which
  // can be mapped.
  const std::filesystem::path p = std::filesystem::absolute(path);
  dos::MapDrive(dos::kDriveC, p.parent_path().string());
  dos::SelectDrive(dos::kDriveC);
  const std::string name = dos::HostNameToDos(p.filename().string());
  if (datafile::IsDbaseName(name)) {
    const datafile::DbaseLoadResult result = datafile::LoadDbaseFile(name);
    if (result.failure != datafile::DbaseLoadFailure::kNone) {
      std::cerr << "moxtool: " << path << ": not a dBASE file this program can use\n";
      return false;
    }
    return true;
  }
  const datafile::LoadFailure failure =
      datafile::LoadMoxFile(name, true, [&] { return std::optional<std::string>(password); });
  if (failure == datafile::LoadFailure::kNone) return true;
  // kPasswordWrong with an empty password is told as a missing password, not a wrong one.
  std::cerr << "moxtool: " << path << ": "
            << (failure == datafile::LoadFailure::kPasswordWrong
                    ? (password.empty() ? "the file has a password: give it with --password"
                                        : "the password is not the file's")
                : failure == datafile::LoadFailure::kOpen
                    ? "cannot be opened"
                    : "not a sound data file (see 'moxtool check')")
            << "\n";
  return false;
}

void CloseWorkFile() {
  datafile::ResetWorkFile();
}

}  // namespace moxtool
