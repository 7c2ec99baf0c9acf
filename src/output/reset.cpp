#include "output/reset.h"

#include "output/print_options.h"
#include "output/table_export.h"

namespace output {

void ResetAll() {
  ResetPrintOptions();
  ForgetTableOptions();
  ResetLastExportedDocument();
}

}  // namespace output
