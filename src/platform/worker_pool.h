// Threads started once for a long job that hands them many short rounds of
// work (the sort's pieces, merges and output blocks), so a round costs a
// wake-up instead of starting and ending threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

  // Calls work(i) for every i in [0, count) on the pool's threads and
  // returns at once; the calling thread is free for other work until Wait.
  // A pool of no threads does the calls on the calling thread, before
  // returning.
  // `work` must live until Wait returns. One round at a time.
  void Start(unsigned count, const std::function<void(unsigned)>& work);
  // Returns when every call of the round has returned.
  void Wait();
  // Start, then Wait.
  void Run(unsigned count, const std::function<void(unsigned)>& work) {
    Start(count, work);
    Wait();
  }

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(unsigned)>* work_ = nullptr;
  unsigned count_ = 0;     // calls in this round
  unsigned next_ = 0;      // the next call to hand out
  unsigned finished_ = 0;  // calls returned
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform
