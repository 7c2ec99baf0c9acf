#include "platform/parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kMaxThreads = 8;
// Fewer items than this a thread are not worth starting one.
constexpr std::size_t kItemsPerThread = 4096;

}  // namespace

void ForEachSlice(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  const std::size_t threads =
      std::clamp<std::size_t>(count / kItemsPerThread, 1, std::min(cores, kMaxThreads));
  if (threads == 1) {
    if (count > 0) work(0, count);
    return;
  }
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
