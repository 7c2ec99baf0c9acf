// Glyph composition: which sets the parts of a code take, what the composed
// glyph holds, and the printer fonts' glyph numbering.
#include "hangul/text/glyph.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "hangul/text/font.h"
#include "platform/johab.h"
#include "tables/printer_glyphs.h"

namespace {

using platform::johab::Pack;

// Converts one two-byte character to its 16-bit code, lead byte high: 가 becomes 0x8861. The text
// must convert and give at least two bytes, as neither is checked. The casts to unsigned char keep
// bytes from 0x80 up from being sign-extended, which would fill the high bits of the result.
std::uint16_t CodeOf(const char* utf8) {
  const std::string j = *platform::johab::FromUtf8(utf8);
  return static_cast<std::uint16_t>(static_cast<unsigned char>(j[0]) << 8 |
                                    static_cast<unsigned char>(j[1]));
}

class Glyphs : public testing::Test {
 protected:
  void SetUp() override { hangul::SetUpTextLayer(); }
  void TearDown() override { hangul::ReleaseTextLayer(); }
};

struct PartsCase {
  const char* name;
  std::uint16_t code;
  hangul::JamoParts expected;  // initial, medial, final, then their sets
};

// Found by GoogleTest through the argument's namespace; failures then show the case name instead
// of the raw bytes of the struct.
void PrintTo(const PartsCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes WithParamInterface rather than TestWithParam, because Glyphs already derives from
// testing::Test and a second copy of that base would be ambiguous.
class SetSelection : public Glyphs, public testing::WithParamInterface<PartsCase> {};

TEST_P(SetSelection, PicksTheSets) {
  const PartsCase& c = GetParam();
  const hangul::JamoParts p = hangul::PartsOf(c.code);
  EXPECT_EQ(p.initial, c.expected.initial);
  EXPECT_EQ(p.medial, c.expected.medial);
  EXPECT_EQ(p.final, c.expected.final);
  // A set number is compared only when its part is present. For absent parts the zeros in the
  // expected values are fillers and say nothing about what PartsOf returns.
  if (p.initial) {
    EXPECT_EQ(p.initial_set, c.expected.initial_set);
  }
  if (p.medial) {
    EXPECT_EQ(p.medial_set, c.expected.medial_set);
  }
  if (p.final) {
    EXPECT_EQ(p.final_set, c.expected.final_set);
  }
}

// Pack takes field codes, which are offset from the jamo numbers. Initial 1, medial 2 and final 1
// mean no part; jamo 1 is initial 2, medial 3 and final 2. So Pack(1, 3, 2) is medial 1 with final
// 1 and no initial. CodeOf runs while the tests are registered, before any SetUp, so it can't
// depend on the text layer. The lambda's names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, SetSelection,
    testing::Values(PartsCase{"ga", CodeOf("가"), {1, 1, 0, 0, 0, 0}},
                    PartsCase{"gang", CodeOf("강"), {1, 1, 21, 5, 2, 0}},
                    PartsCase{"dong", CodeOf("동"), {4, 9, 21, 6, 3, 3}},
                    PartsCase{"ui", CodeOf("의"), {12, 20, 0, 3, 1, 0}},
                    PartsCase{"go", CodeOf("고"), {1, 9, 0, 1, 0, 0}},
                    PartsCase{"gok", CodeOf("곡"), {1, 9, 1, 6, 2, 3}},
                    PartsCase{"lone_a", Pack(1, 3, 1), {0, 1, 0, 0, 1, 0}},
                    PartsCase{"lone_a_with_final", Pack(1, 3, 2), {0, 1, 1, 5, 3, 0}},
                    PartsCase{"lone_giyeok", Pack(2, 2, 1), {1, 0, 0, 0, 0, 0}},
                    PartsCase{"final_code_18", Pack(2, 3, 18), {1, 1, 0, 0, 0, 0}},
                    PartsCase{"unassigned_fields", Pack(21, 8, 30), {0, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

// Copies one glyph out of the font buffer, as the reference for a composed one. The fonts must be
// loaded, since the offset is not checked against the buffer size.
hangul::Glyph16 MedialGlyph(int set, int m) {
  hangul::Glyph16 g{};
  const auto& buffer = hangul::Fonts().medial;
  std::copy_n(buffer.begin() + hangul::MedialGlyphOffset(set, m), g.size(), g.begin());
  return g;
}

hangul::Glyph16 InitialGlyph(int set, int i) {
  hangul::Glyph16 g{};
  const auto& buffer = hangul::Fonts().initial;
  std::copy_n(buffer.begin() + hangul::InitialGlyphOffset(set, i), g.size(), g.begin());
  return g;
}

TEST_F(Glyphs, LoneVowelIsTheMedialGlyphOfSet1Alone) {
  const hangul::Glyph16 g = hangul::ComposeHangulGlyph(Pack(1, 3, 1));
  EXPECT_EQ(g, MedialGlyph(1, 1));
  // Rules out the case where both sides are blank, which the comparison above would accept.
  EXPECT_NE(g, hangul::Glyph16{});
}

TEST_F(Glyphs, LoneConsonantIsTheInitialGlyphOfSet0Alone) {
  const hangul::Glyph16 g = hangul::ComposeHangulGlyph(Pack(2, 2, 1));
  EXPECT_EQ(g, InitialGlyph(0, 1));
  EXPECT_NE(g, hangul::Glyph16{});
}

// Final code 18 has no jamo, so the syllable has to look like plain 가, which is Pack(2, 3, 1).
TEST_F(Glyphs, UnassignedFinalDrawsAsNoFinal) {
  EXPECT_EQ(hangul::ComposeHangulGlyph(Pack(2, 3, 18)), hangul::ComposeHangulGlyph(CodeOf("가")));
}

TEST_F(Glyphs, CodeWithNoPartsIsEmpty) {
  // 0x8000 has only the top bit set, so all three fields are zero; the second code uses the
  // regular codes for empty fields. Both must give a blank glyph.
  EXPECT_EQ(hangul::ComposeHangulGlyph(0x8000), hangul::Glyph16{});
  EXPECT_EQ(hangul::ComposeHangulGlyph(Pack(1, 2, 1)), hangul::Glyph16{});
}

TEST_F(Glyphs, CompositionIsTheOrOfItsParts) {
  // 강: initial ㄱ set 5, medial ㅏ set 2, final ㅇ set 0.
  hangul::Glyph16 expected = InitialGlyph(5, 1);
  const hangul::Glyph16 medial = MedialGlyph(2, 1);
  // ORing every byte keeps pixels that several parts share. Final 21 is ㅇ.
  const auto& finals = hangul::Fonts().final;
  for (int k = 0; k < hangul::kJamoGlyphBytes; ++k)
    expected[k] |= medial[k] | finals[hangul::FinalGlyphOffset(0, 21) + k];
  EXPECT_EQ(hangul::ComposeHangulGlyph(CodeOf("강")), expected);
}

// The composed glyphs of common syllables are Unifont's own.
TEST_F(Glyphs, CommonSyllablesMatchUnifont) {
  std::ifstream in("/usr/share/unifont/unifont.hex");
  // The test depends on a font installed on the system and fails when it is missing, rather than
  // being skipped.
  ASSERT_TRUE(in) << "GNU Unifont is needed for this test";
  // A code point not found in the font keeps its empty string and fails the comparison, since a
  // composed glyph always gives 64 digits.
  std::map<std::string, std::string> wanted = {
      {"AC00", ""}, {"AC15", ""}, {"B3D9", ""}, {"C758", ""}};
  // A line reads "AC00:" followed by the bitmap digits. All wanted keys have four digits, so the
  // bitmap starts at index 5.
  for (std::string line; std::getline(in, line);)
    if (auto it = wanted.find(line.substr(0, line.find(':'))); it != wanted.end())
      it->second = line.substr(5);
  for (const auto& [code_point, hex] : wanted) {
    const char32_t c = static_cast<char32_t>(std::stoul(code_point, nullptr, 16));
    const hangul::Glyph16 g = hangul::ComposeHangulGlyph(*platform::johab::EncodeCodePoint(c));
    std::string composed;
    // Two hex digits and the terminator. The digits must be upper case to match the font file.
    char byte[3];
    for (auto b : g) std::snprintf(byte, sizeof byte, "%02X", b), composed += byte;
    EXPECT_EQ(composed, hex) << "U+" << code_point;
  }
}

TEST_F(Glyphs, ReleaseClearsTheTables) {
  // TearDown releases the layer a second time, so ReleaseTextLayer has to bear repeated calls.
  hangul::ReleaseTextLayer();
  EXPECT_FALSE(hangul::Glyphs().maps_built);
  EXPECT_FALSE(hangul::FontsLoaded());
  // Composing without fonts must still be possible and give an empty glyph.
  EXPECT_EQ(hangul::ComposeHangulGlyph(CodeOf("가")), hangul::Glyph16{});
}

struct PrinterCase {
  const char* name;
  std::uint16_t code;
  tables::PrinterGlyphs expected;
};
void PrintTo(const PrinterCase& c, std::ostream* os) {
  *os << c.name;
}

// Has no SetUp, unlike the fixtures above: the numbering has to work without a loaded text layer.
class PrinterNumbering : public testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterNumbering, NumbersTheParts) {
  const tables::PrinterGlyphs g = tables::PrinterGlyphsOf(GetParam().code);
  EXPECT_EQ(g.initial, GetParam().expected.initial);
  EXPECT_EQ(g.medial, GetParam().expected.medial);
  EXPECT_EQ(g.final, GetParam().expected.final);
}

// Glyphs are numbered from 1 through all sets, and 0 means no part. Initials are i + 19 * set,
// medials m + 152 or m + 173, finals f + 27 * set + 194. For 강 that gives 1 + 38 = 39, 173 + 1 =
// 174 and 21 + 27 + 194 = 242. The last case reaches 27 + 54 + 194 = 275, the number of glyphs in
// the Hangul printer fonts.
INSTANTIATE_TEST_SUITE_P(
    Examples, PrinterNumbering,
    testing::Values(PrinterCase{"ga", CodeOf("가"), {1 + 19, 152 + 1, 0}},  // ㅏ: set 1
                    PrinterCase{"gang", CodeOf("강"), {1 + 38, 173 + 1, 21 + 27 + 194}},
                    PrinterCase{"dong", CodeOf("동"), {4 + 19 * 5, 173 + 9, 21 + 54 + 194}},
                    PrinterCase{"hwi", CodeOf("휘"), {19 + 19 * 6, 152 + 17, 0}},
                    PrinterCase{"lone_giyeok", Pack(2, 2, 1), {1, 0, 0}},
                    PrinterCase{"lone_a", Pack(1, 3, 1), {0, 153, 0}},
                    PrinterCase{
                        "last_glyph", CodeOf("흏"), {19 + 19 * 5, 173 + 18, 27 + 54 + 194}}),
    [](const testing::TestParamInfo<PrinterCase>& info) { return std::string(info.param.name); });

}  // namespace
