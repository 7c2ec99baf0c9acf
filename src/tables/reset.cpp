/*
 * Runs the separate resets one after another, the work file's last, and reports no result to the
 * caller.
 */
#include "tables/reset.h"

#include "tables/conditions.h"
#include "tables/print_options.h"
#include "tables/table_options.h"
#include "tables/workfile.h"

namespace tables {

void ResetAll() {
  ResetPrintOptions();
  ForgetTableOptions();
  ResetLastExportedDocument();
  ResetConditionTables();
  ResetWorkFile();
}

}  // namespace tables
