#include "dialogs/reset.h"

#include "dialogs/colour_scheme.h"
#include "dialogs/printer.h"
#include "dialogs/workfile_dialogs.h"
#include "tables/workfile.h"

namespace dialogs {

void ResetAll() {
  ResetPrinterJob();
  tables::SetReadOnlyNotice(&ShowReadOnlyBox);
  ResetColourScheme();
}

}  // namespace dialogs
