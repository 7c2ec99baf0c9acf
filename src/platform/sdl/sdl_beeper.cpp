/*
 * Plays square-wave beeps through an SDL audio device that is opened on the first valid beep. Open
 * tries once and remembers the outcome, so a machine without sound does not repeat the attempt.
 * Beep queues its samples and returns without waiting for them to play.
 */
#include "platform/sdl/sdl_beeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {
namespace {

constexpr int kWantedRate = 44100;
constexpr std::int16_t kAmplitude = 4000;

// While it lives, whatever is written to stderr goes nowhere: the sound
// libraries report a missing sound card there themselves, and a machine
// without one simply beeps silently.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the old stderr was saved, as it could not be restored otherwise.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

Beeper::~Beeper() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Beeper::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  // The device may run at another rate than asked, and pitch and length must be computed from the
  // real one.
  sample_rate_ = have.freq;
  // SDL opens devices paused; this starts playback.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Beeper::Beep(int frequency_hz, int duration_ms) {
  if (frequency_hz <= 0 || duration_ms <= 0 || !Open()) return;
  const auto count =
      static_cast<std::size_t>(static_cast<long long>(sample_rate_) * duration_ms / 1000);
  std::vector<std::int16_t> samples(count);
  // At 44100 Hz a 1000 Hz tone has a half period of 22.05 samples: 0 to 22 are high, 23 to 44 low.
  // Keeping the fraction stops the pitch from drifting.
  const double half_period = static_cast<double>(sample_rate_) / (2.0 * frequency_hz);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = (static_cast<long long>(i / half_period) % 2 == 0) ? kAmplitude : -kAmplitude;
  SDL_QueueAudio(device_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

}  // namespace platform::sdl
