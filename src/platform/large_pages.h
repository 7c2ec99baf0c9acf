// Room for the large arrays of a long job (the records and keys of a sort):
// whole pages from the system, asked to be backed by large pages where the
// system has them. Setting up hundreds of megabytes then costs hundreds of
// page faults instead of a hundred thousand, which on some machines is most
// of the job's time.
#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Room for `bytes` (pages from the system for a large block, the heap for
// a small one); throws std::bad_alloc when the system has no room.
void* AllocateLargePages(std::size_t bytes);
void FreeLargePages(void* pages, std::size_t bytes);

template <class T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLargePages(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeLargePages(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};

}  // namespace platform
