// The drive the benchmarks write their tables on.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos.h"

namespace bench {

// A fresh temporary directory, named from `prefix`, mapped as drive C: and
// made the current drive → its host path.
inline std::string MapFreshDriveC(const char* prefix = "modaon-bench") {
  std::string dir =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  platform::dos::MapDrive(platform::dos::kDriveC, dir);
  platform::dos::SelectDrive(platform::dos::kDriveC);
  return dir;
}

}  // namespace bench
