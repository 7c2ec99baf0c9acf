// The drive the fuzz targets put their inputs on.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"

namespace fuzz {

// A temporary directory, made on the first call, mapped as drive C: and
// made the current drive → its host path.
inline const std::string& Directory() {
  static const std::string directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "modaon-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    platform::dos::MapDrive(platform::dos::kDriveC, pattern);
    platform::dos::SelectDrive(platform::dos::kDriveC);
    return pattern;
  }();
  return directory;
}

// The input as the file `name` on that drive → its host path.
inline std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = Directory() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzz
