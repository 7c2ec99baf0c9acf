// The SDL front end: the window that shows the screen, the keyboard, the beep.
// This header is SDL-free; only the files of this folder include SDL.
#pragma once

#include <memory>

#include "platform/frontend.h"

namespace platform::sdl {

// Opens the window; null (with a message on stderr) when SDL cannot start.
std::unique_ptr<Frontend> MakeSdlFrontend();

}  // namespace platform::sdl
