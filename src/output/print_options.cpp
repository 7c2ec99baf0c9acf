/*
 * Holds the one shared set of print options, reset in place.
 */
#include "output/print_options.h"

namespace output {

namespace {
PrintOptions options;
}  // namespace

PrintOptions& Options() {
  return options;
}

void ResetPrintOptions() {
  options = PrintOptions{};
}

}  // namespace output
