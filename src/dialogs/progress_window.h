// The progress window of a long job (sort, merge, split, delete and recall
// by condition): a titled window with a line of text the job updates.
#pragma once

#include <cstdint>

namespace dialogs {

// Opened over the screen at (x, y) on the 480-line screen, its background
// put back when it goes.
class ProgressWindow {
 public:
  ProgressWindow(int x, int y, const char* title, const char* line_1, const char* line_2);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
};

// Draws the count on the count line of a window at y = 200, its last digit
// ending at x = `end`, over a cleared cell area reaching x = 260.
void ShowCount(std::uint32_t count, int end);

}  // namespace dialogs
