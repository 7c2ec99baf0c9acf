// The two Hangul keyboard layouts the line editor composes with. The values
// are those the settings file stores for them.
#pragma once

#include <cstdint>

namespace platform {

enum class KeyboardLayout : std::int16_t {
  kTwoBeolsik = 0,
  kThreeBeolsik = 1,
};

}  // namespace platform
