// A host file read whole, for the programs that take a file named on their
// command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The bytes of the file at `path`; nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadHostFile(const std::string& path);

}  // namespace platform
