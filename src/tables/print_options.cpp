/*
 * Holds the one PrintOptions object that Options hands out by reference.
 */
#include "tables/print_options.h"

namespace tables {

namespace {
PrintOptions options;
}  // namespace

PrintOptions& Options() {
  return options;
}

void ResetPrintOptions() {
  options = PrintOptions{};
}

}  // namespace tables
