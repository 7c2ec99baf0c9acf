// A program (or one widget) run step by step: it runs on its own thread
// until it waits for a key that the script does not have; the test then
// looks at the screen, the trace or the files, queues more keys and lets it
// go on. Only one side runs at a time, so the test reads the machine while
// the program is parked.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "harness/harness.h"

namespace harness {

class Session {
 public:
  // Call after ResetAll (and after queuing the first keys, if any).
  // Returns when the body waits for a key beyond the script, or has ended.
  explicit Session(std::function<int()> body);
  // Stops a body that still waits, as the end of the script would.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // True while the body waits for a key; false once it has ended.
  bool Waiting() const;
  // Queues keys (the driver's script syntax) and runs the body until it
  // waits again or ends.
  void Keys(std::string_view script);
  // Ends the session: a waiting body is stopped (ProgramStop unwinds it).
  RunResult Finish();

 private:
  enum class Turn { Program, Test };
  void Hand(Turn to);
  void AwaitTurn(Turn mine);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Turn turn_ = Turn::Program;
  bool ended_ = false;
  bool stopping_ = false;
  RunResult result_;
  std::thread thread_;
};

}  // namespace harness
