/*
 * Runs work(0) to work(count - 1) on a fixed set of threads that claim indexes under one mutex.
 * Each Start needs its Wait before the next Start, as both share the counters.
 */
#include "platform/worker_pool.h"

namespace platform {

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Start(unsigned count, const std::function<void(unsigned)>& work) {
  {
    std::lock_guard lock(mutex_);
    // Only the address is kept, so the caller's function must live until Wait returns.
    work_ = &work;
    count_ = count;
    next_ = 0;
    finished_ = 0;
  }
  if (threads_.empty()) {
    for (unsigned i = 0; i < count; ++i) work(i);
    std::lock_guard lock(mutex_);
    finished_ = count;
    return;
  }
  wake_.notify_all();
}

void WorkerPool::Wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return finished_ == count_; });
  work_ = nullptr;
}

void WorkerPool::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (work_ != nullptr && next_ < count_); });
    if (stop_) return;
    const unsigned i = next_++;
    const std::function<void(unsigned)>& work = *work_;
    // Unlocked so that items run in parallel; the counters are touched only under the lock.
    lock.unlock();
    work(i);
    lock.lock();
    if (++finished_ == count_) done_.notify_all();
  }
}

}  // namespace platform
