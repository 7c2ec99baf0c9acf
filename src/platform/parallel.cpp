#include "platform/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kMaxThreads = 8;
// Fewer items than this a thread are not worth starting one.
constexpr std::size_t kItemsPerThread = 4096;

using Work = std::function<void(std::size_t, std::size_t)>;

// Helper threads started once and kept for the next call: a table goes
// through in hundreds of pieces, and starting threads for each would cost
// more than some pieces' work.
class Helpers {
 public:
  // Runs slices 1 .. threads - 1 of the call on the helpers while the
  // caller runs slice 0 → false when the helpers are busy with another
  // call (one from another thread, or from within a slice).
  bool Run(std::size_t count, std::size_t threads, const Work& work) {
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy) return false;
    const std::size_t per = (count + threads - 1) / threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (threads_.size() + 1 < threads) {
        const std::size_t index = threads_.size() + 1;
        threads_.emplace_back([this, index] { Serve(index); });
        threads_.back().detach();
      }
      work_ = &work;
      count_ = count;
      per_ = per;
      slices_ = threads;
      pending_ = threads - 1;
      ++generation_;
    }
    start_.notify_all();
    work(0, std::min(count, per));
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
    return true;
  }

 private:
  // Helper `index` takes slice `index` of each call that has that many.
  void Serve(std::size_t index) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      start_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (index >= slices_) continue;
      const Work& work = *work_;
      const std::size_t begin = std::min(count_, index * per_);
      const std::size_t end = std::min(count_, begin + per_);
      lock.unlock();
      if (begin < end) work(begin, end);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex busy_;  // held through a call
  std::mutex mutex_;
  std::condition_variable start_, done_;
  std::vector<std::thread> threads_;
  const Work* work_ = nullptr;
  std::size_t count_ = 0, per_ = 0, slices_ = 0, pending_ = 0;
  std::uint64_t generation_ = 0;
};

// Never destroyed: its threads wait for work until the program ends.
Helpers& TheHelpers() {
  static Helpers* helpers = new Helpers;
  return *helpers;
}

}  // namespace

void ForEachSlice(std::size_t count, const Work& work) {
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  const std::size_t threads =
      std::clamp<std::size_t>(count / kItemsPerThread, 1, std::min(cores, kMaxThreads));
  if (threads == 1) {
    if (count > 0) work(0, count);
    return;
  }
  if (TheHelpers().Run(count, threads, work)) return;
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
