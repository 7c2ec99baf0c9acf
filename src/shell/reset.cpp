#include "shell/reset.h"

#include "datafile/reset.h"
#include "dialogs/reset.h"
#include "hangul/widgets/reset.h"
#include "output/reset.h"
#include "query/conditions.h"
#include "shell/child_programs.h"
#include "shell/menu_state.h"
#include "shell/start_drive.h"

namespace shell {

void ResetAll() {
  ResetMenuState();
  ResetStartDrive();
  output::ResetAll();
  query::ResetConditionTables();
  datafile::ResetAll();
  dialogs::ResetAll();
  hangul::ResetAll();
}

}  // namespace shell
