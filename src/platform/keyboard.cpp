#include "platform/keyboard.h"

#include <deque>

#include "platform/frontend.h"

namespace platform {
namespace {

// How long a poll of an empty queue lets the front end sleep, so that a
// polling loop costs no CPU.
constexpr int kPollWaitMs = 4;

struct KeyboardState {
  std::deque<BiosKey> queue;
  std::uint8_t shift_flags = 0;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

}  // namespace

void PushBiosKey(BiosKey key) { State().queue.push_back(key); }

void ClearKeyQueue() {
  State().queue.clear();
  State().shift_flags = 0;
}

bool BiosKeyAvailable() {
  if (State().queue.empty()) CurrentFrontend().Pump(kPollWaitMs);
  return !State().queue.empty();
}

BiosKey BiosReadKey() {
  auto& s = State();
  while (s.queue.empty()) CurrentFrontend().Pump(-1);
  const BiosKey key = s.queue.front();
  s.queue.pop_front();
  s.shift_flags = key.shift_flags;
  return key;
}

std::uint8_t BiosShiftFlags() { return State().shift_flags; }

std::uint32_t TimerTicks() {
  return static_cast<std::uint32_t>(CurrentFrontend().NowMs() * 182 / 10000);
}

}  // namespace platform
