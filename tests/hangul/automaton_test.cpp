// The 2-beolsik and 3-beolsik steps and Backspace on the syllable being
// composed, driven as pure functions: key sequences in, committed syllables
// and the state being composed out.
#include "hangul/input/automaton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/johab.h"

namespace {

using hangul::ComposingSyllable;

// The syllable of one Hangul character (or compatibility jamo) in UTF-8.
ComposingSyllable Syl(std::string_view utf8) {
  const auto johab = platform::johab::FromUtf8(utf8);
  EXPECT_TRUE(johab && johab->size() == 2) << utf8;
  if (!johab || johab->size() != 2) return {};
  const unsigned code =
      (static_cast<unsigned char>((*johab)[0]) << 8) | static_cast<unsigned char>((*johab)[1]);
  return ComposingSyllable{static_cast<std::uint8_t>((code >> 10) & 31),
                           static_cast<std::uint8_t>((code >> 5) & 31),
                           static_cast<std::uint8_t>(code & 31)};
}

// As on a US keyboard: capitals and shifted symbols are typed with Shift.
bool Shifted(char c) {
  return (c >= 'A' && c <= 'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr;
}

struct Composed {
  std::vector<ComposingSyllable> committed;
  std::string inserted;  // characters typed instead of jamo
  ComposingSyllable composing;
};

// Feeds the keys to one layout's step as the line editor does.
Composed Type(int layout, std::string_view keys) {
  Composed out;
  for (const char c : keys) {
    const hangul::JamoValue v = layout == 2 ? hangul::TwoBeolsikValue(c, Shifted(c))
                                            : hangul::ThreeBeolsikValue(c, Shifted(c));
    if (v == 0 || hangul::IsLiteralValue(v)) {
      out.inserted += v == 0 ? c : static_cast<char>(v);
      continue;
    }
    const hangul::StepResult r = layout == 2 ? hangul::TwoBeolsikStep(out.composing, v)
                                             : hangul::ThreeBeolsikStep(out.composing, v);
    if (r.commit) out.committed.push_back(r.committed);
    out.composing = r.composing;
  }
  return out;
}

std::string Text(const std::vector<ComposingSyllable>& syllables) {
  std::string johab;
  for (const ComposingSyllable& s : syllables) {
    johab += static_cast<char>(s.Code() >> 8);
    johab += static_cast<char>(s.Code() & 0xFF);
  }
  return platform::johab::ToUtf8(johab);
}

struct Case {
  int layout;
  const char* keys;
  const char* committed;  // UTF-8
  ComposingSyllable composing;
};

std::string Describe(const ComposingSyllable& s) {
  return "(" + std::to_string(s.initial) + "," + std::to_string(s.medial) + "," +
         std::to_string(s.final) + ")";
}

void Check(const Case& c) {
  const Composed out = Type(c.layout, c.keys);
  EXPECT_EQ(Text(out.committed), c.committed) << c.layout << "-beolsik keys " << c.keys;
  EXPECT_EQ(out.composing, c.composing)
      << c.layout << "-beolsik keys " << c.keys << ": composing " << Describe(out.composing)
      << ", expected " << Describe(c.composing);
}

ComposingSyllable LoneFinal(std::string_view with_final) {
  return ComposingSyllable{1, 2, Syl(with_final).final};
}

TEST(TwoBeolsik, WorkedExamplesAndEdgeCases) {
  const ComposingSyllable a_with_g{1, Syl("각").medial, Syl("각").final};  // fill, ㅏ, ㄱ
  const Case cases[] = {
      {2, "rksrk", "간", Syl("가")},  // 간 committed when ㄱ does not join ㄴ
      {2, "rksk", "가", Syl("나")},   // the final ㄴ moves on
      {2, "rkr", "", Syl("각")},
      {2, "rkrk", "가", Syl("가")},
      {2, "dhk", "", Syl("와")},
      {2, "rkfr", "", Syl("갉")},
      {2, "rkfrk", "갈", Syl("가")},  // the compound final ㄺ splits
      {2, "R", "", Syl("ㄲ")},
      {2, "rr", "ㄱ", Syl("ㄱ")},  // no doubling in 2-beolsik
      {2, "k", "", Syl("ㅏ")},
      {2, "kr", "", a_with_g},
      {2, "rkT", "", Syl("갔")},
      {2, "rkE", "가", Syl("ㄸ")},  // ㄸ has no final form
      {2, "rkqtr", "값", Syl("ㄱ")},
      {2, "dksgdk", "않", Syl("아")},
      {2, "dnjdmldnpdhodhl", "워의웨왜", Syl("외")},
      {2, "dhkdh", "와", Syl("오")},  // ㅗ after ㅘ starts a new syllable
      {2, "Qkdwhd", "빵", Syl("종")},
      {2, "OP", "ㅒ", Syl("ㅖ")},  // ㅒ + ㅖ is no compound
  };
  for (const Case& c : cases) Check(c);
}

TEST(TwoBeolsik, CapsLockWithoutShiftGivesTheUnshiftedJamo) {
  EXPECT_EQ(hangul::TwoBeolsikValue('R', false), hangul::TwoBeolsikValue('r', false));
  EXPECT_NE(hangul::TwoBeolsikValue('r', true), hangul::TwoBeolsikValue('r', false));
  EXPECT_EQ(hangul::TwoBeolsikValue('1', false), 0);
}

TEST(ThreeBeolsik, WorkedExamplesAndEdgeCases) {
  const Case cases[] = {
      {3, "kk", "", Syl("ㄲ")},
      {3, "kfa", "", Syl("강")},
      {3, "kfaa", "강", LoneFinal("앙")},  // a second ㅇ final does not combine
      {3, "kfs", "", Syl("간")},
      {3, "kfsk", "간", Syl("ㄱ")},
      {3, "kvf", "", Syl("과")},
      {3, "k/d", "", Syl("괴")},
      {3, "k8", "", Syl("긔")},
      {3, "kgd", "", Syl("긔")},
      {3, "kfxq", "", Syl("갃")},
      {3, "kfwx", "", Syl("갉")},
      {3, "kfS", "", Syl("갆")},
      {3, "kfa!", "강", LoneFinal("앚")},  // ㅇ + ㅈ is no compound final
      {3, "f", "", Syl("ㅏ")},
      {3, "fk", "ㅏ", Syl("ㄱ")},
      {3, "a", "", LoneFinal("앙")},
      {3, "ka", "ㄱ", LoneFinal("앙")},
      {3, ";;f", "", Syl("빠")},
      {3, "kfkf", "가", Syl("가")},
      {3, "jfad", "앙", Syl("ㅣ")},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ThreeBeolsik, InitialAfterALoneFinalCommitsIt) {
  const Composed out = Type(3, "ak");
  ASSERT_EQ(out.committed.size(), 1u);
  EXPECT_EQ(out.committed[0], LoneFinal("앙"));
  EXPECT_EQ(out.composing, Syl("ㄱ"));
}

TEST(ThreeBeolsik, KeysWithoutJamoTypeCharacters) {
  struct Literal {
    const char* keys;
    const char* inserted;
  };
  const Literal cases[] = {
      {"U", "7"}, {",", ","}, {".", "."}, {"T", ";"}, {"B", "!"}, {"N", "0"}, {"M", "1"},
      {"<", "2"}, {">", "3"}, {"G", "/"}, {"H", ","}, {"?", "?"}, {"@", "@"}, {"-", "-"},
  };
  for (const Literal& c : cases) {
    const Composed out = Type(3, c.keys);
    EXPECT_EQ(out.inserted, c.inserted) << c.keys;
    EXPECT_TRUE(out.composing.Empty()) << c.keys;
  }
}

TEST(Backspace, TakesJamoOffOneByOne) {
  struct Chain {
    int layout;
    const char* keys;
    std::vector<ComposingSyllable> states;  // after each Backspace
  };
  const Chain chains[] = {
      {2, "dhk", {Syl("오"), Syl("ㅇ"), ComposingSyllable{}}},
      {2, "rkfr", {Syl("갈"), Syl("가"), Syl("ㄱ"), ComposingSyllable{}}},
      {2, "dnl", {Syl("우"), Syl("ㅇ"), ComposingSyllable{}}},
      {3, "kk", {ComposingSyllable{}}},  // a double initial goes whole
      {3, "kfxq", {Syl("각"), Syl("가"), Syl("ㄱ"), ComposingSyllable{}}},
      {3, "a", {ComposingSyllable{}}},
  };
  for (const Chain& c : chains) {
    ComposingSyllable s = Type(c.layout, c.keys).composing;
    for (const ComposingSyllable& expected : c.states) {
      s = hangul::RemoveLastJamo(s);
      EXPECT_EQ(s, expected) << c.keys << ": got " << Describe(s) << ", expected "
                             << Describe(expected);
    }
    EXPECT_TRUE(s.Empty()) << c.keys;
  }
}

}  // namespace
