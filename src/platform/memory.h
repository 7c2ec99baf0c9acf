// The free-memory figure that start-up and the commands check.
#pragma once

#include <cstdint>

namespace platform {

std::uint32_t FreeMemoryBytes();               // large on this machine
void SetFreeMemoryBytes(std::uint32_t bytes);  // tests
void ResetFreeMemory();

}  // namespace platform
