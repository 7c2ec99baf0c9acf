// StringList: the texts of message lines, button labels, list items and menu
// labels. A view over caller-owned Johab texts; the list ends at its last
// element or at the first empty text, whichever comes first, so constant
// tables written with an empty end text and plain braced lists both work.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

namespace hangul {

class StringList {
 public:
  StringList() = default;
  StringList(std::initializer_list<const char*> items)
      : StringList(std::span<const char* const>(items.begin(), items.size())) {}
  StringList(std::span<const char* const> items) : items_(items) {
    std::size_t n = 0;
    while (n < items_.size() && items_[n] != nullptr && items_[n][0] != '\0') ++n;
    items_ = items_.first(n);
  }
  template <std::size_t N>
  StringList(const char* const (&items)[N]) : StringList(std::span<const char* const>(items, N)) {}
  StringList(const std::vector<const char*>& items)
      : StringList(std::span<const char* const>(items.data(), items.size())) {}

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const char* operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  // The first n texts (n at most size()).
  StringList first(std::size_t n) const { return StringList(items_.first(n)); }

 private:
  std::span<const char* const> items_;
};

// Length in bytes of a Johab text (a Hangul syllable counts two).
inline int TextLength(const char* text) {
  return static_cast<int>(std::strlen(text));
}

// The length in bytes of the longest text of the list (0 for none).
inline int LongestTextLength(StringList texts) {
  int longest = 0;
  for (const char* text : texts) longest = std::max(longest, TextLength(text));
  return longest;
}

}  // namespace hangul
