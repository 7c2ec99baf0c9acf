// Writes a rendered frame as an 8-bit RGB PNG.
#pragma once

#include <string>

#include "platform/render.h"

namespace platform::headless {

bool WritePng(const Frame& frame, const std::string& path);

}  // namespace platform::headless
