// The font generator's choice of glyph parts, its table-conflict finder and the
// syllable-count table reader, on one-pixel cases small enough to work out
// by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frequency.h"
#include "or_terms.h"
#include "pick_parts.h"
#include "table_conflicts.h"

namespace fontgen {
namespace {

Bitmap Pixel(bool on) {
  Bitmap b(1, 1);
  b.at(0, 0) = on;
  return b;
}

const Bitmap kOn = Pixel(true), kOff = Pixel(false);

OrTerm Term(std::array<int, 3> parts, const Bitmap& target, long weight = 1) {
  OrTerm t;
  t.parts = parts;
  t.target = &target;
  t.weight = weight;
  return t;
}

// One part in two targets, drawn a row apart in them (a consonant that one
// set puts over two vowels set at different heights). The part takes one
// drawing whole, the one of the heavier target; a pixel vote would draw
// both rows.
TEST(PickParts, APartTakesOneDrawingWholeChosenByWeight) {
  Bitmap high(2, 3), low(2, 3), high_drawing(2, 3), low_drawing(2, 3), vowel(2, 3);
  for (int x = 0; x < 2; ++x) {
    high.at(x, 0) = high_drawing.at(x, 0) = 1;
    low.at(x, 1) = low_drawing.at(x, 1) = 1;
    high.at(x, 2) = low.at(x, 2) = vowel.at(x, 2) = 1;
  }
  const Bitmap blank(2, 3);
  struct Case {
    long high_weight, low_weight;
    const Bitmap* chosen;
  };
  for (const Case& c : {Case{3, 1, &high_drawing}, Case{1, 3, &low_drawing}}) {
    const std::vector<OrTerm> terms = {Term({0, 1, -1}, high, c.high_weight),
                                       Term({0, 2, -1}, low, c.low_weight)};
    const std::vector<TermDrawings> drawings = {{high_drawing, vowel, blank},
                                                {low_drawing, vowel, blank}};
    const std::vector<Bitmap> parts = PickParts(3, 2, 3, terms, drawings);
    EXPECT_EQ(parts[0].pixels, c.chosen->pixels) << c.high_weight << " against " << c.low_weight;
    EXPECT_EQ(parts[1].pixels, vowel.pixels);
  }
}

// Syllable 0 shows the pixel and is made of parts 0 and 1; syllable 1
// (parts 0, 2) and syllable 2 (parts 1, 2) do not. All three cannot be right:
// the one the fit drew wrong is the conflict, against those that need its
// parts the other way.
TEST(TableConflicts, TheSyllableTheFitGaveUpIsNamedAgainstTheOthers) {
  const std::vector<OrTerm> terms = {Term({0, 1, -1}, kOn), Term({0, 2, -1}, kOff),
                                     Term({1, 2, -1}, kOff)};
  const std::vector<int> ranked = {0, 1, 2};

  const auto gave_up_0 = FindTableConflicts(terms, {kOff, kOff, kOff}, {}, ranked);
  ASSERT_EQ(gave_up_0.size(), 1u);
  EXPECT_EQ(gave_up_0[0].syllable, 0);
  EXPECT_EQ(gave_up_0[0].pixels, 1);
  EXPECT_EQ(gave_up_0[0].with, (std::vector<int>{1, 2}));

  const auto gave_up_1 = FindTableConflicts(terms, {kOn, kOn, kOff}, {}, ranked);
  ASSERT_EQ(gave_up_1.size(), 1u);
  EXPECT_EQ(gave_up_1[0].syllable, 1);
  EXPECT_EQ(gave_up_1[0].with, (std::vector<int>{0}));
}

// Glyph part 3 is syllable 0's own: it can show the pixel, unless the fit bars
// the pixel to it or fixes the part without it. A part fixed with the pixel
// makes syllable 1, which lacks it, the conflict.
TEST(TableConflicts, APartOfItsOwnShowsThePixelUnlessTheFitRulesItOut) {
  const std::vector<OrTerm> terms = {Term({0, 3, -1}, kOn), Term({0, 2, -1}, kOff),
                                     Term({1, 2, -1}, kOff)};
  const std::vector<Bitmap> fitted = {kOff, kOff, kOff};
  struct Case {
    PartRules rules;
    int conflict;  // -1: none
  };
  const Case cases[] = {
      {{}, -1},
      {{{nullptr, nullptr, nullptr, &kOn}, {}}, 0},
      {{{}, {nullptr, nullptr, nullptr, &kOff}}, 0},
      {{{}, {&kOn}}, 1},
  };
  for (const Case& c : cases) {
    const auto found = FindTableConflicts(terms, fitted, c.rules, {0, 1, 2});
    ASSERT_EQ(found.size(), c.conflict < 0 ? 0u : 1u) << c.conflict;
    if (c.conflict >= 0) {
      EXPECT_EQ(found[0].syllable, c.conflict);
    }
  }
}

class CountTableTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("fontgen_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         std::to_string(paths_.size()) + ".txt");
    std::ofstream(path) << text;
    paths_.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto& p : paths_) std::filesystem::remove(p);
  }
  std::vector<std::filesystem::path> paths_;
};

TEST_F(CountTableTest, ReadsCountsMostFrequentFirstTiesInCodeOrder) {
  std::string error;
  const auto f = LoadSyllableFrequency(Write("# counted\n다 5\n나 7\n가 5\n\n힣 0\n"), error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->total, 17);
  EXPECT_EQ(f->count[0], 5);                                                      // 가
  EXPECT_EQ(f->ranked, (std::vector<int>{0xB098 - 0xAC00, 0, 0xB2E4 - 0xAC00}));  // 나 가 다
}

TEST_F(CountTableTest, RefusesWhatIsNotASyllableAndACount) {
  for (const char* text : {"가 x\n", "A 3\n", "가 1\n가 2\n", "가  3\n", "가\n", "ㄱ 4\n"}) {
    std::string error;
    EXPECT_FALSE(LoadSyllableFrequency(Write(text), error)) << text;
    EXPECT_NE(error.find(":"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fontgen
