// DOS names as the program writes them (Johab, any letter case) against the
// names of the host file system (UTF-8, case kept).
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Whether a DOS name (as HostNameToDos writes it) fits DOS: a base of 1 to 8
// bytes, at most one dot and an extension of at most 3 bytes, none of the
// bytes DOS refuses in names (blank " * + , / : ; < = > ? [ ] |). "." and
// ".." count as fitting.
bool IsShortDosName(std::string_view dos_name);

// The DOS names of a directory's entries, given its host names in sorted
// order: a name that fits DOS stays as it is; every other one gets a short
// name in the manner of VFAT, the first six letters or digits of its base
// in capitals (others dropped, '_' kept), "~N" and the first three of its
// last extension, N counting from 1 in the sorted order among the names
// that would read alike and passing any name already taken
// ("DANS-KNAW__data.dbf" → "DANS-K~1.DBF"). The same directory gives the
// same names every time.
std::vector<std::string> DosNamesOfDirectory(const std::vector<std::string>& sorted_host_names);

// DOS names are equal when they differ only in the case of ASCII letters.
// Johab second bytes are never folded.
bool DosNamesEqual(std::string_view a, std::string_view b);

// DOS wildcard matching of a file name: the pattern and the name split into
// base and extension at the last dot; in each part '?' matches one byte (or
// nothing once the name part has ended) and '*' matches the rest of the part.
bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace platform::dos
