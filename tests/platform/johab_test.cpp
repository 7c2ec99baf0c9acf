// The Johab codec against glibc's own JOHAB converter, the compile-time
// literal, and the edges of the run-time conversion.
#include "platform/johab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "harness/iconv_text.h"

namespace {

using harness::Iconv;

std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  s += static_cast<char>(0xE0 | (c >> 12));
  s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char b : bytes) std::snprintf(buf, sizeof buf, "%02X", b), out += buf;
  return out;
}

void ExpectSameAsIconv(char32_t first, char32_t last) {
  int bad = 0;
  for (char32_t c = first; c <= last && bad < 5; ++c) {
    const std::string utf8 = Utf8Of(c);
    const auto expected = Iconv("JOHAB", "UTF-8", utf8);
    ASSERT_TRUE(expected.has_value())
        << "iconv cannot convert U+" << std::hex << static_cast<unsigned>(c);
    const auto johab = platform::johab::FromUtf8(utf8);
    if (!johab || *johab != *expected) {
      ++bad;
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": got "
                    << (johab ? Hex(*johab) : "nothing") << ", iconv " << Hex(*expected);
      continue;
    }
    if (platform::johab::ToUtf8(*expected) != utf8) {
      ++bad;
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": back from "
                    << Hex(*expected) << " gives " << Hex(platform::johab::ToUtf8(*expected));
    }
  }
}

TEST(Johab, AllModernSyllablesMatchIconvBothWays) {
  ExpectSameAsIconv(0xAC00, 0xD7A3);
}

TEST(Johab, AllCompatibilityJamoMatchIconvBothWays) {
  ExpectSameAsIconv(0x3131, 0x3163);
}

TEST(Johab, LiteralIsConvertedAtCompileTime) {
  constexpr const char* text = "모다온 1.54판"_jb;
  EXPECT_EQ(Hex(text), Hex(*Iconv("JOHAB", "UTF-8", "모다온 1.54판")));
  EXPECT_EQ(std::string("ASCII only"_jb), "ASCII only");
  EXPECT_EQ(std::string(""_jb), "");
}

TEST(Johab, FieldsOfAKnownSyllable) {
  // 강: initial ㄱ (code 2), medial ㅏ (3), final ㅇ (23).
  EXPECT_EQ(platform::johab::EncodeCodePoint(U'강'), platform::johab::Pack(2, 3, 23));
  EXPECT_EQ(platform::johab::DecodeCode(platform::johab::Pack(2, 3, 23)),
            std::optional<char32_t>(0xAC15));
}

TEST(Johab, PartialSyllablesAndLoneJamoComeBackToTheirCode) {
  // Unicode has no one character for a final after a fill initial or
  // medial: conjoining jamo with the fillers. Lone jamo that have a
  // compatibility jamo of their own stay one character.
  struct Case {
    const char* what;
    std::uint16_t code;
    const char* utf8;
  } cases[] = {
      {"fill initial, ㅡ, ㄹ (2-beolsik m f)", 0x8769, "\u115F\u1173\u11AF"},
      {"ㄱ, fill medial, ㅅ", 0x8855, "\u1100\u1160\u11BA"},
      {"a lone initial ㄱ", 0x8841, "ㄱ"},
      {"a lone medial ㅏ", 0x8461, "ㅏ"},
      {"a lone final ㄱ, which ㄱ reads back as the initial", 0x8442, "\u115F\u1160\u11A8"},
      {"a lone final ㄳ, never an initial", 0x8444, "ㄳ"},
  };
  for (const Case& c : cases) {
    const std::string johab{static_cast<char>(c.code >> 8), static_cast<char>(c.code & 0xFF)};
    EXPECT_EQ(Hex(platform::johab::ToUtf8(johab)), Hex(c.utf8)) << c.what;
    EXPECT_EQ(platform::johab::FromUtf8(c.utf8), std::optional<std::string>(johab)) << c.what;
    EXPECT_EQ(platform::johab::FirstCodeWithoutCharacter("a" + johab), std::nullopt) << c.what;
  }
  // Each final consonant alone (fill initial and medial), as 3-beolsik
  // types it, comes back as itself.
  for (std::size_t f = 1; f < platform::johab::kFinalCodes.size(); ++f) {
    const auto code = platform::johab::Pack(platform::johab::kInitialFill,
                                            platform::johab::kMedialFill,
                                            platform::johab::kFinalCodes[f]);
    const std::string johab{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    EXPECT_EQ(platform::johab::FromUtf8(platform::johab::ToUtf8(johab)),
              std::optional<std::string>(johab))
        << "final " << f;
  }
}

TEST(Johab, SymbolsAndHanjaAsIconvHasThem) {
  for (const char* utf8 : {"※", "·", "→", "漢"}) {
    const auto expected = Iconv("JOHAB", "UTF-8", utf8);
    ASSERT_TRUE(expected.has_value()) << utf8;
    EXPECT_EQ(platform::johab::FromUtf8(utf8), expected) << utf8;
    EXPECT_EQ(platform::johab::ToUtf8(*expected), utf8);
  }
}

TEST(Johab, BadInputIsRefusedOrReplaced) {
  // Malformed UTF-8: a lone continuation byte, a cut sequence, a bad lead.
  // Overlong forms and surrogates too.
  for (const char* bad : {"\x80", "\xEA\xB0", "a\xFFz", "\xC0\x80", "\xE0\x80\xAF", "\xED\xA0\x80"})
    EXPECT_FALSE(platform::johab::FromUtf8(bad)) << Hex(bad);
  // A character JOHAB has no code for.
  EXPECT_FALSE(platform::johab::FromUtf8("😀"));
  // A lone lead byte at the end is dropped; a code that is no character
  // becomes U+FFFD.
  EXPECT_EQ(platform::johab::ToUtf8("A\x88"), "A");
  EXPECT_EQ(platform::johab::ToUtf8(std::string("\xFF\xFF", 2)), "\xEF\xBF\xBD");
  // Both are found beforehand, where they are.
  EXPECT_EQ(platform::johab::FirstCodeWithoutCharacter("A\x88"), std::optional<std::size_t>(1));
  EXPECT_EQ(platform::johab::FirstCodeWithoutCharacter("\x88\x41\xFF\xFF"),
            std::optional<std::size_t>(2));
  // Fillers that hold no jamo, or a filler with no medial after it, are no
  // syllable.
  for (const char* bad : {"\u115F\u1160", "\u115F", "\u115Fa", "\u1100\u11A8"})
    EXPECT_FALSE(platform::johab::FromUtf8(bad)) << Hex(bad);
}

}  // namespace
