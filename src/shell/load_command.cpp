#include "shell/load_command.h"

#include "datafile/workfile.h"
#include "hangul/input/line_editor.h"
#include "platform/status.h"
#include "shell/info_screens.h"
#include "shell/main_screen.h"
#include "shell/menu_state.h"
#include "shell/start_drive.h"

namespace shell {

int LoadCommand() {
  const bool was_set = datafile::WorkFileSet();
  if (ChooseDrive() == status::kCancelled) return status::kCancelled;
  const int result = datafile::LoadMoxInteractive();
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

}  // namespace shell
