#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/iconv_text.h"
#include "platform/johab.h"

namespace platform::text_codec {
namespace {

std::string Iconv(const char* to, const char* from, const std::string& in) {
  const std::optional<std::string> out = harness::Iconv(to, from, in);
  EXPECT_TRUE(out);
  return out.value_or("");
}

TEST(TextCodec, EverySyllableRoundTripsThroughEachEncoding) {
  for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
    const std::uint16_t code = *johab::EncodeCodePoint(c);
    const std::string johab = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::string utf8 = johab::ToUtf8(johab);
    for (TextEncoding e : {TextEncoding::kCp949, TextEncoding::kUtf8, TextEncoding::kJohab}) {
      const std::optional<std::string> encoded = FromJohab(e, johab);
      ASSERT_TRUE(encoded) << static_cast<int>(c);
      ASSERT_TRUE(IsValid(e, *encoded));
      ASSERT_EQ(ToJohab(e, *encoded), johab);
    }
    ASSERT_EQ(*FromJohab(TextEncoding::kUtf8, johab), utf8);
    ASSERT_EQ(*FromJohab(TextEncoding::kCp949, johab), Iconv("CP949", "UTF-8", utf8));
  }
}

TEST(TextCodec, SymbolsHanjaAndJamoAsIconvHasThem) {
  for (const std::string utf8 : {"※ 漢字 ㄱㅏ ①", "가A나 b"}) {
    const std::string johab = Iconv("JOHAB", "UTF-8", utf8);
    EXPECT_EQ(ToJohab(TextEncoding::kUtf8, utf8), johab);
    EXPECT_EQ(ToJohab(TextEncoding::kCp949, Iconv("CP949", "UTF-8", utf8)), johab);
    EXPECT_EQ(FromJohab(TextEncoding::kUtf8, johab), utf8);
  }
}

TEST(TextCodec, InvalidBytesAreFlaggedAndShownAsQuestionMarks) {
  const struct {
    TextEncoding encoding;
    std::string text;
    std::string shown;
  } cases[] = {
      {TextEncoding::kCp949, "a\xB0", "a?"},           // lead byte at the end
      {TextEncoding::kCp949, "\xB0\x20z", "? z"},      // trail byte not of CP949
      {TextEncoding::kUtf8, "\xEA\xB0", "??"},         // cut sequence
      {TextEncoding::kUtf8, "\xC0\xAF", "??"},         // overlong
      {TextEncoding::kUtf8, "\xF0\x9F\x98\x80!", "?!"},  // no Johab form
      {TextEncoding::kAscii, "caf\xE9", "caf?"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsValid(c.encoding, c.text)) << c.text;
    EXPECT_EQ(ToJohab(c.encoding, c.text), c.shown) << c.text;
  }
  EXPECT_EQ(FromJohab(TextEncoding::kAscii, "가"_jb), std::nullopt);
  EXPECT_EQ(FromJohab(TextEncoding::kCp949, std::string("가"_jb).substr(0, 1)), std::nullopt);
  EXPECT_EQ(FromJohab(TextEncoding::kAscii, "plain"), "plain");
}

}  // namespace
}  // namespace platform::text_codec
