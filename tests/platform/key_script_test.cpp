/*
 * Checks how the text of a key script becomes a list of steps, each a key press or a wait. Codes
 * flattens the steps to plain integers, so that a table can set whole scripts against the key
 * codes expected. The later tests look at the parsed steps themselves for shift flags and scan
 * codes, and at the error text of a refused script.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.h"

namespace {

using platform::headless::ParseKeyScript;
using platform::headless::ScriptStep;

// KeyCode as the program reads it: ASCII, or 256 + scan for extended keys.
int KeyCode(const platform::BiosKey& key) {
  // An ASCII code of 0 marks an extended key: F1 has scan code 59 and gives 256 + 59 = 315.
  return key.ascii != 0 ? key.ascii : 256 + key.scan;
}

// Waits come out negative to keep them apart from keys: "<Wait 18> x" gives -18, 'x'. A script
// that does not parse fails the test and gives an empty list.
std::vector<int> Codes(std::string_view script) {
  std::string error;
  const auto steps = ParseKeyScript(script, error);
  EXPECT_TRUE(steps) << script << ": " << error;
  std::vector<int> codes;
  if (steps)
    for (const ScriptStep& step : *steps)
      codes.push_back(step.is_wait ? -step.wait_ticks : KeyCode(step.key));
  return codes;
}

TEST(KeyScript, ProducesTheKeyCodesOfThePc) {
  struct Case {
    const char* script;
    std::vector<int> codes;
  };
  // Blanks part the keys and give no step; a typed blank needs <Space>. A bracketed name that is
  // not understood falls back to its characters, still without the blank, so "<Wait x>" gives
  // seven keys.
  const Case cases[] = {
      {"<Enter> <Esc> <Tab> <BS> <Space>", {13, 27, 9, 8, 32}},
      {"<F1> <F10> <Home> <Up> <PgUp> <Left> <Right> <End> <Down> <PgDn> <Ins> <Del>",
       {315, 324, 327, 328, 329, 331, 333, 335, 336, 337, 338, 339}},
      {"<Ctrl-Left> <Ctrl-Right> <Ctrl-PgDn> <Ctrl-PgUp>", {371, 372, 374, 388}},
      {"<Alt-X> <Alt-G> <Alt-O> <Alt-L> <Alt-C> <Alt-A> <Alt-B> <Alt-D> <Alt-E> <Alt-R>",
       {301, 290, 280, 294, 302, 286, 304, 288, 274, 275}},
      {"<Alt-F> <Alt-V> <Alt-P> <Alt-H> <Alt-S> <Alt-M> <Alt-I> <Alt-x>",
       {289, 303, 281, 291, 287, 306, 279, 301}},
      {"<Ctrl-O> <Ctrl-D> <Ctrl-F> <Ctrl-P> <Ctrl-S> <Ctrl-H> <Ctrl-A>", {15, 4, 6, 16, 19, 8, 1}},
      {"<Shift-F1> <Ctrl-F1> <Alt-F1> <Shift-Tab>",
       {256 + 0x54, 256 + 0x5E, 256 + 0x68, 256 + 0x0F}},
      {"<Hangul>", {256 + platform::kHangulKeyScan}},
      {"a A 1 ! < > <Shift-R>", {'a', 'A', '1', '!', '<', '>', 'R'}},
      {"abc", {'a', 'b', 'c'}},
      {"<Nope>", {'<', 'N', 'o', 'p', 'e', '>'}},
      {"<Wait 18> x <Wait 0>", {-18, 'x', 0}},
      {"<Wait x>", {'<', 'W', 'a', 'i', 't', 'x', '>'}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.script), c.codes) << c.script;
}

TEST(KeyScript, ShiftIsDownForCapitalsAndShiftedSymbols) {
  std::string error;
  const auto steps = ParseKeyScript("a A \" <Shift-Space> <Space> <Ctrl-D> <Alt-X>", error);
  ASSERT_TRUE(steps);
  const std::vector<std::uint8_t> flags = {
      0, platform::kLeftShiftFlag, platform::kLeftShiftFlag, platform::kLeftShiftFlag,
      0, platform::kCtrlFlag,      platform::kAltFlag};
  // The sizes must agree before the loop, which indexes steps by the length of flags.
  ASSERT_EQ(steps->size(), flags.size());
  for (std::size_t i = 0; i < flags.size(); ++i)
    EXPECT_EQ((*steps)[i].key.shift_flags, flags[i]) << i;
  // Shift changes the flags of the space bar but neither its character nor its scan code.
  EXPECT_EQ((*steps)[3].key.ascii, ' ');
  EXPECT_EQ((*steps)[3].key.scan, 0x39);
  EXPECT_EQ((*steps)[0].key.scan, 0x1E) << "the scan code of the A key";
}

// One character that no key types refuses the whole script, even after a valid "abc", and leaves a
// message in error.
TEST(KeyScript, RefusesCharactersNoKeyTypes) {
  std::string error;
  EXPECT_FALSE(ParseKeyScript("abc 한글", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
