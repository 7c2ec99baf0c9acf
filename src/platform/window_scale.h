// The window's scale as the machine setting MODAON_SCALE gives it.
#pragma once

#include <optional>
#include <string>

namespace platform {

inline constexpr int kMinWindowScale = 1;
inline constexpr int kMaxWindowScale = 8;

struct ScaleSetting {
  std::optional<int> scale;  // nullopt: the largest that fits the display
  std::string complaint;     // for standard error when the value is not usable
};

// `value` is the variable's text (null when it is not set): a whole number
// from 1 to 8, nothing else around it.
ScaleSetting ReadScaleSetting(const char* value);

}  // namespace platform
