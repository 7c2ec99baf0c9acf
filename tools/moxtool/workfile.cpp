/*
 * Makes a host file the program's work file, choosing the dBASE or the MOX loader by its name.
 * OpenAsWorkFile points drive C: at the file's directory before either loader runs, because they
 * get only the DOS form of the file name. A failed load ends in one line on standard error and
 * false.
 */
#include "workfile.h"

#include <filesystem>
#include <iostream>

#include "platform/dos.h"
#include "platform/host_names.h"
#include "platform/johab.h"
#include "tables/dbase_load.h"
#include "tables/file_names.h"
#include "tables/mox_load.h"
#include "tables/workfile.h"

namespace moxtool {

namespace dos = platform::dos;

namespace {

// The text goes inside the parentheses of OpenAsWorkFile's message, so it has no full stop. kNone
// falls through to the empty string; with no default case, a compiler can warn when a new failure
// is not handled.
const char* DbaseFailureText(tables::DbaseLoadFailure failure) {
  switch (failure) {
    case tables::DbaseLoadFailure::kOpen:
      return "it cannot be opened";
    case tables::DbaseLoadFailure::kRead:
      return "its header does not agree with its fields or with the file's length";
    case tables::DbaseLoadFailure::kMemo:
      return "it has memo fields";
    case tables::DbaseLoadFailure::kTooManyFields:
      return "more than 14 fields";
    case tables::DbaseLoadFailure::kTooWide:
      return "a field wider than 60";
    case tables::DbaseLoadFailure::kFieldType:
      return "a field of a type other than C, N, F, L, D";
    case tables::DbaseLoadFailure::kText:
      return "text in neither CP949 nor UTF-8";
    case tables::DbaseLoadFailure::kNone:
      break;
  }
  return "";
}

}  // namespace

bool IsDbasePath(const std::string& path) {
  return tables::IsDbaseName(dos::HostNameToDos(std::filesystem::path(path).filename().string()));
}

bool OpenAsWorkFile(const std::string& path, const std::string& password) {
  // This gives a path such as "a.dbf" a parent directory, the current one; without it there would
  // be nothing to map.
  const std::filesystem::path p = std::filesystem::absolute(path);
  dos::MapDrive(dos::kDriveC, p.parent_path().string());
  dos::SelectDrive(dos::kDriveC);
  const std::string name = dos::HostNameToDos(p.filename().string());
  if (IsDbasePath(path)) {
    const tables::DbaseLoadResult result = tables::LoadDbaseFile(name);
    if (result.failure != tables::DbaseLoadFailure::kNone) {
      // With a refused field the line ends like ": field PIC, type B)". The name is converted from
      // Johab to UTF-8, and a type byte outside printable ASCII, such as 0x01, shows as '?'.
      std::cerr << "moxtool: " << path << ": not a dBASE file this program can use ("
                << DbaseFailureText(result.failure);
      // The field refused, as the program's box names it.
      if (!result.field_name.empty())
        std::cerr << ": field " << platform::johab::ToUtf8(result.field_name) << ", type "
                  << (result.field_type > ' ' && result.field_type < 0x7F ? result.field_type
                                                                          : '?');
      std::cerr << ")\n";
      return false;
    }
    return true;
  }
  const tables::LoadFailure failure =
      tables::LoadMoxFile(name, true, [&] { return std::optional<std::string>(password); });
  if (failure == tables::LoadFailure::kNone) return true;
  std::cerr << "moxtool: " << path << ": "
            << (failure == tables::LoadFailure::kPasswordWrong
                    ? (password.empty() ? "the file has a password: give it with --password"
                                        : "the password is not the file's")
                : failure == tables::LoadFailure::kOpen
                    ? "cannot be opened"
                    : "not a sound data file (see 'moxtool check')")
            << "\n";
  return false;
}

void CloseWorkFile() {
  tables::ResetWorkFile();
}

}  // namespace moxtool
