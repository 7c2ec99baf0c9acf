// Small routines on field value texts held in record buffers.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tables {

// Right-aligns the NUL-terminated text in `field` within `width` bytes by
// putting blanks in front of it (numbers are stored this way). A text of
// `width` bytes or more is left as it is. `field` holds at least width + 1
// bytes.
void RightAlign(std::span<char> field, int width);
// Removes leading blanks, moving the text left and filling the freed bytes
// with NUL.
void StripLeadingBlanks(std::span<char> field);
// The longest prefix of `text` of at most `max` bytes that does not cut a
// two-byte Hangul code in half.
std::size_t JohabPrefixLength(std::string_view text, std::size_t max);

}  // namespace tables
