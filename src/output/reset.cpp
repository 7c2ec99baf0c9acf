#include "output/reset.h"

#include "output/print_options.h"

namespace output {

void ResetAll() {
  ResetPrintOptions();
}

}  // namespace output
