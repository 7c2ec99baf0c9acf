#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "harness/iconv_text.h"
#include "platform/code_tables.h"
#include "platform/johab.h"

namespace platform::text_codec {
namespace {

std::string Iconv(const char* to, const char* from, const std::string& in) {
  const std::optional<std::string> out = harness::Iconv(to, from, in);
  EXPECT_TRUE(out);
  return out.value_or("");
}

// iconv's answer for one character, through a converter opened once (the
// tables' tests ask it some 100,000 times).
class Reference {
 public:
  Reference(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Reference() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::optional<std::string> operator()(std::string in) {
    std::string out(8, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    const std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (r == static_cast<std::size_t>(-1) || src_left != 0) return std::nullopt;
    out.resize(out.size() - dst_left);
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Pair(unsigned code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

// The tables are made from iconv at build time; here every code is asked
// again, on a machine that has the converters, and must be answered alike.
TEST(TextCodec, EveryCodeConvertsAsIconvConvertsIt) {
  Reference cp949_to_johab("JOHAB", "CP949"), johab_to_utf8("UTF-8", "JOHAB"),
      utf8_to_johab("JOHAB", "UTF-8");
  if (!cp949_to_johab.ok() || !johab_to_utf8.ok() || !utf8_to_johab.ok())
    GTEST_SKIP() << "this machine's iconv has no CP949 or JOHAB converter";
  for (unsigned code = 0x8100; code <= 0xFEFF; ++code) {
    const std::string cp949 = Pair(code);
    const std::optional<std::string> johab = cp949_to_johab(cp949);
    ASSERT_EQ(IsValid(TextEncoding::kCp949, cp949), johab.has_value()) << std::hex << code;
    if (!johab) continue;
    ASSERT_EQ(ToJohab(TextEncoding::kCp949, cp949), *johab) << std::hex << code;
    ASSERT_EQ(FromJohab(TextEncoding::kCp949, *johab), cp949) << std::hex << code;
  }
  for (unsigned code = 0x8000; code <= 0xFFFF; ++code) {
    const std::string johab = Pair(code);
    const std::optional<std::string> utf8 = johab_to_utf8(johab);
    ASSERT_EQ(IsValid(TextEncoding::kJohab, johab), utf8.has_value()) << std::hex << code;
    ASSERT_EQ(FromJohab(TextEncoding::kUtf8, johab), utf8) << std::hex << code;
    // The syllables' and jamo's own mapping takes a few codes iconv leaves
    // out (a final consonant alone): only iconv's are held against it.
    if (utf8) {
      ASSERT_EQ(johab::ToUtf8(johab), *utf8) << std::hex << code;
    }
  }
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(c);
    const std::optional<std::string> johab = utf8_to_johab(utf8);
    // The won sign's one-byte form is the backslash: no table text holds
    // it, and the typed text keeps it as the full-width won sign.
    if (johab && johab->size() == 1) {
      ASSERT_EQ(johab::FromUtf8(utf8), johab::FromUtf8("\uFFE6")) << std::hex << static_cast<unsigned>(c);
      continue;
    }
    ASSERT_EQ(johab::FromUtf8(utf8), johab) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(IsValid(TextEncoding::kUtf8, utf8), johab.has_value());
    if (johab) {
      ASSERT_EQ(ToJohab(TextEncoding::kUtf8, utf8), *johab);
    }
  }
}

TEST(TextCodec, EveryCharacterOfTheTablesRoundTrips) {
  for (const code_tables::TwoByteCode& c : code_tables::TwoByteCodes()) {
    const std::string johab = Pair(c.johab);
    const std::optional<std::string> utf8 = FromJohab(TextEncoding::kUtf8, johab);
    ASSERT_EQ(utf8, Utf8Of(c.unicode)) << std::hex << c.johab;
    ASSERT_EQ(ToJohab(TextEncoding::kUtf8, *utf8), johab);
    ASSERT_EQ(johab::FromUtf8(*utf8), johab);
    ASSERT_EQ(johab::ToUtf8(johab), *utf8);
    if (c.cp949 == 0) {
      // A character CP949 cannot hold says so.
      ASSERT_EQ(FromJohab(TextEncoding::kCp949, johab), std::nullopt) << std::hex << c.johab;
      continue;
    }
    ASSERT_EQ(FromJohab(TextEncoding::kCp949, johab), Pair(c.cp949));
    ASSERT_EQ(ToJohab(TextEncoding::kCp949, Pair(c.cp949)), johab);
  }
}

// The ASCII run is taken eight bytes at a time: a character after any number
// of ASCII bytes, in and across two such steps, is found where it is.
TEST(TextCodec, ACharacterAfterAnyNumberOfAsciiBytesIsFound) {
  const std::string johab = "한"_jb;
  const struct {
    TextEncoding encoding;
    std::string syllable;
  } forms[] = {{TextEncoding::kCp949, "\xC7\xD1"},
               {TextEncoding::kUtf8, "한"},
               {TextEncoding::kJohab, johab}};
  const std::string digits = "0123456789abcdef";
  for (const auto& f : forms) {
    for (std::size_t k = 0; k <= 15; ++k) {
      const std::string ascii = digits.substr(0, k);
      SCOPED_TRACE(testing::Message() << "encoding " << static_cast<int>(f.encoding) << ", "
                                      << k << " ASCII bytes");
      const std::string text = ascii + f.syllable + "z";
      EXPECT_TRUE(IsValid(f.encoding, text));
      EXPECT_EQ(ToJohab(f.encoding, text), ascii + johab + "z");
      EXPECT_EQ(FromJohab(f.encoding, ascii + johab + "z"), text);
      // A lone 0x80 byte starts no character in any of them.
      EXPECT_FALSE(IsValid(f.encoding, ascii + "\x80"));
      EXPECT_EQ(ToJohab(f.encoding, ascii + "\x80"), ascii + "?");
      EXPECT_EQ(FromJohab(f.encoding, ascii + "\x80"), std::nullopt);
    }
  }
  for (std::size_t k = 0; k <= 15; ++k)
    EXPECT_EQ(johab::ToUtf8(digits.substr(0, k) + johab + "z"), digits.substr(0, k) + "한z");
}

// Into a room of n bytes: the whole text's size is counted, the first n
// bytes are written and nothing past the room is touched.
TEST(TextCodec, IntoARoomTheTextIsCountedWholeAndWrittenUpToTheRoom) {
  const std::string text = "0123456789" + std::string("한"_jb) + "xyz";
  const std::string cp949 = "0123456789\xC7\xD1xyz";
  for (std::size_t room = 0; room <= cp949.size(); ++room) {
    SCOPED_TRACE(room);
    std::string out(cp949.size() + 4, '#');
    EXPECT_EQ(FromJohab(TextEncoding::kCp949, text, out.data(), room), cp949.size());
    EXPECT_EQ(out.substr(0, room), cp949.substr(0, room));
    EXPECT_EQ(out.substr(room), std::string(out.size() - room, '#'));
  }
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
      // Johab codes that stand for no character: the fills alone, a vowel
      // code that is no vowel, the area left to users, the last code.
      {TextEncoding::kJohab, "\x84\x41", "?A"},
      {TextEncoding::kJohab, "\x89\x01", "?\x01"},
      {TextEncoding::kJohab, "\xD8\x31", "?1"},
      {TextEncoding::kJohab, "\xFF\xFF", "??"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsValid(c.encoding, c.text)) << c.text;
    EXPECT_EQ(ToJohab(c.encoding, c.text), c.shown) << c.text;
    if (c.encoding != TextEncoding::kJohab) continue;
    EXPECT_EQ(FromJohab(TextEncoding::kUtf8, c.text), std::nullopt) << c.text;
    EXPECT_EQ(FromJohab(TextEncoding::kCp949, c.text), std::nullopt) << c.text;
  }
  EXPECT_EQ(FromJohab(TextEncoding::kAscii, "가"_jb), std::nullopt);
  EXPECT_EQ(FromJohab(TextEncoding::kCp949, std::string("가"_jb).substr(0, 1)), std::nullopt);
  EXPECT_EQ(FromJohab(TextEncoding::kAscii, "plain"), "plain");
}

}  // namespace
}  // namespace platform::text_codec
