// The line editor's working buffer: a field of n bytes of Johab text plus
// four spare bytes, zero behind the text, with the byte operations the
// editing keys need (character steps, opening and closing gaps, the
// clean-up when editing ends).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/johab.h"

namespace hangul {

struct FieldBuffer {
  explicit FieldBuffer(int length);

  int n;                    // capacity in bytes
  std::vector<char> bytes;  // n + 4 bytes

  std::uint8_t At(int i) const { return static_cast<std::uint8_t>(bytes[i]); }
  bool IsLead(int i) const { return i >= 0 && i < n && platform::johab::IsLeadByte(At(i)); }
  // 2 for a Hangul syllable starting at i, else 1 (empty positions too).
  int CharWidth(int i) const { return IsLead(i) ? 2 : 1; }

  // Copies a NUL-terminated text in, at most n bytes; a syllable cut in
  // half by the field's end is dropped.
  void Load(const char* text);
  // The index after the last non-zero byte of the field.
  int UsedLength() const;
  // Where the character before position i starts (i > 0).
  int PrevCharStart(int i) const;

  // Moves the bytes from `at` on `count` places right and puts spaces in
  // the gap; whatever passes the buffer's end is dropped.
  void Open(int at, int count);
  // Removes `count` bytes at `at`, closing the gap; the freed bytes are 0.
  void Remove(int at, int count);
  void StoreCode(int at, std::uint16_t code);

  // The clean-up before editing ends: with right_align the used text is
  // moved to end at byte n - 1; then every zero byte inside the text
  // becomes a space. Returns the text's length.
  int Finalize(bool right_align);
  // Writes the text (length bytes), a terminator and zeros up to n + 4
  // into the caller's buffer, as far as it reaches.
  void CopyOut(std::span<char> out, int length) const;
};

}  // namespace hangul
