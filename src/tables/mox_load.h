// The work of loading a .MOX file as the work file and of creating a new
// one, without the dialogs: the answers come in as arguments, the failures
// go out as values, and the dialog steps (workfile_dialogs.cpp) turn them
// into the boxes the user sees.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tables/mox_format.h"

namespace tables {

enum class LoadFailure {
  kNone,
  kOpen,               // the file cannot be opened
  kPasswordCancelled,  // ESC at the password prompt
  kPasswordWrong,
  kRead,  // short or damaged header
};

// Asked for the password when the file has one: the typed text, or nullopt
// for ESC.
using PasswordQuestion = std::function<std::optional<std::string>()>;

// Closes the work file and opens `name` as the new one. On success the work
// file is set with its current record 1 and an empty window; on any failure
// there is no work file. The password is asked for only when the file has
// one and `check_password` is true; it must match byte for byte.
LoadFailure LoadMoxFile(std::string_view name, bool check_password,
                        const PasswordQuestion& ask_password);

// The title and password stored in the work file's header (none for a
// dBASE work file or a header that cannot be read).
HeaderTexts WorkHeaderTexts();

enum class CreateFailure {
  kNone,
  kOpen,       // the file cannot be created or reopened
  kCancelled,  // the header writer was left with ESC
  kWrite,      // the header could not be written
};

// The new file's title and password, or nullopt when the user cancelled.
using HeaderQuestion = std::function<std::optional<HeaderTexts>()>;

// Asks for the header's texts, then writes `name` (in place of a file of
// that name, through the file replacement: the old file stays until the new
// one is complete) with the header for the structure in memory, and opens
// it as the work file with no records. On failure or cancellation there is
// no work file and any old file of that name is as it was.
CreateFailure CreateMoxFile(std::string_view name, const HeaderQuestion& ask_texts);

}  // namespace tables
