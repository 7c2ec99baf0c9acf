/*
 * Holds a field as n bytes plus four spare ones, with NUL for an unused place. Load fills it and
 * the edits shift or overwrite bytes in place. Finalize comes before CopyOut, which needs the
 * length it returns.
 */
#include "hangul/input/line_editor_buffer.h"

#include <algorithm>

namespace hangul {

FieldBuffer::FieldBuffer(int length)
    : n(length), bytes(static_cast<std::size_t>(length) + 4, '\0') {}

void FieldBuffer::Load(const char* text) {
  int i = 0;
  while (i < n && text[i] != '\0') {
    bytes[i] = text[i];
    ++i;
  }
  // A lead byte in the last place would leave half a syllable.
  int k = 0;
  while (k < i) {
    if (IsLead(k) && k + 1 >= i) bytes[k] = '\0';
    k += CharWidth(k);
  }
}

int FieldBuffer::UsedLength() const {
  int used = n;
  while (used > 0 && bytes[used - 1] == '\0') --used;
  return used;
}

// Walks from the start, since the byte before i may be a whole character or a syllable's second
// half.
int FieldBuffer::PrevCharStart(int i) const {
  int start = 0, k = 0;
  while (k < i) {
    start = k;
    k += CharWidth(k);
  }
  return start;
}

void FieldBuffer::Open(int at, int count) {
  const int size = static_cast<int>(bytes.size());
  // Copying from the top down reads each byte before it is overwritten; the last count bytes drop
  // out.
  for (int k = size - 1; k >= at + count; --k) bytes[k] = bytes[k - count];
  for (int k = at; k < at + count && k < size; ++k) bytes[k] = ' ';
}

void FieldBuffer::Remove(int at, int count) {
  const int size = static_cast<int>(bytes.size());
  for (int k = at; k < size; ++k) bytes[k] = k + count < size ? bytes[k + count] : '\0';
}

void FieldBuffer::StoreCode(int at, std::uint16_t code) {
  bytes[at] = static_cast<char>(code >> 8);
  bytes[at + 1] = static_cast<char>(code & 0xFF);
}

int FieldBuffer::Finalize(bool right_align) {
  int used = UsedLength();
  // A NUL left inside the text would end the string early.
  for (int k = 0; k < used; ++k)
    if (bytes[k] == '\0') bytes[k] = ' ';
  // With n = 8 and used = 3 the text moves to 5..7 behind five blanks.
  if (right_align && used > 0 && used < n) {
    const int shift = n - used;
    std::copy_backward(bytes.begin(), bytes.begin() + used, bytes.begin() + n);
    std::fill(bytes.begin(), bytes.begin() + shift, ' ');
    used = n;
  }
  return used;
}

void FieldBuffer::CopyOut(std::span<char> out, int length) const {
  const std::size_t end = std::min(out.size(), bytes.size());
  for (std::size_t k = 0; k < end; ++k) out[k] = static_cast<int>(k) < length ? bytes[k] : '\0';
}

}  // namespace hangul
