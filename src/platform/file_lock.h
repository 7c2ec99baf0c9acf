// The hold on a work file loaded for writing: an advisory write lock on the
// host file, so that a second instance of the program (or moxtool) sees that
// the table is in use and does not write into it behind the first one's back.
// The lock belongs to the open file (not to the process), so it goes with
// the last descriptor of that open, and a kill releases it.
#pragma once

#include <string>

namespace platform {

// Takes the hold on `fd` (open for writing) → false when another open of the
// file holds it (true, unheld, where the file system has no such locks).
bool HoldForWriting(int fd);
// True when an open of the file other than `fd` holds it.
bool HeldByAnother(int fd);
// The same for a host path: false when the file cannot be opened.
bool HostFileHeld(const std::string& host_path);

}  // namespace platform
