/*
 * Resets the shell's own state first, then calls the resets of the tables, dialogs and hangul
 * layers.
 */
#include "shell/reset.h"

#include "dialogs/reset.h"
#include "hangul/widgets/reset.h"
#include "shell/child_programs.h"
#include "shell/menu_state.h"
#include "shell/start_drive.h"
#include "tables/reset.h"

namespace shell {

void ResetAll() {
  ResetMenuState();
  ResetStartDrive();
  tables::ResetAll();
  dialogs::ResetAll();
  hangul::ResetAll();
}

}  // namespace shell
