// A new file on the host, written through the file replacement: it appears
// under its name only complete and synced; on any failure nothing is left,
// and the first failure is reported on standard error with its reason.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_replacement.h"
#include "tables/table_stream.h"

namespace moxtool {

// True (after a message) when the program or another moxtool has the file
// loaded for writing: replacing or changing it now would be lost under it.
bool InUseElsewhere(const std::string& path);

// True (after a message) when no new file may take the name `path`: a
// directory (or a name ending in a slash), or a device, a pipe or a socket
// (/dev/null, /dev/stdout), which the new file would put out of place.
bool UnfitOutput(const std::string& path);

class OutputFile {
 public:
  // nullopt (after a message) when it cannot be made, when `path` is one of
  // the inputs, or when it is in use elsewhere. A write that fails says so (once) before returning
  // false.
  static std::optional<OutputFile> Begin(const std::string& path,
                                         std::initializer_list<std::string> inputs);
  // The same for a data file (.MOX): a dBASE name (.DBF) is refused, since
  // the file would be taken for a dBASE table by its name and read as none.
  static std::optional<OutputFile> BeginDataFile(const std::string& path,
                                                 std::initializer_list<std::string> inputs);
  tables::WriteBytes Writer();
  bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Puts the file in place → false (after a message) when that fails.
  bool Commit();
  // True once a failure has been reported.
  bool Reported() const { return reported_; }

 private:
  OutputFile(std::string path, platform::FileReplacement file)
      : path_(std::move(path)), file_(std::move(file)) {}
  bool Written(bool ok);
  void Report(const char* what);
  std::string path_;
  platform::FileReplacement file_;
  bool reported_ = false;
};

}  // namespace moxtool
