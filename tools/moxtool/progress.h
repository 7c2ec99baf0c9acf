// Progress of a long job on standard error, only when it is a terminal and
// only once the job has run for a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace moxtool {

class Progress {
 public:
  Progress(std::string what, std::uint64_t total);
  ~Progress();
  void Update(std::uint64_t done);

 private:
  std::string what_;
  std::uint64_t total_;
  bool shown_ = false;
  bool terminal_;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace moxtool
