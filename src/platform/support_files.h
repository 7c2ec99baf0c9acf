// Support files that come with the program (the printer fonts, the HWP
// template): looked for in the current directory of the current drive
// first, then in the program's data directory. The data directory is the
// machine setting MODAON_DATA_DIR when it is set, else the first of: the
// directory of the executable, share/modaon beside its directory (an
// installed tree, wherever it is), the install prefix's share/modaon, and
// the build tree's fonts/ and data/ directories (left out of the builds for
// packages: MODAON_BUILD_TREE_DATA=OFF).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

bool SupportFileExists(std::string_view dos_name);
// Reads the first bytes of the file into the buffer (fewer when the file is
// shorter) → the count read, -1 when the file is missing or unreadable.
long ReadSupportFile(std::string_view dos_name, std::span<std::uint8_t> buffer);

// A program that comes with this one (the document viewer, the DOS shell's
// starter): beside the executable, else along PATH, else in the build
// tree's tools (left out with the build tree's data); its host path,
// nullopt when there is none.
std::optional<std::string> FindCompanionProgram(std::string_view name);

// The document viewer's (modaon-hwp's) exit statuses besides 0 (shown),
// 1 (not a readable document) and 2 (a wrong command line).
inline constexpr int kViewerNoDisplay = 3;  // no display to show it on
inline constexpr int kViewerNotOpened = 4;  // the page not written, or xdg-open failed

}  // namespace platform
