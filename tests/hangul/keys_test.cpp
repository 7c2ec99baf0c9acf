// Key reading over the BIOS queue and the input-mode switches.
#include "hangul/input/keys.h"

#include <gtest/gtest.h>

#include "harness/harness.h"

namespace {

class Keys : public testing::Test {
 protected:
  // Leaves no queued keys behind and puts the input mode back to English, which the last test
  // expects at its start.
  void SetUp() override {
    harness::ResetAll();
    hangul::ResetInputMode();
  }
};

// With argument 1 GetKey returns at once. The last call shows that the poll before it took the key
// out of the queue.
TEST_F(Keys, PollWithNothingWaitingReturnsMinusOne) {
  EXPECT_EQ(hangul::GetKey(1), -1);
  harness::QueueKeys("a");
  EXPECT_EQ(hangul::GetKey(1), 'a');
  EXPECT_EQ(hangul::GetKey(1), -1);
}

TEST_F(Keys, KeyCodes) {
  constexpr int kAny = -1;  // the script may add Shift to Alt and Ctrl letters
  // A shift of 0 or 1 is the expected Shift state; kAny leaves it unchecked.
  struct Case {
    const char* key;
    int code;
    int shift;
  };
  // Keys without a character return 256 plus their BIOS scan code: F1 has scan code 59, so 315.
  const Case cases[] = {
      {"<F1>", 315, 0},         {"<F10>", 324, 0},       {"<Enter>", 13, 0},
      {"<Esc>", 27, 0},         {"<BS>", 8, 0},          {"<Tab>", 9, 0},
      {"<Home>", 327, 0},       {"<Up>", 328, 0},        {"<PgUp>", 329, 0},
      {"<Left>", 331, 0},       {"<Right>", 333, 0},     {"<End>", 335, 0},
      {"<Down>", 336, 0},       {"<PgDn>", 337, 0},      {"<Ins>", 338, 0},
      {"<Del>", 339, 0},        {"<Ctrl-Left>", 371, 0}, {"<Ctrl-Right>", 372, 0},
      {"<Ctrl-PgDn>", 374, 0},  {"<Ctrl-PgUp>", 388, 0}, {"<Alt-X>", 301, kAny},
      {"<Alt-R>", 275, kAny},   {"<Alt-C>", 302, kAny},  {"<Ctrl-A>", 1, kAny},
      {"<Ctrl-D>", 4, kAny},    {"R", 'R', 1},           {"r", 'r', 0},
      {"<Shift-Space>", 32, 1}, {"!", '!', 1},           {"<Hangul>", hangul::key::kHanYeong, 0},
  };
  for (const Case& c : cases) {
    harness::QueueKeys(c.key);
    // The Shift state is asked for after the key has been read. The cases share one run without a
    // reset, so "r" after "R" also shows that Shift does not stick.
    EXPECT_EQ(hangul::GetKey(0), c.code) << c.key;
    if (c.shift != kAny) {
      EXPECT_EQ(hangul::IsShiftDown(), c.shift == 1) << c.key;
    }
  }
}

// Switching between Hangul and English must not change the layout, nor the layout the input mode.
TEST_F(Keys, InputModeAndLayoutAreApart) {
  EXPECT_EQ(hangul::IsHangulInput(), 0);
  hangul::SetHangulInput();
  EXPECT_EQ(hangul::IsHangulInput(), 1);
  hangul::SetKeyboardLayout(platform::KeyboardLayout::kThreeBeolsik);
  EXPECT_EQ(hangul::CurrentKeyboardLayout(), platform::KeyboardLayout::kThreeBeolsik);
  EXPECT_EQ(hangul::IsHangulInput(), 1);
  hangul::SetEnglishInput();
  EXPECT_EQ(hangul::IsHangulInput(), 0);
  EXPECT_EQ(hangul::CurrentKeyboardLayout(), platform::KeyboardLayout::kThreeBeolsik);
}

}  // namespace
