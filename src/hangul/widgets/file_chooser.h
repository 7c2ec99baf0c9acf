// The grid chooser (names in four columns, seven rows visible, scrolling by
// a row) and the file chooser built on it, which lists the sub-directories
// and the matching files of the current directory and walks into
// sub-directories. The drive is never changed, and the current directory is
// the same after a call as before it.
#pragma once

#include <string>

#include "hangul/widgets/string_list.h"

namespace hangul {

inline constexpr int kGridWidth = 478, kGridHeight = 194;
inline constexpr int kMaxGridNames = 199;

// Shows up to 199 names in a box titled `title` at (x, y) and returns the
// name chosen with Enter, or an empty text after Esc. Arrow keys move the
// selection without wrapping. The screen under the box comes back when it
// ends.
std::string ChooseFromGrid(int x, int y, StringList names, const char* title);
std::string ChooseFromGridCentred(StringList names, const char* title);

// pattern: a DOS file pattern such as "*.MOX", optionally with a directory.
// A chosen file gives "\" + directory + "\" + name (the directory as DOS
// reports it, without drive and leading backslash, so a file in the root
// gives "\\NAME"); Esc gives "\", and so does giving up on a current drive
// that is not ready (its error box asks once, before any listing); both
// return 1. A pattern without
// wildcards lists nothing: the result is "\" + directory + "\" + pattern and
// the return value -1. The screen under the box comes back when it ends.
int ChooseFile(int x, int y, const char* pattern, std::string& result);

// While the file chooser's bar is on a file listed by a short name, the
// hook is handed the file's full host name (in the program's own form);
// it is handed nullptr when the bar leaves such a file and when the
// chooser ends. The module that owns the help line sets it at start-up.
using FullNameHook = void (*)(const char* full_name);
void SetFullNameHook(FullNameHook hook);
int ChooseFileCentred(const char* pattern, std::string& result);

}  // namespace hangul
