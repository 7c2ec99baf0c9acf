// SDL key events -> what the BIOS of a US PC keyboard queues.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/bios_keyboard.h"

namespace platform::sdl {

// nullopt for keys the BIOS queues nothing for (modifiers alone, unknown keys).
std::optional<BiosKey> TranslateKey(const SDL_Keysym& keysym);

}  // namespace platform::sdl
