/*
 * Settles a table's text encoding from what the table declares and from which encodings its bytes
 * are valid in. A code page name or a driver byte is first turned into a declaration, and an
 * EncodingScan is built on that. The scan is fed texts through Add and asked for Result once all
 * are in; scans over separate parts can be joined with Merge, because each flag only ever changes
 * one way.
 */
#include "tables/dbase_encoding.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tables {

namespace {

namespace codec = platform::text_codec;

// "euc-kr" becomes "EUCKR" and "KS_C_5601-1987" becomes "KSC56011987", so one spelling per name is
// enough below.
std::string Normalised(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '-' || c == '_') continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

std::optional<TextEncoding> EncodingOfCodePageFile(std::string_view text) {
  std::string name = Normalised(text);
  // At most one prefix goes. MSCP stands before MS because "MSCP949" would otherwise be left as
  // "CP949"; a name that is only a prefix is kept whole.
  for (std::string_view prefix : {"ANSI", "OEM", "WINDOWS", "MSCP", "CP", "MS"})
    if (name.starts_with(prefix) && name.size() > prefix.size()) {
      name.erase(0, prefix.size());
      break;
    }
  if (name.empty()) return std::nullopt;
  if (name == "949" || name == "UHC" || name == "EUCKR" || name == "KSC56011987" ||
      name == "KSC5601" || name == "KOREAN")
    return TextEncoding::kCp949;
  if (name == "UTF8" || name == "65001") return TextEncoding::kUtf8;
  if (name == "1361" || name == "JOHAB") return TextEncoding::kJohab;
  // Any other named code page holds no Hangul.
  return TextEncoding::kAscii;
}

std::optional<TextEncoding> EncodingOfLanguageDriver(std::uint8_t driver) {
  switch (driver) {
    case 0x00:  // none
    case 0x57:  // "the system's ANSI code page": whatever the writer's was
      return std::nullopt;
    case 0x4E:  // Korean (949)
    case 0x79:  // Korean Windows (949)
      return TextEncoding::kCp949;
    default:
      return TextEncoding::kAscii;
  }
}

bool TrustedDeclaration(std::optional<TextEncoding> declared) {
  return declared && *declared != TextEncoding::kAscii;
}

void EncodingScan::Add(std::string_view text) {
  // Pure ASCII changes no flag, as it cannot tell the candidates apart.
  if (codec::IsValid(TextEncoding::kAscii, text)) return;
  non_ascii_ = true;
  // declared_valid_ starts true only for a trusted declaration, so declared_ holds a value here.
  if (declared_valid_) declared_valid_ = codec::IsValid(*declared_, text);
  if (utf8_valid_) utf8_valid_ = codec::IsValid(TextEncoding::kUtf8, text);
  if (cp949_valid_) cp949_valid_ = codec::IsValid(TextEncoding::kCp949, text);
}

// Both scans must have been built on the same declaration, or their flags speak of different
// candidates.
void EncodingScan::Merge(const EncodingScan& other) {
  non_ascii_ = non_ascii_ || other.non_ascii_;
  declared_valid_ = declared_valid_ && other.declared_valid_;
  utf8_valid_ = utf8_valid_ && other.utf8_valid_;
  cp949_valid_ = cp949_valid_ && other.cp949_valid_;
}

std::optional<TextEncoding> EncodingScan::Result() const {
  if (TrustedDeclaration(declared_)) {
    if (declared_valid_) return declared_;
    return std::nullopt;
  }
  if (declared_) {  // a code page without Hangul
    if (non_ascii_) return std::nullopt;
    return TextEncoding::kAscii;
  }
  // Must precede the UTF-8 test: with ASCII alone utf8_valid_ is still true and would win.
  if (!non_ascii_) return TextEncoding::kCp949;
  if (utf8_valid_) return TextEncoding::kUtf8;
  if (cp949_valid_) return TextEncoding::kCp949;
  return std::nullopt;
}

}  // namespace tables
