/*
 * Keeps one process-wide scheme, VGA until chosen otherwise; Colours returns a reference to it, so
 * references already held see a later choice.
 */
#include "dialogs/colour_scheme.h"

namespace dialogs {

namespace {

constexpr ColourScheme kVgaScheme{};
// Positional, in the struct's field order: status_highlight and work_area get 15, form_accent 7,
// the rest 13.
constexpr ColourScheme kMonoScheme{13, 13, 13, 13, 15, 7, 13, 15, 13};

ColourScheme scheme = kVgaScheme;

}  // namespace

ColourScheme& Colours() {
  return scheme;
}

void ChooseColourScheme(bool monochrome) {
  scheme = monochrome ? kMonoScheme : kVgaScheme;
}

void ResetColourScheme() {
  scheme = kVgaScheme;
}

}  // namespace dialogs
