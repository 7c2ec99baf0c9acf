/*
 * Feeds the BIOS keyboard calls from a script of keys and checks what a program reading them sees.
 * Each test resets the harness first, because the calls work on state shared by the whole process.
 * The script also ends endless loops: harness::Run returns with stopped set when the program only
 * goes on asking for keys after the last one.
 */
#include "platform/bios_keyboard.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/printer.h"

namespace {

TEST(BiosKeyboard, ReadsTheScriptInOrderAndStopsWhenItEnds) {
  harness::ResetAll();
  harness::QueueKeys("x <Alt-X>");
  std::vector<int> codes;
  const auto result = harness::Run([&codes] {
    for (;;) {
      const platform::BiosKey key = platform::BiosReadKey();
      // A key without an ASCII code is stored as 256 plus its scan code: Alt-X has ascii 0 and
      // scan 45, giving 301.
      codes.push_back(key.ascii != 0 ? key.ascii : 256 + key.scan);
    }
    return 0;
  });
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(codes, (std::vector<int>{'x', 301}));
  EXPECT_EQ(platform::BiosShiftFlags(), platform::kAltFlag) << "the flags of the last key read";
}

TEST(BiosKeyboard, PollingSeesTimePassOnlyWhenTheScriptWaits) {
  harness::ResetAll();
  harness::QueueKeys("<Wait 18> a <Wait 91>");
  EXPECT_EQ(platform::TimerTicks(), 0u);
  EXPECT_FALSE(platform::BiosKeyAvailable()) << "the wait passes, no key yet";
  EXPECT_EQ(platform::TimerTicks(), 18u);
  EXPECT_TRUE(platform::BiosKeyAvailable());
  EXPECT_EQ(platform::BiosReadKey().ascii, 'a');
  EXPECT_FALSE(platform::BiosKeyAvailable());
  // The two waits add up: 18 + 91.
  EXPECT_EQ(platform::TimerTicks(), 109u);
  EXPECT_FALSE(platform::BiosKeyAvailable()) << "the script is done: polls find nothing";
}

TEST(BiosKeyboard, APollingLoopIsStoppedOnceTheScriptHasEnded) {
  harness::ResetAll();
  harness::QueueKeys("q");
  long polls = 0;
  const auto result = harness::Run([&polls] {
    for (;;) {
      // The poll that finds the q is not counted, so a count above zero shows that the loop went
      // on polling after the last key.
      if (platform::BiosKeyAvailable() && platform::BiosReadKey().ascii == 'q') continue;
      ++polls;
    }
    return 0;
  });
  EXPECT_TRUE(result.stopped);
  EXPECT_GT(polls, 0);
}

}  // namespace

namespace {

TEST(BiosKeyboard, ALoopThatPrintsIsNotStoppedByTheEndOfTheScript) {
  harness::ResetAll();
  harness::TempCwd cwd;
  // Like a listing: a line to the printer, then a look for a stop key.
  const auto result = harness::Run([] {
    int lines = 0;
    for (; lines < 300000; ++lines) {
      platform::PrinterSend(0, '\n');
      // No key is ever queued here; the printer output between polls is what sets this loop apart
      // from one that is stopped.
      if (platform::BiosKeyAvailable()) break;
    }
    return lines;
  });
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.status, 300000);
}

}  // namespace

namespace {

TEST(BiosKeyboard, TheBufferHoldsFifteenKeys) {
  harness::ResetAll();
  // Of the twenty keys a to t, the last five, p to t, find the buffer full and are dropped.
  for (int i = 0; i < 20; ++i) platform::PushBiosKey({static_cast<std::uint8_t>('a' + i), 0, 0});
  std::string read;
  while (platform::BiosKeyAvailable()) read += static_cast<char>(platform::BiosReadKey().ascii);
  EXPECT_EQ(read, "abcdefghijklmno");
}

}  // namespace
