#include "platform/memory.h"

namespace platform {
namespace {

// Far more than any check of the program asks for.
constexpr std::uint32_t kDefaultFreeBytes = 16u * 1024u * 1024u;

std::uint32_t& FreeBytes() {
  static std::uint32_t bytes = kDefaultFreeBytes;
  return bytes;
}

}  // namespace

std::uint32_t FreeMemoryBytes() {
  return FreeBytes();
}
void SetFreeMemoryBytes(std::uint32_t bytes) {
  FreeBytes() = bytes;
}
void ResetFreeMemory() {
  FreeBytes() = kDefaultFreeBytes;
}

}  // namespace platform
