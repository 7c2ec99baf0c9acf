#include "shell/structure_commands.h"

#include "datafile/pack.h"
#include "datafile/workfile.h"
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

int PackRow() {
  const int result = datafile::PackCommand();
  FollowLostWorkFile();
  return result;
}

}  // namespace shell
