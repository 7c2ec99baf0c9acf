#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/worker_pool.h"

namespace platform {

namespace {

constexpr std::size_t kMaxThreads = 8;
// Fewer items than this a thread are not worth starting one.
constexpr std::size_t kItemsPerThread = 4096;

using Work = std::function<void(std::size_t, std::size_t)>;

// Runs slices 1 .. threads - 1 of the call on helper threads started once
// and kept for the next call (a table goes through in hundreds of pieces,
// and starting threads for each would cost more than some pieces' work)
// while the caller runs slice 0 → false when the helpers are busy with
// another call (one from another thread, or from within a slice).
bool RunOnHelpers(std::size_t count, std::size_t threads, std::size_t most, const Work& work) {
  static std::atomic<bool> busy{false};
  if (busy.exchange(true)) return false;
  // Never destroyed: its threads wait for work until the program ends.
  static WorkerPool* helpers = new WorkerPool(static_cast<unsigned>(most - 1));
  const std::size_t per = (count + threads - 1) / threads;
  const std::function<void(unsigned)> slice = [&](unsigned i) {
    const std::size_t begin = std::min(count, (i + 1) * per), end = std::min(count, begin + per);
    if (begin < end) work(begin, end);
  };
  helpers->Start(static_cast<unsigned>(threads - 1), slice);
  work(0, std::min(count, per));
  helpers->Wait();
  busy.store(false);
  return true;
}

}  // namespace

void ForEachSlice(std::size_t count, const Work& work) {
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  const std::size_t most = std::min(cores, kMaxThreads);
  const std::size_t threads = std::clamp<std::size_t>(count / kItemsPerThread, 1, most);
  if (threads == 1) {
    if (count > 0) work(0, count);
    return;
  }
  if (RunOnHelpers(count, threads, most, work)) return;
  const std::size_t per = (count + threads - 1) / threads;
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) {
    const std::size_t begin = std::min(count, t * per), end = std::min(count, begin + per);
    if (begin < end) helpers.emplace_back(work, begin, end);
  }
  work(0, std::min(count, per));
  for (std::thread& h : helpers) h.join();
}

}  // namespace platform
