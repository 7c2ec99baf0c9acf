// A host file made the program's work file, for the subcommands that run
// the menu commands' own engines on it (pack): the file's directory becomes
// drive C: of the machine, the file is loaded as the menu loads it, and the
// engines replace it the way the menu does.
#pragma once

#include <string>

namespace moxtool {

// Whether the host file is a dBASE table by its extension, the way the
// program tells its two kinds apart (the name taken as the machine's own, so
// that a Hangul name's bytes cannot hide its dot).
bool IsDbasePath(const std::string& path);

// → true with the work file set (a .MOX or a .DBF by its extension); false
// after a message.
bool OpenAsWorkFile(const std::string& path, const std::string& password);
void CloseWorkFile();

}  // namespace moxtool
