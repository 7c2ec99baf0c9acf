// Items worked on by several threads and taken back in the order they were
// given: the caller fills free items, hands them over, and takes the oldest
// back once it is done, so that reading, working and writing overlap while
// at most `depth` items are held.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace moxtool {

template <typename Item>
class OrderedWork {
 public:
  OrderedWork(unsigned threads, std::size_t depth, std::function<void(Item&)> work)
      : items_(depth), done_(depth, 0), work_(std::move(work)) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
  }
  // Stops the threads once their current items are done; the rest are left.
  ~OrderedWork() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wanted_.notify_all();
    threads_.clear();
  }
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // The next item to fill (its room kept from its last use), or nullptr
  // while `depth` items are handed over and not taken back.
  Item* Free() {
    return given_ - taken_ < items_.size() ? &items_[given_ % items_.size()] : nullptr;
  }
  // Hands the item Free gave to the threads.
  void Give() {
    {
      const std::lock_guard lock(mutex_);
      done_[given_ % items_.size()] = 0;
      queue_.push_back(given_ % items_.size());
      ++given_;
    }
    wanted_.notify_one();
  }
  // The oldest item handed over, once it is done (waiting for it); nullptr
  // when every item given has been taken back.
  Item* Oldest() {
    if (taken_ == given_) return nullptr;
    const std::size_t i = taken_ % items_.size();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_[i] != 0; });
    return &items_[i];
  }
  // The item Oldest gave is free again.
  void Take() { ++taken_; }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wanted_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      const std::size_t i = queue_.front();
      queue_.pop_front();
      lock.unlock();
      work_(items_[i]);
      lock.lock();
      done_[i] = 1;
      finished_.notify_one();
    }
  }

  std::vector<Item> items_;
  std::vector<char> done_;             // under mutex_
  std::deque<std::size_t> queue_;      // under mutex_: items handed over, not yet begun
  std::size_t given_ = 0, taken_ = 0;  // the caller's counts
  std::function<void(Item&)> work_;
  std::mutex mutex_;
  std::condition_variable wanted_, finished_;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace moxtool
