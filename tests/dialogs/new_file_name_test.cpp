// The new data file name: which typed names are taken, the name made of
// them, and the prompt's answers by keys (refusal box, overwrite question).
#include "dialogs/new_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "hangul/widgets_fixture.h"
#include "platform/johab.h"
#include "platform/status.h"

namespace dialogs {
namespace {

TEST(NewFileName, Judgement) {
  const struct {
    const char* typed;
    NewNameVerdict verdict;
  } cases[] = {
      {"abc", NewNameVerdict::kAccepted},   {"주소록"_jb, NewNameVerdict::kAccepted},
      {"", NewNameVerdict::kEmpty},         {"abc.x", NewNameVerdict::kExtension},
      {"..", NewNameVerdict::kExtension},   {"..\\x", NewNameVerdict::kExtension},
      {"a\\b", NewNameVerdict::kNotPlain},  {"a/b", NewNameVerdict::kNotPlain},
      {"C:ABC", NewNameVerdict::kNotPlain}, {"a\tb", NewNameVerdict::kNotPlain},
      {"a\x7f", NewNameVerdict::kNotPlain}, {"con", NewNameVerdict::kNotPlain},
      {"Prn", NewNameVerdict::kNotPlain},   {"AUX", NewNameVerdict::kNotPlain},
      {"nul", NewNameVerdict::kNotPlain},   {"COM1", NewNameVerdict::kNotPlain},
      {"com4", NewNameVerdict::kNotPlain},  {"LPT3", NewNameVerdict::kNotPlain},
      {"COM5", NewNameVerdict::kAccepted},  {"CONS", NewNameVerdict::kAccepted},
      {"\xb0", NewNameVerdict::kNotPlain},  // half a Hangul code
      {"A*", NewNameVerdict::kWildcard},    {"A?", NewNameVerdict::kWildcard},
      {"A|B", NewNameVerdict::kWildcard},   {"A\"B", NewNameVerdict::kWildcard},
      {"<A>", NewNameVerdict::kWildcard},   {"A*.x", NewNameVerdict::kExtension},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JudgeNewFileName(c.typed), c.verdict) << "typed: " << c.typed;
}

TEST(NewFileName, HangulSecondByteIsNotASeparator) {
  // A Johab code whose second byte is 0x5C, the backslash.
  const std::string name = "\x88\x5c";
  EXPECT_EQ(JudgeNewFileName(name), NewNameVerdict::kAccepted);
  EXPECT_EQ(NewDataFileName(name), "\x88\x5c.MOX");
}

TEST(NewFileName, UpperCasedWithExtension) {
  EXPECT_EQ(NewDataFileName("abc"), "ABC.MOX");
  EXPECT_EQ(NewDataFileName("a1b2"), "A1B2.MOX");
  // The second byte of a Hangul code is never upper-cased (0x61 is 'a').
  EXPECT_EQ(NewDataFileName("\x88\x61x"), "\x88\x61X.MOX");
}

class NewFileNamePrompt : public ::testing::Test {
 protected:
  void SetUp() override { widgets_test::StartScreen(); }
  // The name given, or "" when the prompt was given up.
  std::string Ask(std::string_view keys) {
    std::optional<std::string> name;
    widgets_test::RunWithKeys(keys, [&] {
      name = AskNewDataFileName("자료틀을 저장할 화일 이름은 ?"_jb);
      return 0;
    });
    return name.value_or("");
  }
  harness::TempCwd cwd_;
};

TEST_F(NewFileNamePrompt, TypedNameTaken) {
  EXPECT_EQ(Ask("abc <Enter>"), "ABC.MOX");
}

TEST_F(NewFileNamePrompt, EscEmptyAndRefusedGiveNoName) {
  for (const char* keys :
       {"abc <Esc>", "<Enter>", "abc.x <Enter> <Esc>", "a\\b <Enter> <Esc>", "con <Enter> <Esc>"}) {
    harness::ClearTrace();
    EXPECT_EQ(Ask(keys), "") << keys;
  }
}

TEST_F(NewFileNamePrompt, RefusalShowsTheBox) {
  harness::ClearTrace();
  Ask("abc.x <Enter> <Esc>");
  EXPECT_TRUE(harness::TraceHas("화일이름이 잘못되었음"));
  harness::ClearTrace();
  EXPECT_EQ(Ask("A* <Enter> <Esc>"), "");
  EXPECT_TRUE(harness::TraceHas("화일이름이 잘못되었음"));
  EXPECT_TRUE(harness::TraceHas("조절문자는 쓸 수 없습니다."));
}

TEST_F(NewFileNamePrompt, ExistingFileAsksToOverwrite) {
  cwd_.WriteFile("ABC.MOX", "x");
  // 아니오 asks for the name again; the second name does not exist.
  EXPECT_EQ(Ask("abc <Enter> <Right> <Enter> def <Enter>"), "DEF.MOX");
  EXPECT_EQ(Ask("abc <Enter> <Enter>"), "ABC.MOX");
}

}  // namespace
}  // namespace dialogs
