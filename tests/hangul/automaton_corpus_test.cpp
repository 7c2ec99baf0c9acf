// Real Korean text typed into the line editor in both layouts. Each phrase
// of the corpus is turned into keystrokes here, from the Unicode
// decomposition of its syllables and the key charts of the two keyboards
// (standard 2-beolsik; 3-beolsik as this program lays it out), and must come
// back exactly.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "harness/harness.h"
#include "platform/johab.h"

namespace {

// Keys per jamo, in Unicode order: 19 initials, 21 medials, 28 finals (the
// first one "no final").
struct Chart {
  std::array<const char*, 19> initial;
  std::array<const char*, 21> medial;
  std::array<const char*, 28> final;
};

constexpr Chart kTwoBeolsik = {
    // ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
    {"r", "R", "s", "e", "E", "f", "a", "q", "Q", "t", "T", "d", "w", "W", "c", "z", "x", "v", "g"},
    // ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ
    {"k",  "o", "i", "O",  "j",  "p",  "u", "P", "h",  "hk", "ho",
     "hl", "y", "n", "nj", "np", "nl", "b", "m", "ml", "l"},
    // - ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ
    {"",   "r",  "R", "rt", "s",  "sw", "sg", "e", "f", "fr", "fa", "fq", "ft", "fx",
     "fv", "fg", "a", "q",  "qt", "t",  "T",  "d", "w", "c",  "z",  "x",  "v",  "g"},
};

constexpr Chart kThreeBeolsik = {
    // ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
    {"k", "kk", "h", "u", "uu", "y", "i", ";", ";;", "n", "nn", "j", "l", "ll", "o", "0", "'", "p",
     "m"},
    // ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ
    {"f",  "r", "6", "R",  "t",  "c",  "e", "7", "v", "/f", "vr",
     "/d", "4", "b", "9t", "bc", "9d", "5", "g", "8", "d"},
    // - ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ
    {"",   "x",  "F", "xq", "s",  "s!", "s1", "A", "w", "D", "C", "w3", "wq", "wW",
     "wQ", "w1", "z", "3",  "3q", "q",  "2",  "a", "!", "Z", "E", "W",  "Q",  "1"},
};

// Characters other than syllables: 2-beolsik types them as they are;
// 3-beolsik has its own places for digits and some signs.
std::optional<std::string> OtherKey(int layout, char32_t c) {
  if (c == U' ') return std::string("<Space>");
  if (layout == 2) {
    if ((c >= U'0' && c <= U'9') || c == U'.' || c == U',' || c == U'?' || c == U'!')
      return std::string(1, static_cast<char>(c));
    return std::nullopt;
  }
  static const char* const kDigits = "NM<>JKLUIO";  // 0..9 with Shift
  if (c >= U'0' && c <= U'9') return std::string(1, kDigits[c - U'0']);
  if (c == U'.' || c == U',' || c == U'?') return std::string(1, static_cast<char>(c));
  if (c == U'!') return std::string("B");
  return std::nullopt;
}

// The key script that types the phrase, or nullopt for a character the
// charts do not cover.
std::optional<std::string> Keystrokes(int layout, const std::string& utf8) {
  const Chart& chart = layout == 2 ? kTwoBeolsik : kThreeBeolsik;
  std::string script;
  const auto add = [&script](std::string_view keys) {
    for (const char k : keys) {
      script += k;
      script += ' ';
    }
  };
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto c = platform::johab::NextUtf8(utf8, pos);
    if (!c) return std::nullopt;
    if (*c >= 0xAC00 && *c <= 0xD7A3) {
      const int s = static_cast<int>(*c - 0xAC00);
      add(chart.initial[s / 588]);
      add(chart.medial[(s % 588) / 28]);
      add(chart.final[s % 28]);
      continue;
    }
    const auto other = OtherKey(layout, *c);
    if (!other) return std::nullopt;
    script += *other + ' ';
  }
  return script + "<Enter>";
}

std::vector<std::string> ReadCorpus() {
  std::ifstream in(std::string(MODAON_FIXTURES_DIR) + "/korean_phrases.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

class AutomatonCorpus : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { harness::StartScreen(); }
};

TEST_P(AutomatonCorpus, EveryPhraseComesBackExactly) {
  const int layout = GetParam();
  const std::vector<std::string> phrases = ReadCorpus();
  ASSERT_GE(phrases.size(), 300u);
  int failures = 0;
  for (const std::string& phrase : phrases) {
    const auto johab = platform::johab::FromUtf8(phrase);
    const auto keys = Keystrokes(layout, phrase);
    ASSERT_TRUE(johab && keys) << "the corpus holds a character the charts do not cover: "
                               << phrase;
    hangul::SetKeyboardLayout(harness::Beolsik(layout));
    hangul::SetHangulInput();
    hangul::SetInsertMode();
    const int n = static_cast<int>(johab->size()) + 2;
    std::vector<char> buffer(static_cast<std::size_t>(n) + 4, '\0');
    harness::QueueKeys(*keys);
    const harness::RunResult run =
        harness::Run([&] { return static_cast<int>(hangul::EditField(8, 32, buffer, n)); });
    const std::string typed = platform::johab::ToUtf8(buffer.data());
    if (typed != phrase || run.status != 13) {
      ADD_FAILURE() << layout << "-beolsik: typed \"" << typed << "\" for \"" << phrase
                    << "\" with " << *keys;
      if (++failures == 5) return;
    }
    harness::ClearTrace();
  }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, AutomatonCorpus, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Beolsik";
                         });

}  // namespace
