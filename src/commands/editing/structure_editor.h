// The structure editor (자료틀 만들기, 자료틀 수정): defines the fields of a
// new data file (mode 0) or changes those of the work file (mode 1).
#pragma once

namespace commands {

inline constexpr int kCreateStructure = 0, kModifyStructure = 1;

enum class StructureEditEnd {
  kNotStarted,  // the name prompt of mode 0 given up, or no memory for the screen area
  kNotSaved,    // the user abandoned the work, or in mode 0 the file could not be created
  kSaved,
};
// Mode 0 leaves the new file as the work file (or none); mode 1 the
// rewritten work file, or the file reloaded as it was on disk when the
// change was abandoned or could not be carried out. Once the editor's screen
// has been drawn, `redraw_main_screen` draws the main screen again when it
// ends, before the screen area kept under the editor (the menu bar among
// it) is put back over it.
StructureEditEnd EditStructure(int mode, void (*redraw_main_screen)());

}  // namespace commands
