// Text in the encodings that data files written by other software hold,
// converted to and from Johab, the program's own code.
//
//   kJohab  the program's code (identity)
//   kCp949  Korean Windows (Unified Hangul Code, a superset of EUC-KR)
//   kUtf8   Unicode as UTF-8
//   kAscii  a code page that holds no Hangul: only its ASCII part is taken
//
// The two-byte codes of CP949 and Johab hold the KS X 1001 symbols and
// Hanja and all 11,172 modern syllables (Johab one symbol more, which CP949
// cannot hold). The conversions go through the fixed code tables of
// platform/code_tables.h.
//
// No encoding takes fewer bytes for a character than Johab does, so the
// Johab form of a text is never longer than the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text_codec {

enum class TextEncoding : std::uint8_t { kJohab, kCp949, kUtf8, kAscii };

// Whether every byte of `text` belongs to a character of `encoding` that
// has a Johab form.
bool IsValid(TextEncoding encoding, std::string_view text);

// Writes the Johab form of `text` to `out`, which has room for text.size()
// bytes, and yields the number of bytes written. A byte that starts no
// valid character of `encoding` is written as '?'.
std::size_t ToJohab(TextEncoding encoding, std::string_view text, char* out);
std::string ToJohab(TextEncoding encoding, std::string_view text);

// The text in `encoding`, or nullopt when a character of it has no form
// there (or the Johab text is malformed).
std::optional<std::string> FromJohab(TextEncoding encoding, std::string_view johab);
// The same into `out`, which holds `room` bytes: the number of bytes the
// text takes there (those beyond the room are counted, not written), or
// nullopt as above.
std::optional<std::size_t> FromJohab(TextEncoding encoding, std::string_view johab, char* out,
                                     std::size_t room);

}  // namespace platform::text_codec
