/*
 * Opens the rewrite's progress box and paints the record number into it, holding the painting back
 * with two tests, a call counter and then the timer tick.
 */
#include "commands/editing/rewrite_progress.h"

#include <string>

#include "dialogs/dialogs.h"
#include "dialogs/help_line.h"
#include "hangul/text/text.h"
#include "hangul/widgets/window.h"
#include "platform/bios_keyboard.h"
#include "platform/johab.h"

namespace commands {

namespace {

constexpr int kCountRight = 260;

}  // namespace

void ShowRewriteProgressBox() {
  hangul::OpenWindowAt(180, dialogs::BottomY(200), "자료틀을 수정하고 있습니다."_jb,
                       {"        개의 레코드를 수정했습니다."_jb});
}

void RewriteProgress::operator()(std::uint32_t record) {
  constexpr std::uint32_t kLookEvery = 256;
  // The counter is tried first, so up to 255 calls in a row return without reading the clock.
  if (drawn_ && record != last_ && ++since_look_ < kLookEvery) return;
  since_look_ = 0;
  const std::uint32_t tick = platform::TimerTicks();
  if (drawn_ && tick == drawn_at_tick_ && record != last_) return;
  drawn_ = true;
  drawn_at_tick_ = tick;
  const std::string digits = std::to_string(record);
  // A digit is 8 pixels wide: 1234 starts at 260 - 32 = 228.
  const int x = kCountRight - 8 * static_cast<int>(digits.size());
  const int y = dialogs::BottomY(237);
  dialogs::FillRect(x, y, kCountRight, dialogs::BottomY(253), 15);
  hangul::PutTextColoured(x, y, digits.c_str(), 13, 15);
}

}  // namespace commands
