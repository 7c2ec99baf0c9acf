// Splitting a long run of independent items (the records of a large table
// being converted or checked) over the machine's cores. The work of one
// call is done when it returns; nothing else runs concurrently.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Calls work(begin, end) over consecutive slices covering [0, count), on up
// to eight threads (one slice a thread; the calling thread takes the first).
// Short runs are done on the calling thread alone.
void ForEachSlice(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace platform
