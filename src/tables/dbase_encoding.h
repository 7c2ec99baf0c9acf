// Which encoding a dBASE table's text is in. A code page file beside the
// table (NAME.CPG) or the language driver byte of the header may say; a
// Korean code page or UTF-8 is then taken as said. Otherwise the text
// decides: UTF-8 when it all is valid UTF-8 and not all ASCII, else CP949
// when it all is valid CP949 (a table of ASCII alone is taken as CP949, so
// Hangul typed into it is stored the way Korean Windows software reads it);
// a table that names a code page holding no Hangul is taken when its text
// is ASCII alone. Any other text is not taken at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text_codec.h"

namespace tables {

using platform::text_codec::TextEncoding;

// What a code page name or number says: a Korean encoding or UTF-8, kAscii
// for a code page without Hangul, nullopt when it says nothing.
std::optional<TextEncoding> EncodingOfCodePageFile(std::string_view text);
std::optional<TextEncoding> EncodingOfLanguageDriver(std::uint8_t driver);

// Collects what the texts of a table say.
class EncodingScan {
 public:
  void Add(std::string_view text);
  // What another scan (of other texts of the table) learnt.
  void Merge(const EncodingScan& other);
  // Once both candidates have failed, nothing more can be learnt.
  bool Decided() const { return !utf8_valid_ && !cp949_valid_; }
  // The encoding for the table given what was declared, or nullopt when
  // its text fits none of the candidates.
  std::optional<TextEncoding> Result(std::optional<TextEncoding> declared) const;

 private:
  bool non_ascii_ = false;
  bool utf8_valid_ = true;
  bool cp949_valid_ = true;
};

// Whether the declared encoding is taken without looking at the text.
bool TrustedDeclaration(std::optional<TextEncoding> declared);

}  // namespace tables
