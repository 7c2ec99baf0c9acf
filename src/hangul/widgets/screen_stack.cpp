/*
 * Keeps saved screen rectangles in one process-wide array and puts them back last in, first out.
 * MenuFrame pushes the area before it draws, so a later pop restores what lay underneath.
 * Rectangles given in text cells become pixels before anything is saved or drawn.
 */
#include "hangul/widgets/screen_stack.h"

#include <array>

#include "hangul/screen/saved_rect.h"
#include "hangul/screen/screen.h"
#include "hangul/widgets/frame.h"
#include "platform/memory.h"

namespace hangul {
namespace {

struct ScreenStack {
  std::array<hangul::SavedRect, kScreenStackSize> entries;
  int count = 0;
};

ScreenStack& Stack() {
  static ScreenStack stack;
  return stack;
}

// A rectangle whose bottom edge lies in the first 25 rows is in text cells.
void ConvertCells(int& x1, int& y1, int& x2, int& y2) {
  if (y2 > 24) return;
  x1 *= 8, x2 *= 8;
  y1 *= 16, y2 *= 16;
}

}  // namespace

int PushScreenArea(int x1, int y1, int x2, int y2) {
  ConvertCells(x1, y1, x2, y2);
  ScreenStack& stack = Stack();
  // Both refusals come before the save, and count rises only once the image is stored, so a
  // refused push leaves the stack as it was.
  if (stack.count >= kScreenStackSize) return -1;
  const std::uint32_t size = hangul::Drawing().SaveRectSize(x1, y1, x2, y2);
  if (platform::FreeMemoryBytes() < size) return 0;
  stack.entries[static_cast<std::size_t>(stack.count)] = hangul::SaveScreenRect(x1, y1, x2, y2);
  ++stack.count;
  return 1;
}

void PopScreenArea() {
  ScreenStack& stack = Stack();
  if (stack.count < 1) return;
  --stack.count;
  hangul::SavedRect& top = stack.entries[static_cast<std::size_t>(stack.count)];
  hangul::RestoreScreenRect(top);
  // Overwriting the slot drops its image now, not at the next push.
  top = hangul::SavedRect{};
}

int ScreenStackCount() {
  return Stack().count;
}

int MenuFrame(int x1, int y1, int x2, int y2, int fill) {
  ConvertCells(x1, y1, x2, y2);
  const int pushed = PushScreenArea(x1, y1, x2, y2);
  // Compare with 1: a full stack gives -1, which would pass as true.
  if (pushed != 1) return pushed;
  hangul::DrawFrame(x1, y1, x2, y2, hangul::kFrameThick, true);
  hangul::DrawFrame(x1 + 5, y1 + 7, x2 - 3, y2 - 5, hangul::kFramePressed, true);
  hangul::FillBox(x1 + 8, y1 + 10, x2 - 6, y2 - 8, fill);
  return pushed;
}

void ResetScreenStack() {
  Stack() = ScreenStack{};
}

}  // namespace hangul
