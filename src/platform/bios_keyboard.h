// The BIOS keyboard: a queue of keystrokes as the BIOS stores them (ASCII
// code and scan code) and the shift flags. Front ends push into the queue;
// the program reads it through the key reading of the keyboard module.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// BIOS keyboard flag bits (0040:0017).
inline constexpr std::uint8_t kRightShiftFlag = 0x01;
inline constexpr std::uint8_t kLeftShiftFlag = 0x02;
inline constexpr std::uint8_t kCtrlFlag = 0x04;
inline constexpr std::uint8_t kAltFlag = 0x08;

struct BiosKey {
  std::uint8_t ascii = 0;  // 0 for extended keys
  std::uint8_t scan = 0;
  std::uint8_t shift_flags = 0;  // the shift flags while the key went down
};

// Front ends: a key went down. Like the BIOS buffer the queue holds 15
// keys; a key that finds it full is dropped.
void PushBiosKey(BiosKey key);
void ClearKeyQueue();

// Key service 01h: is a key waiting? Never blocks for long: when the queue
// is empty the front end is pumped and may sleep some milliseconds, so a
// polling loop never spins the CPU.
bool BiosKeyAvailable();
// The platform's printer and file services call this: a poll that follows
// such work returns at once, while a poll after a poll (a loop that only
// waits) lets the front end sleep.
void NoteDeviceWork();

// Key service 00h: waits for a key (the frame is presented while waiting).
BiosKey BiosReadKey();
// Key service 02h: the shift flags (of the last key read).
std::uint8_t BiosShiftFlags();

// The 18.2 Hz timer tick count since start.
std::uint32_t TimerTicks();
// The tick count at a time of the front end's clock.
constexpr std::uint64_t TicksAtMs(std::uint64_t ms) {
  return ms * 182 / 10000;
}

// Thrown out of a key read when the program must stop: the window was
// closed, or the driver's key script ran out. main catches it and runs the
// normal shut-down.
struct ProgramStop {};

// Front ends call this when the program is asked to stop (the window
// closed, the key script ran out). Inside a StopAsKey scope the first
// request comes as a key (ASCII 0, kStopRequestScan of pc_keys.h), queued behind the keys
// already typed, and this returns: the screen that reads it keeps what the
// user typed before it stops. Otherwise, and for any later request, it
// throws ProgramStop.
void RequestStop();
// True once a stop has been asked for (until the machine is reset).
bool StopRequested();
// True when the first request came as the stop key.
bool StopCameAsKey();
void ResetStopRequest();

// While one lives, a stop request comes as the stop key.
class StopAsKey {
 public:
  StopAsKey();
  ~StopAsKey();
  StopAsKey(const StopAsKey&) = delete;
  StopAsKey& operator=(const StopAsKey&) = delete;
};

}  // namespace platform
