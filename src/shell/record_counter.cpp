#include "shell/record_counter.h"

#include "platform/johab.h"

namespace shell {

namespace {
constexpr int kCounterX = 329;
}

std::array<CounterPiece, 2> RecordCounterPieces(std::uint32_t current, std::uint32_t count) {
  const std::string total = "/ " + std::to_string(count);
  if (current > count) return {{{kCounterX, "끝 "_jb, true}, {kCounterX + 24, total, false}}};
  std::string number = std::to_string(current);
  const int count_x = kCounterX + 8 + 8 * static_cast<int>(number.size());
  return {{{kCounterX, number + " ", true}, {count_x, total, false}}};
}

}  // namespace shell
