#include "shell/load_command.h"

#include "commands/files/dbase_load_command.h"
#include "dialogs/workfile_dialogs.h"
#include "hangul/input/line_editor.h"
#include "platform/status.h"
#include "shell/info_screens.h"
#include "shell/main_screen.h"
#include "shell/menu_state.h"
#include "shell/start_drive.h"
#include "tables/dbase_load.h"
#include "tables/table_options.h"
#include "tables/workfile.h"

namespace shell {

namespace {

// The drive choice, then `load` (1 loaded, 0 failed, 27 cancelled), with
// the menus and the status line following its result.
int LoadWith(int (*load)()) {
  const bool was_set = tables::WorkFileSet();
  if (ChooseDrive() == status::kCancelled) return status::kCancelled;
  // The table export starts from its defaults for the next table.
  tables::ForgetTableOptions();
  const int result = load();
  if (result == status::kDone) {
    // A new work file: nothing of the last one's records is being edited.
    hangul::EditorSwitches().record_modified = 0;
    RedrawStatusLine();
    SelectStartDrive();
    if (!was_set) EnableWorkMenus();
  } else if (result == status::kFailed) {
    // A failed load has left no work file.
    DisableWorkMenus();
    RedrawStatusLine();
  }
  return result;
}

}  // namespace

int LoadCommand() {
  return LoadWith(&dialogs::LoadMoxInteractive);
}

int DbaseLoadCommand() {
  return LoadWith(&commands::LoadDbaseInteractive);
}

}  // namespace shell
