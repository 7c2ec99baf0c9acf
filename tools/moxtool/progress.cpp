/*
 * Redraws one status line in place, at most five times a second, and ends it in the destructor if
 * it was ever drawn.
 */
#include "progress.h"

#include <iostream>

#include "platform/terminal.h"

namespace moxtool {

Progress::Progress(std::string what, std::uint64_t total)
    : what_(std::move(what)),
      total_(total),
      terminal_(platform::StandardErrorIsTerminal()),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

Progress::~Progress() {
  if (shown_) std::cerr << "\r" << what_ << ": done" << std::string(12, ' ') << "\n";
}

void Progress::Update(std::uint64_t done) {
  if (!terminal_ || total_ == 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
    return;
  last_ = now;
  shown_ = true;
  // Multiplying before dividing keeps the whole percents: 3000 of 12000 gives 300000 / 12000 = 25.
  std::cerr << "\r" << what_ << ": " << (done * 100 / total_) << "% (" << done << " of " << total_
            << ")" << std::flush;
}

}  // namespace moxtool
