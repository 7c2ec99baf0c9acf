#include "platform/frontend.h"

#include "platform/bios_keyboard.h"
#include "platform/host_process.h"

namespace platform {
namespace {

// Until a front end is set: no window, no keys ever, a clock that stands.
class NullFrontend final : public Frontend {
 public:
  void Pump(int wait_ms) override {
    if (wait_ms < 0) throw ProgramStop{};
  }
  std::uint64_t NowMs() override { return 0; }
  void Beep(int, int) override {}
};

std::unique_ptr<Frontend>& Slot() {
  static std::unique_ptr<Frontend> frontend = std::make_unique<NullFrontend>();
  return frontend;
}

}  // namespace

int Frontend::WaitForChild(pid_t pid) {
  return WaitProcess(pid);
}

void SetFrontend(std::unique_ptr<Frontend> frontend) {
  Slot() = frontend ? std::move(frontend) : std::make_unique<NullFrontend>();
}

Frontend& CurrentFrontend() {
  return *Slot();
}

}  // namespace platform
