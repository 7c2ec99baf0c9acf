// What the sort, merge and split commands share: the work table as a table
// stream and an output file put in place only when it is complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_replacement.h"
#include "tables/table_stream.h"

namespace commands {

// The work file as the engines read it.
tables::TableLayout WorkTableLayout();
// Positioned reads over an open DOS file.
tables::ReadAt DosReader(int handle);

// Whether two DOS names name the same file of the current directory: the
// same drive (a name without a prefix is on the current drive) and the same
// name but for the case of ASCII letters (Johab second bytes never folded).
bool SameDataFileName(std::string_view a, std::string_view b);

// Whether `name` (a new file's name from the name prompt) names the work
// file or `other`; shows the refusal box when it does.
bool RefuseOutputOverInput(std::string_view name, std::string_view other = {});

// The new file under `name`, written through a temporary file that becomes
// the file only by Finish; dropped unfinished, nothing is left.
class OutputFile {
 public:
  // nullopt (after the open-failure box ending in `cancelled_line`) when it
  // cannot be begun.
  static std::optional<OutputFile> Begin(std::string_view name, const char* cancelled_line);
  tables::WriteBytes Writer();
  // Stores the record count in the header (at the work file's count
  // offset), then puts the file in place → false after the write-failure box.
  bool Finish(std::uint32_t record_count);

 private:
  explicit OutputFile(platform::FileReplacement file) : file_(std::move(file)) {}
  platform::FileReplacement file_;
};

}  // namespace commands
