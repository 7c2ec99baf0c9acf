/*
 * Checks that a test can run a key-driven program piece by piece. Constructing a Session runs the
 * program until it waits for a key, Keys lets it go on to its next wait or its end, and Finish
 * gives the result. Between these calls the test reads the video memory the program draws in.
 */
#include "harness/session.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bios_keyboard.h"
#include "platform/video.h"

namespace {

// Draws each key's ASCII code into plane 0, byte i, and ends on Esc with
// the number of keys before it.
int EchoUntilEsc() {
  int count = 0;
  for (;;) {
    const platform::BiosKey key = platform::BiosReadKey();
    if (key.ascii == 27) return count;
    platform::Vram().plane[0][count++] = key.ascii;
  }
}

TEST(Session, StopsAtEachWaitAndGoesOnWithMoreKeys) {
  harness::ResetAll();
  harness::QueueKeys("a");
  harness::Session session(EchoUntilEsc);
  ASSERT_TRUE(session.Waiting());
  EXPECT_EQ(platform::Vram().plane[0][0], 'a');
  EXPECT_EQ(platform::Vram().plane[0][1], 0);

  session.Keys("b c");
  ASSERT_TRUE(session.Waiting());
  EXPECT_EQ(platform::Vram().plane[0][2], 'c');

  // Esc ends the loop uncounted, so the status is 3 for a, b and c; the blank in "b c" only parts
  // the keys.
  session.Keys("<Esc>");
  EXPECT_FALSE(session.Waiting());
  const harness::RunResult result = session.Finish();
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.status, 3);
}

TEST(Session, FinishingAWaitingProgramUnwindsIt) {
  harness::ResetAll();
  bool unwound = false;
  harness::Session session([&unwound] {
    // A local of the program whose destructor sets the flag, which shows that Finish unwinds the
    // waiting program's stack and does not just abandon it.
    struct Guard {
      bool& flag;
      ~Guard() { flag = true; }
    } guard{unwound};
    return EchoUntilEsc();
  });
  ASSERT_TRUE(session.Waiting());
  EXPECT_FALSE(unwound);
  const harness::RunResult result = session.Finish();
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(unwound);
}

TEST(Session, APollingLoopParksToo) {
  harness::ResetAll();
  harness::Session session([] {
    int seen = 0;
    for (;;) {
      // With no key ready the loop spins here and does not reach BiosReadKey, so the session has
      // to recognise a wait from the polling alone.
      if (!platform::BiosKeyAvailable()) continue;
      if (platform::BiosReadKey().ascii == 'q') return seen;
      ++seen;
    }
  });
  ASSERT_TRUE(session.Waiting());
  session.Keys("x y");
  ASSERT_TRUE(session.Waiting());
  session.Keys("q");
  // The keys x and y were counted; q returns before the increment.
  EXPECT_EQ(session.Finish().status, 2);
}

}  // namespace
