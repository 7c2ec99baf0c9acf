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
// record "끝 " then "/ N". From x 329, or further left where a long count
// would reach the insert indicator: it always ends a blank before x 473.
std::array<CounterPiece, 2> RecordCounterPieces(std::uint32_t current, std::uint32_t count);

// The status line's label "레코드 :" at x 254, or further left so that it
// ends a blank and a bit before the counter starting at `counter_x`.
int RecordLabelX(int counter_x);

// The most bytes of the work file's name (drawn from x 25) that end a
// blank before the label at `label_x`.
std::size_t WorkFileNameRoom(int label_x);

}  // namespace shell
