// The browser front end's keys: the page's KeyboardEvent.code and modifier
// state give what the BIOS of a US PC keyboard queues.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include "platform/pc_keys.h"

namespace {

using namespace platform::web;

TEST(WebKeys, PhysicalKeysGiveTheBiosCodes) {
  struct Case {
    const char* code;
    unsigned state;
    std::uint8_t ascii, scan, flags;
  };
  const Case cases[] = {
      {"KeyA", 0, 'a', 0x1E, 0},
      {"KeyA", kLeftShiftDown, 'A', 0x1E, platform::kLeftShiftFlag},
      {"KeyA", kCapsLockOn, 'A', 0x1E, 0},
      {"KeyA", kCapsLockOn | kRightShiftDown, 'a', 0x1E, platform::kRightShiftFlag},
      {"KeyX", kAltDown, 0, 0x2D, platform::kAltFlag},
      {"KeyC", kCtrlDown, 3, 0x2E, platform::kCtrlFlag},
      {"Digit2", kLeftShiftDown, '@', 0x03, platform::kLeftShiftFlag},
      {"Quote", 0, '\'', 0x28, 0},
      {"Enter", 0, 13, 0x1C, 0},
      {"Escape", 0, 27, 0x01, 0},
      {"F1", 0, 0, 0x3B, 0},
      {"ArrowUp", 0, 0, 0x48, 0},
      {"PageDown", 0, 0, 0x51, 0},
      // The keypad: digits with Num Lock, the arrows without it or with Shift.
      {"Numpad7", kNumLockOn, '7', 0x47, 0},
      {"Numpad7", 0, 0, 0x47, 0},
      {"Numpad7", kNumLockOn | kLeftShiftDown, 0, 0x47, platform::kLeftShiftFlag},
      {"Space", kLeftShiftDown, ' ', 0x39, platform::kLeftShiftFlag},
      {"Lang1", 0, 0, platform::kHangulKeyScan, 0},
  };
  for (const Case& c : cases) {
    const auto key = TranslateKey(c.code, c.state);
    ASSERT_TRUE(key) << c.code;
    EXPECT_EQ(key->ascii, c.ascii) << c.code << " state " << c.state;
    EXPECT_EQ(key->scan, c.scan) << c.code << " state " << c.state;
    EXPECT_EQ(key->shift_flags, c.flags) << c.code << " state " << c.state;
  }
}

TEST(WebKeys, ModifiersAloneAndUnknownKeysQueueNothing) {
  for (const char* code : {"ShiftLeft", "ControlLeft", "AltRight", "MetaLeft", "CapsLock", "F13", ""})
    EXPECT_FALSE(TranslateKey(code, 0)) << code;
}

}  // namespace
