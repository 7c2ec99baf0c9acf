/*
 * Parses the window scale setting strictly; an unset value yields neither a scale nor a complaint.
 */
#include "platform/window_scale.h"

#include <charconv>
#include <cstring>

namespace platform {

ScaleSetting ReadScaleSetting(const char* value) {
  if (value == nullptr) return {};
  const char* end = value + std::strlen(value);
  int scale = 0;
  const auto [stop, error] = std::from_chars(value, end, scale);
  // from_chars skips no leading spaces and accepts no plus sign; stop == end also refuses trailing
  // text, as in "4x".
  if (error == std::errc() && stop == end && scale >= kMinWindowScale && scale <= kMaxWindowScale)
    return {scale, {}};
  return {std::nullopt, "modaon: MODAON_SCALE=\"" + std::string(value) +
                            "\" is not a whole number from " + std::to_string(kMinWindowScale) +
                            " to " + std::to_string(kMaxWindowScale) +
                            "; the window takes the largest scale that fits the display\n"};
}

}  // namespace platform
