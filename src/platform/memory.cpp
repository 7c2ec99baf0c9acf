#include "platform/memory.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace platform {
namespace {

// Far more than any check of the program asks for.
constexpr std::uint32_t kDefaultFreeBytes = 16u * 1024u * 1024u;

// The machine setting MODAON_FREE_MEMORY: a number of bytes (larger ones
// count as the most the figure holds); anything else leaves the default.
std::uint32_t ConfiguredFreeBytes() {
  const char* value = std::getenv("MODAON_FREE_MEMORY");
  if (value == nullptr) return kDefaultFreeBytes;
  const std::string_view text(value);
  unsigned long long bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (text.empty() || end != text.data() + text.size()) return kDefaultFreeBytes;
  if (error == std::errc::result_out_of_range || bytes > std::numeric_limits<std::uint32_t>::max())
    return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(bytes);
}

std::uint32_t& FreeBytes() {
  static std::uint32_t bytes = ConfiguredFreeBytes();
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
  FreeBytes() = ConfiguredFreeBytes();
}

}  // namespace platform
