// The record rewrite's progress box: "자료틀을 수정하고 있습니다." with the
// number of records rewritten so far.
#pragma once

#include <cstdint>

namespace commands {

void ShowRewriteProgressBox();

// Draws the count right-aligned to x = 260 on the box's line. The count is
// redrawn at most once a timer tick (the clock looked at every 256 records),
// and always for the first and the last record: drawing it faster than the
// screen can show it would only slow the rewrite down many times over.
class RewriteProgress {
 public:
  explicit RewriteProgress(std::uint32_t last_record) : last_(last_record) {}
  void operator()(std::uint32_t record);

 private:
  std::uint32_t last_;
  std::uint32_t since_look_ = 0;
  std::uint32_t drawn_at_tick_ = 0;
  bool drawn_ = false;
};

}  // namespace commands
