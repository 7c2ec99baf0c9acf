// The free-memory figure that start-up and the commands check.
#pragma once

#include <cstdint>

namespace platform {

// The figure the memory checks and the screen-save allocations compare
// with: the machine setting MODAON_FREE_MEMORY (bytes), else plenty.
std::uint32_t FreeMemoryBytes();
void SetFreeMemoryBytes(std::uint32_t bytes);  // tests
// Back to the machine setting (start-up, machine reset).
void ResetFreeMemory();

}  // namespace platform
