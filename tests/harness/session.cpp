/*
 * Passes control between the test and a body on another thread through one turn value, guarded by
 * a mutex and announced by a condition variable. The script end hook hands the turn to the test
 * and blocks until Keys or Finish hands it back, then returns false if the session is stopping.
 * The end of the body hands the turn over too, so a waiting test wakes either way.
 */
#include "harness/session.h"

#include <gtest/gtest.h>

#include "platform/frontend.h"

namespace harness {
namespace {

platform::headless::HeadlessFrontend* Headless() {
  return dynamic_cast<platform::headless::HeadlessFrontend*>(&platform::CurrentFrontend());
}

}  // namespace

Session::Session(std::function<int()> body) {
  auto* frontend = Headless();
  if (frontend == nullptr) {
    ResetMachine();
    frontend = Headless();
  }
  // On the program's thread: park until the test queued keys or stops.
  frontend->SetScriptEndHook([this] {
    Hand(Turn::Test);
    AwaitTurn(Turn::Program);
    std::lock_guard lock(mutex_);
    return !stopping_;
  });
  thread_ = std::thread([this, body = std::move(body)] {
    RunResult result = Run(body);
    std::lock_guard lock(mutex_);
    result_ = result;
    ended_ = true;
    turn_ = Turn::Test;
    changed_.notify_all();
  });
  AwaitTurn(Turn::Test);
}

Session::~Session() {
  Finish();
  // The hook captures this, so it is cleared before the members go.
  if (auto* frontend = Headless()) frontend->SetScriptEndHook(nullptr);
}

void Session::Hand(Turn to) {
  std::lock_guard lock(mutex_);
  turn_ = to;
  changed_.notify_all();
}

void Session::AwaitTurn(Turn mine) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return turn_ == mine; });
}

bool Session::Waiting() const {
  std::lock_guard lock(mutex_);
  return !ended_;
}

void Session::Keys(std::string_view script) {
  if (!Waiting()) {
    ADD_FAILURE() << "keys \"" << script << "\" for a program that has ended";
    return;
  }
  QueueKeys(script);
  Hand(Turn::Program);
  AwaitTurn(Turn::Test);
}

RunResult Session::Finish() {
  if (Waiting()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    Hand(Turn::Program);
  }
  // A second call finds no body waiting and no thread to join and returns the same result, so the
  // destructor can follow an explicit Finish.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return result_;
}

}  // namespace harness
