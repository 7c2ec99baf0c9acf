// DOS names as the program writes them (Johab, any letter case) against the
// names of the host file system (UTF-8, case kept).
#pragma once

#include <string>
#include <string_view>

namespace platform::dos {

// A host name in the program's own form: Johab where a character has a
// Johab form that stands for it alone; every byte of any other character (or
// of bad UTF-8), of a backslash (and so of the won sign, Johab 5C) and of a
// '%' that would read as an escape becomes %XX. So the name can be shown,
// typed and opened again, and opens exactly its own file.
std::string HostNameToDos(std::string_view host_name);
// The host name a DOS name stands for: Johab to UTF-8 (a code that stands
// for no character keeps its two bytes), and %XX (XX a byte of 80 or more,
// 5C or 25, as HostNameToDos writes them) back to that byte.
std::string DosNameToHost(std::string_view dos_name);

// DOS names are equal when they differ only in the case of ASCII letters.
// Johab second bytes are never folded.
bool DosNamesEqual(std::string_view a, std::string_view b);

// DOS wildcard matching of a file name: the pattern and the name split into
// base and extension at the last dot; in each part '?' matches one byte (or
// nothing once the name part has ended) and '*' matches the rest of the part.
bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace platform::dos
