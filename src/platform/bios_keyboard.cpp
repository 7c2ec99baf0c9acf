#include "platform/bios_keyboard.h"

#include <deque>

#include "platform/frontend.h"
#include "platform/pc_keys.h"
#include "platform/printer.h"

namespace platform {
namespace {

// How long a poll of an empty queue lets the front end sleep, so that a
// loop that only polls costs no CPU.
constexpr int kIdlePollWaitMs = 10;

struct KeyboardState {
  std::deque<BiosKey> queue;
  std::uint8_t shift_flags = 0;
  bool device_work = false;  // since the last poll
  int stop_as_key = 0;       // StopAsKey scopes alive
  bool stop_requested = false;
  bool stop_came_as_key = false;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

}  // namespace

// The BIOS buffer holds 15 keystrokes; a key that finds it full is lost,
// so a held key never runs on long after it was let go.
constexpr std::size_t kBufferKeys = 15;

void PushBiosKey(BiosKey key) {
  if (State().queue.size() < kBufferKeys) State().queue.push_back(key);
}

void RequestStop() {
  auto& s = State();
  const bool first = !s.stop_requested;
  s.stop_requested = true;
  if (!first || s.stop_as_key == 0) throw ProgramStop{};
  s.stop_came_as_key = true;
  // Never lost to a full buffer: it takes the last place.
  if (s.queue.size() >= kBufferKeys) s.queue.pop_back();
  s.queue.push_back(BiosKey{0, kStopRequestScan, 0});
}

bool StopRequested() {
  return State().stop_requested;
}

bool StopCameAsKey() {
  return State().stop_came_as_key;
}

void ResetStopRequest() {
  State().stop_requested = false;
  State().stop_came_as_key = false;
}

StopAsKey::StopAsKey() {
  ++State().stop_as_key;
}

StopAsKey::~StopAsKey() {
  --State().stop_as_key;
}

void ClearKeyQueue() {
  State().queue.clear();
  State().shift_flags = 0;
  State().device_work = false;
}

void NoteDeviceWork() {
  State().device_work = true;
}

bool BiosKeyAvailable() {
  auto& s = State();
  if (s.queue.empty()) {
    const bool idle = !s.device_work;
    s.device_work = false;
    FlushPrinters(false);
    CurrentFrontend().Pump(idle ? kIdlePollWaitMs : 0);
  }
  return !s.queue.empty();
}

BiosKey BiosReadKey() {
  auto& s = State();
  if (s.queue.empty()) FlushPrinters(true);
  while (s.queue.empty()) CurrentFrontend().Pump(-1);
  const BiosKey key = s.queue.front();
  s.queue.pop_front();
  s.shift_flags = key.shift_flags;
  return key;
}

std::uint8_t BiosShiftFlags() {
  return State().shift_flags;
}

std::uint32_t TimerTicks() {
  return static_cast<std::uint32_t>(TicksAtMs(CurrentFrontend().NowMs()));
}

}  // namespace platform
