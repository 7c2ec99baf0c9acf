/*
 * Resets the output commands' shared records, each through the module that owns it.
 */
#include "output/reset.h"

#include "output/print_options.h"
#include "output/printer.h"
#include "output/table_export.h"

namespace output {

void ResetAll() {
  ResetPrintOptions();
  ResetPrinterJob();
  ForgetTableOptions();
  ResetLastExportedDocument();
}

}  // namespace output
