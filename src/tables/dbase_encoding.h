// Which encoding a dBASE table's text is in. A code page file beside the
// table (NAME.CPG) or the language driver byte of the header may say; a
// Korean code page or UTF-8 is then taken as said when all the text is
// valid in it (a table whose text is not is not taken: its characters
// would read as '?' and be written so). Otherwise the text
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

// Whether the declared encoding is the one the text is read in (when the
// text is valid in it).
bool TrustedDeclaration(std::optional<TextEncoding> declared);

// Collects what the texts of a table that declares `declared` say: a
// trusted declaration is the one candidate, else UTF-8 and CP949 are.
class EncodingScan {
 public:
  explicit EncodingScan(std::optional<TextEncoding> declared) : declared_(declared) {}
  void Add(std::string_view text);
  // What another scan (of other texts of the same table) learnt.
  void Merge(const EncodingScan& other);
  // Once every candidate has failed, nothing more can be learnt.
  bool Decided() const { return !utf8_valid_ && !cp949_valid_ && !declared_valid_; }
  // The encoding for the table, or nullopt when its text fits none of the
  // candidates.
  std::optional<TextEncoding> Result() const;

 private:
  std::optional<TextEncoding> declared_;
  bool non_ascii_ = false;
  bool declared_valid_ = TrustedDeclaration(declared_);
  bool utf8_valid_ = !declared_valid_;
  bool cp949_valid_ = !declared_valid_;
};

}  // namespace tables
