#include "platform/large_pages.h"

#include <sys/mman.h>

namespace platform {
namespace {

// Below this a block comes from the ordinary heap: mapping pages for it
// would cost more than it saves.
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;

}  // namespace

void* AllocateLargePages(std::size_t bytes) {
  if (bytes < kMappedFrom) return ::operator new(bytes);
  void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  ::madvise(pages, bytes, MADV_HUGEPAGE);
#endif
  return pages;
}

void FreeLargePages(void* pages, std::size_t bytes) {
  if (bytes < kMappedFrom) {
    ::operator delete(pages);
    return;
  }
  ::munmap(pages, bytes);
}

}  // namespace platform
