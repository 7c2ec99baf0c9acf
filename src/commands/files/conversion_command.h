// 자료 변환 as the menu runs it.
#pragma once

namespace commands {

// The menu command: refuses a work file that is not a dBASE file; the
// output is the work file's name with the extension .MOX, or another name
// asked for when that file exists; then the conversion and its
// boxes. → 1.
int ConvertCommand();

}  // namespace commands
