#include "shell/structure_commands.h"

#include "datafile/pack.h"
#include "datafile/workfile.h"
#include "editing/structure_editor.h"
#include "platform/status.h"
#include "shell/main_screen.h"
#include "shell/menu_state.h"

namespace shell {

namespace {

// A command that has left no work file: the menus and the status line say so.
void FollowLostWorkFile() {
  if (datafile::WorkFileSet()) return;
  DisableWorkMenus();
  RedrawStatusLine();
}

}  // namespace

int CreateStructureRow() {
  const bool was_set = datafile::WorkFileSet();
  const int result = editing::EditStructure(editing::kCreateStructure, &DrawMainScreen);
  if (result == status::kNoChoice) return status::kDone;
  if (result == status::kFailed) {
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
  if (datafile::RefuseReadOnlyChange()) return status::kDone;
  editing::EditStructure(editing::kModifyStructure, &DrawMainScreen);
  FollowLostWorkFile();
  return status::kDone;
}

int PackRow() {
  const int result = datafile::PackCommand();
  FollowLostWorkFile();
  return result;
}

}  // namespace shell
