// The browser front end: the screen on the page's canvas, the keys from its
// key events, the beep through WebAudio. The program's waits for a key give
// the browser its turn (Asyncify), so the page stays alive while the
// program blocks as it does on the PC.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/frontend.h"

namespace platform::web {

std::unique_ptr<Frontend> MakeWebFrontend();

// The program ended: the page shows the farewell lines and a button to
// start again.
void ProgramEnded();

// A page the printer printed, in dots (bit 7 of a byte leftmost), for the
// page to show as a picture.
void ShowPrintedPage(int width, int height, int row_bytes, const std::uint8_t* bits);

}  // namespace platform::web
