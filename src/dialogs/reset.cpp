#include "dialogs/reset.h"

#include "dialogs/colour_scheme.h"

namespace dialogs {

void ResetAll() {
  ResetColourScheme();
}

}  // namespace dialogs
