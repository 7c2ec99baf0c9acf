// The PC speaker as a square wave on the default audio device; silent when
// there is none.
#pragma once

#include <SDL.h>

namespace platform::sdl {

class Beeper {
 public:
  Beeper() = default;
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;
  void Beep(int frequency_hz, int duration_ms);

 private:
  bool Open();
  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  bool tried_ = false;
};

}  // namespace platform::sdl
