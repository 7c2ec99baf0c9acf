/*
 * Shifts value texts in place within their buffers and finds where a Johab text can be cut.
 */
#include "tables/field_values.h"

#include <algorithm>
#include <cstring>

#include "platform/johab.h"

namespace tables {

namespace {

std::size_t TextLength(std::span<const char> field) {
  const auto end = std::find(field.begin(), field.end(), '\0');
  return static_cast<std::size_t>(end - field.begin());
}

}  // namespace

void RightAlign(std::span<char> field, int width) {
  if (width <= 0 || field.size() < static_cast<std::size_t>(width) + 1) return;
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t length = TextLength(field);
  if (length >= w) return;
  const std::size_t shift = w - length;
  // Source and destination overlap, so memmove is needed: "12" in width 5 moves by 3 and becomes "
  // 12".
  std::memmove(field.data() + shift, field.data(), length);
  std::fill_n(field.data(), shift, ' ');
  field[w] = '\0';
}

void StripLeadingBlanks(std::span<char> field) {
  const std::size_t length = TextLength(field);
  std::size_t blanks = 0;
  while (blanks < length && field[blanks] == ' ') ++blanks;
  if (blanks == 0) return;
  std::memmove(field.data(), field.data() + blanks, length - blanks);
  // Only the vacated tail needs clearing: "  7" becomes "7" followed by two NULs.
  std::fill_n(field.data() + (length - blanks), blanks, '\0');
}

std::size_t JohabPrefixLength(std::string_view text, std::size_t max) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t step =
        platform::johab::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    // A two-byte code that would cross `max` is left out whole: two Hangul codes with max 3 give
    // 2.
    if (i + step > max || i + step > text.size()) break;
    i += step;
  }
  return i;
}

}  // namespace tables
