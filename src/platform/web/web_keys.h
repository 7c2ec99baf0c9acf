// The page's key events -> what the BIOS of a US PC keyboard queues, by the
// physical key (KeyboardEvent.code), as the window front end maps SDL's.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bios_keyboard.h"

namespace platform::web {

// The modifier state the page sends with each key.
inline constexpr unsigned kLeftShiftDown = 0x01;
inline constexpr unsigned kRightShiftDown = 0x02;
inline constexpr unsigned kCtrlDown = 0x04;
inline constexpr unsigned kAltDown = 0x08;
inline constexpr unsigned kCapsLockOn = 0x10;
inline constexpr unsigned kNumLockOn = 0x20;

// nullopt for keys the BIOS queues nothing for (modifiers alone, unknown keys).
std::optional<BiosKey> TranslateKey(std::string_view code, unsigned state);

}  // namespace platform::web
