/*
 * Runs the structure editor or the pack command, then switches the work menus to match the work
 * file that is left. Creating decides by the editor's end value; modifying and packing ask
 * tables::WorkFileSet() afterwards.
 */
#include "shell/structure_commands.h"

#include "commands/editing/pack_command.h"
#include "commands/editing/structure_editor.h"
#include "dialogs/workfile_dialogs.h"
#include "platform/status.h"
#include "shell/main_screen.h"
#include "shell/menu_state.h"
#include "tables/pack.h"
#include "tables/workfile.h"

namespace shell {

namespace {

// A command that has left no work file: the menus and the status line say so.
void FollowLostWorkFile() {
  if (tables::WorkFileSet()) return;
  DisableWorkMenus();
  RedrawStatusLine();
}

}  // namespace

int CreateStructureRow() {
  // Read before the editor runs, because a structure that is not saved disables the menus just
  // when a work file was set beforehand.
  const bool was_set = tables::WorkFileSet();
  const commands::StructureEditEnd end =
      commands::EditStructure(commands::kCreateStructure, &DrawMainScreen);
  if (end == commands::StructureEditEnd::kNotStarted) return status::kDone;
  if (end == commands::StructureEditEnd::kNotSaved) {
    if (was_set)
      DisableWorkMenus();
    else
      RedrawHelpBox();
  } else {
    EnableWorkMenus();
  }
  return status::kDone;
}

int ModifyStructureRow() {
  if (dialogs::RefuseReadOnlyChange()) return status::kDone;
  commands::EditStructure(commands::kModifyStructure, &DrawMainScreen);
  FollowLostWorkFile();
  return status::kDone;
}

int PackRow() {
  const int result = commands::PackCommand();
  FollowLostWorkFile();
  return result;
}

}  // namespace shell
