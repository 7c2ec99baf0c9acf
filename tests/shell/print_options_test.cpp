/*
 * Checks how a tables::PrintOptions becomes fourteen stored bytes and how those bytes become
 * options again. DecodeSettings lays the words it can read over a base set of options, and
 * EncodeSettings writes the words back out. A missing word comes back as -1, except that a missing
 * or unknown layout falls back to 2-beolsik.
 */
#include "shell/print_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace shell {
namespace {

// 1, 6, 10, 4, 130, 1, 1 as seven little-endian words.
const std::vector<std::uint8_t> kExample = {1, 0, 6, 0, 10, 0, 4, 0, 130, 0, 1, 0, 1, 0};

TEST(PrintOptions, ExampleRestoresEveryFieldAndEncodesBackIdentically) {
  const tables::PrintOptions o = DecodeSettings(kExample, tables::PrintOptions{});
  EXPECT_EQ(o.printer_model, tables::kEpson9Pin);
  EXPECT_EQ(o.line_spacing, 6);
  EXPECT_EQ(o.left_margin, 10);
  EXPECT_EQ(o.tab_size, 4);
  EXPECT_EQ(o.paper_width, 130);
  EXPECT_EQ(o.port, 1);
  EXPECT_EQ(o.keyboard_layout, platform::KeyboardLayout::kThreeBeolsik);
  EXPECT_EQ(o.paper_choice, 0) << "the paper choice is not stored";
  const auto bytes = EncodeSettings(o);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), kExample);
}

TEST(PrintOptions, NegativeAndLargeWordsAreLittleEndian) {
  tables::PrintOptions o;
  o.printer_model = -1;
  o.paper_width = 0x1234;
  const auto bytes = EncodeSettings(o);
  // Word 0 is -1, so both its bytes are 0xFF; word 4 is 0x1234, so byte 8 is 0x34 and byte 9 is
  // 0x12.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[8], 0x34);
  EXPECT_EQ(bytes[9], 0x12);
  EXPECT_EQ(DecodeSettings(bytes, tables::PrintOptions{}).paper_width, 0x1234);
}

TEST(PrintOptions, ShortFileGivesMinusOneExceptTheLayout) {
  struct Case {
    std::size_t length;
    std::int16_t margin, port;  // the layout is 2-beolsik in every case
  };
  // The margin is word 2, in bytes 4 and 5. At length 5 only its low byte is there, so it gives
  // -1, not 10.
  const Case cases[] = {
      {0, -1, -1},  // empty file
      {5, -1, -1},  // a partial third word is a failed read
      {6, 10, -1},  // three whole words
      {12, 10, 1},  // everything but the layout
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const tables::PrintOptions o =
        DecodeSettings(std::span(kExample.data(), c.length), tables::PrintOptions{});
    EXPECT_EQ(o.left_margin, c.margin);
    EXPECT_EQ(o.port, c.port);
    EXPECT_EQ(o.keyboard_layout, platform::KeyboardLayout::kTwoBeolsik);
  }
}

TEST(PrintOptions, BadLayoutWordBecomesTwoBeolsik) {
  for (const std::int16_t layout : {2, -1, 300}) {
    std::vector<std::uint8_t> bytes = kExample;
    // The layout is the last word, in bytes 12 and 13; 300 (0x012C) is stored as 0x2C, 0x01.
    bytes[12] = static_cast<std::uint8_t>(layout & 0xFF);
    bytes[13] = static_cast<std::uint8_t>((layout >> 8) & 0xFF);
    EXPECT_EQ(DecodeSettings(bytes, tables::PrintOptions{}).keyboard_layout,
              platform::KeyboardLayout::kTwoBeolsik)
        << layout;
  }
}

TEST(PrintOptions, PaperChoiceComesFromTheBaseNotTheFile) {
  tables::PrintOptions base;
  // A default base gives 0 here, so a 3 can only have come from this base.
  base.paper_choice = 3;
  EXPECT_EQ(DecodeSettings(kExample, base).paper_choice, 3);
}

}  // namespace
}  // namespace shell
