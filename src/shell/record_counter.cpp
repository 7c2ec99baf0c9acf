/*
 * Works out the status line's texts and positions without drawing. Every byte counts as 8 dots,
 * and places follow from right to left: the counter sets the label, and the label sets the room
 * for the name.
 */
#include "shell/record_counter.h"

#include <algorithm>

#include "platform/johab.h"

namespace shell {

namespace {
constexpr int kCounterX = 329;
constexpr int kCounterEnd = 473 - 8;  // a blank before the insert indicator
constexpr int kLabelX = 254;
constexpr int kLabelGap = kCounterX - kLabelX;  // the label's 8 characters and 11 dots
constexpr int kNameX = 25;
}  // namespace

std::array<CounterPiece, 2> RecordCounterPieces(std::uint32_t current, std::uint32_t count) {
  const std::string total = "/ " + std::to_string(count);
  const std::string first = current > count ? std::string("끝 "_jb) : std::to_string(current) + " ";
  const int width = 8 * static_cast<int>(first.size() + total.size());
  // "5 " and "/ 100" take 56 dots, so x stays 329; beyond 17 bytes (136 dots) the counter moves
  // left.
  const int x = std::min(kCounterX, kCounterEnd - width);
  return {{{x, first, true}, {x + 8 * static_cast<int>(first.size()), total, false}}};
}

int RecordLabelX(int counter_x) {
  return std::min(kLabelX, counter_x - kLabelGap);
}

std::size_t WorkFileNameRoom(int label_x) {
  return static_cast<std::size_t>(std::max(0, (label_x - 8 - kNameX) / 8));
}

}  // namespace shell
