// Data file names: the drive prefix of a loaded file and extensions. Names
// are DOS names in Johab; a Hangul code's second byte may equal '\', so
// names are scanned character by character.
#pragma once

#include <string>
#include <string_view>

namespace tables {

// "A:" to "E:" for drives 0 to 4 followed by `name`; other drives add nothing.
std::string WithDrivePrefix(std::string_view name, int drive);
// Puts the current drive's prefix in front of the work file's name.
void PutDrivePrefix();

// The extension of the name's last component (without the dot), or empty.
std::string_view ExtensionOf(std::string_view name);
// The name with its extension replaced by (or given) `extension`.
std::string WithExtension(std::string_view name, std::string_view extension);
// The name from its last backslash on (the whole name when it has none).
std::string_view FromLastBackslash(std::string_view name);
// A dBASE name: its extension begins with 'D' or 'd'.
bool IsDbaseName(std::string_view name);

}  // namespace tables
