// The record counter of the status line, as two pieces of text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace shell {

struct CounterPiece {
  int x = 0;
  std::string text;
  bool highlighted = false;  // status-highlight colour, else the dialog colour
};

// Record r of N: "r " then "/ N" just after the digits of r; past the last
// record "끝 " then "/ N".
std::array<CounterPiece, 2> RecordCounterPieces(std::uint32_t current, std::uint32_t count);

}  // namespace shell
