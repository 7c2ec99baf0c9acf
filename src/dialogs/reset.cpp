/*
 * Runs the printer job's reset, then the colour scheme's, in one call.
 */
#include "dialogs/reset.h"

#include "dialogs/colour_scheme.h"
#include "dialogs/printer.h"

namespace dialogs {

void ResetAll() {
  ResetPrinterJob();
  ResetColourScheme();
}

}  // namespace dialogs
