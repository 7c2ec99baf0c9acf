/*
 * Checks that a pool's Run makes one call per index and has finished them on return, and that
 * after Start the calling thread goes on with its own work until Wait. Both tests count through
 * atomics, since calls may overlap on different threads.
 */
#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(WorkerPool, EveryCallOfEachRoundRunsOnceBeforeWaitReturns) {
  for (const unsigned threads : {0u, 1u, 3u}) {
    WorkerPool pool(threads);
    // One pool serves all four rounds, so anything left over from a round would spoil the next
    // count. The 0 round must return without a call.
    for (const unsigned count : {0u, 1u, 2u, 50u}) {
      std::vector<std::atomic<int>> calls(count);
      const std::function<void(unsigned)> work = [&](unsigned i) { ++calls[i]; };
      pool.Run(count, work);
      for (unsigned i = 0; i < count; ++i)
        EXPECT_EQ(calls[i], 1) << threads << " threads, call " << i << " of " << count;
    }
  }
}

TEST(WorkerPool, TheCallerWorksOnWhileARoundRuns) {
  WorkerPool pool(2);
  std::atomic<bool> caller_done{false};
  std::atomic<int> seen_done{0};
  // The round waits for the caller (giving up after ten seconds), so it
  // counts only if Start returned first.
  const std::function<void(unsigned)> work = [&](unsigned) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!caller_done && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    if (caller_done) ++seen_done;
  };
  pool.Start(2, work);
  caller_done = true;
  pool.Wait();
  EXPECT_EQ(seen_done, 2);
}

}  // namespace
}  // namespace platform
