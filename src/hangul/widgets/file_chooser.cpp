#include "hangul/widgets/file_chooser.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "hangul/input/keys.h"
#include "hangul/screen/saved_rect.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/window.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "tables/field_values.h"

namespace hangul {
namespace {

constexpr int kColumns = 4, kVisibleRows = 7, kCellWidth = 112, kRowHeight = 20;
// What fits in a cell and in the title bar, in bytes.
constexpr std::size_t kCellBytes = 13;
constexpr std::size_t kTitleBytes = 52;

using platform::johab::IsLeadByte;

// The longest start of `text` of at most `max` bytes that does not cut a
// two-byte code.
std::string_view Head(std::string_view text, std::size_t max) {
  return text.substr(0, tables::JohabPrefixLength(text, max));
}

// The shortest end of `text` of at most `max` bytes that starts on a code.
std::string_view Tail(std::string_view text, std::size_t max) {
  std::size_t start = 0;
  while (text.size() - start > max) start += IsLeadByte(text[start]) ? 2 : 1;
  return text.substr(std::min(start, text.size()));
}

struct Grid {
  int x, y;
  std::vector<std::string> names;
  // The full host name of each name where it differs (file choosers only).
  std::vector<std::string> full_names;
};

FullNameHook full_name_hook = nullptr;

// The full name of the entry under the bar for the hook, or nullptr.
void TellFullName(const Grid& grid, int v) {
  if (full_name_hook == nullptr) return;
  const auto i = static_cast<std::size_t>(v);
  const bool differs = i < grid.full_names.size() && !grid.full_names[i].empty();
  full_name_hook(differs ? grid.full_names[i].c_str() : nullptr);
}

int CellX(const Grid& grid, int column) {
  return grid.x + 17 + kCellWidth * column;
}

void DrawRow(const Grid& grid, int row, int screen_y) {
  for (int column = 0; column < kColumns; ++column) {
    const std::size_t i = static_cast<std::size_t>(row * kColumns + column);
    if (i >= grid.names.size()) return;
    const std::string shown(Head(grid.names[i], kCellBytes));
    PutText(CellX(grid, column) + 6, screen_y, shown.c_str());
  }
}

// The grid's interaction; returns the chosen index, or -1 after Esc.
int RunGrid(const Grid& grid, const char* title) {
  const int x = grid.x, y = grid.y;
  HighlightBar bar = MakeHighlightBar(kCellWidth, kRowHeight);
  const std::string shown_title(Tail(title, kTitleBytes));
  OpenTitledBox(x, y, x + kGridWidth, y + kGridHeight, shown_title.c_str());
  const int cx1 = x + 14, cy1 = y + 34, cx2 = x + kGridWidth - 13, cy2 = y + kGridHeight - 13;
  FillBox(cx1, cy1, cx2, cy2, 7);
  const UnmagnifiedText own_size;

  const int n = static_cast<int>(grid.names.size());
  for (int row = 0; row < kVisibleRows && row * kColumns < n; ++row)
    DrawRow(grid, row, y + 40 + kRowHeight * row);

  const int top_row_y = y + 40, bottom_row_y = y + 40 + kRowHeight * (kVisibleRows - 1);
  int v = 0, scroll = 0;
  int row_y = top_row_y;
  for (;;) {
    ShowHighlight(bar, CellX(grid, v % kColumns) - 2, row_y - 2, true);
    TellFullName(grid, v);
    const KeyCode key = GetKey(0);
    ShowHighlight(bar, 0, 0, false);
    if (key == key::kEnter || key == key::kEsc) {
      if (full_name_hook != nullptr) full_name_hook(nullptr);
      return key == key::kEnter ? v : -1;
    }
    if (key == key::kRight) ++v;
    if (key == key::kLeft) --v;
    if (key == key::kDown) v += kColumns;
    if (key == key::kUp) v -= kColumns;
    v = std::clamp(v, 0, std::max(n - 1, 0));

    const int row = v / kColumns;
    row_y = y + 40 + kRowHeight * row + scroll;
    if (row_y > bottom_row_y) {
      Drawing().ScrollRectUp(cx1, cy1, cx2, cy2, kRowHeight, 7);
      DrawRow(grid, row, bottom_row_y);
      scroll -= kRowHeight;
      row_y = bottom_row_y;
    } else if (row_y < top_row_y) {
      Drawing().ScrollRectDown(cx1, cy1, cx2, cy2, kRowHeight, 7);
      DrawRow(grid, row, top_row_y);
      scroll += kRowHeight;
      row_y = top_row_y;
    }
  }
}

// Puts back the screen under a grid's box (its frame reaches one pixel
// beyond the box) when the grid is left, also when the program is stopped
// inside it.
class ScreenUnderGrid {
 public:
  ScreenUnderGrid(int x, int y)
      : under_(SaveScreenRect(x, y, x + kGridWidth + 1, y + kGridHeight + 1)) {}
  ~ScreenUnderGrid() { RestoreScreenRect(under_); }
  ScreenUnderGrid(const ScreenUnderGrid&) = delete;
  ScreenUnderGrid& operator=(const ScreenUnderGrid&) = delete;

 private:
  SavedRect under_;
};

Grid MakeGrid(int x, int y, StringList names) {
  Grid grid{x, y, {}, {}};
  const std::size_t n = std::min<std::size_t>(names.size(), kMaxGridNames);
  for (std::size_t i = 0; i < n; ++i) grid.names.emplace_back(names[i]);
  return grid;
}

int GridCentreX() {
  return ViewportCentreX() - kGridWidth / 2;
}
int GridCentreY() {
  return ViewportCentreY() - kGridHeight / 2;
}

bool HasWildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

// The current directory as DOS function 47h gives it: without drive and
// without the leading backslash ("" in the root).
std::string CurrentDirectory() {
  std::string directory = platform::dos::GetCurrentDirectory(platform::dos::GetCurrentDrive());
  if (!directory.empty() && directory.front() == '\\') directory.erase(0, 1);
  return directory;
}

void ChangeBackTo(const std::string& directory) {
  platform::dos::ChangeDirectory("\\" + directory);
}

// Directories first as "<name>", in the order DOS lists them, then the
// files matching the pattern, 199 names in all.
struct Listed {
  std::vector<std::string> names, full_names;
};

Listed ListNames(const std::string& pattern) {
  using namespace platform::dos;
  Listed listed;
  std::vector<std::string>& names = listed.names;
  auto full = [&](const FindData& found) {
    listed.full_names.resize(names.size());
    if (found.full_name != found.name) listed.full_names.back() = found.full_name;
  };
  FindData found;
  constexpr std::uint8_t kAll =
      kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive;
  for (bool more = FindFirst("*.*", kAll, found); more && names.size() < kMaxGridNames;
       more = FindNext(found)) {
    if (found.name == ".") continue;
    if ((found.attributes & kAttrDirectory) != 0 || found.name == "..") {
      names.push_back("<" + found.name + ">");
      full(found);
    }
  }
  for (bool more = FindFirst(pattern, kAll, found); more && names.size() < kMaxGridNames;
       more = FindNext(found)) {
    if ((found.attributes & kAttrArchive) != 0 && found.name != "..") {
      names.push_back(found.name);
      full(found);
    }
  }
  listed.full_names.resize(names.size());
  return listed;
}

// One directory's listing and choice; walks into a chosen sub-directory and
// comes back. Returns -1 for a pattern without wildcards, else 1.
int ListAndChoose(int x, int y, const std::string& pattern, std::string& result) {
  const std::string d = CurrentDirectory();
  const std::string path = d + "\\" + pattern;
  if (!HasWildcard(pattern)) {
    result = path;
    return -1;
  }
  Listed listed = ListNames(pattern);
  const Grid grid{x, y, std::move(listed.names), std::move(listed.full_names)};
  const int chosen = RunGrid(grid, path.c_str());
  SetSaveBackground(0);

  if (chosen < 0 || grid.names.empty()) {
    result.clear();
    return 1;
  }
  const std::string& name = grid.names[static_cast<std::size_t>(chosen)];
  if (name.front() == '<') {
    platform::dos::ChangeDirectory(name.substr(1, name.size() - 2));
    const int listed = ListAndChoose(x, y, pattern, result);
    ChangeBackTo(d);
    return listed;
  }
  result = d + "\\" + name;
  ChangeBackTo(d);
  return 1;
}

}  // namespace

void SetFullNameHook(FullNameHook hook) {
  full_name_hook = hook;
}

std::string ChooseFromGrid(int x, int y, StringList names, const char* title) {
  const ScreenUnderGrid under(x, y);
  const Grid grid = MakeGrid(x, y, names);
  const int chosen = RunGrid(grid, title);
  return chosen < 0 || grid.names.empty() ? std::string()
                                          : grid.names[static_cast<std::size_t>(chosen)];
}

std::string ChooseFromGridCentred(StringList names, const char* title) {
  return ChooseFromGrid(GridCentreX(), GridCentreY(), names, title);
}

namespace {

// Puts the screen under the chooser's box, the current directory and the
// background-save switch back when the chooser is left, also when the
// program is stopped inside it: the directory without touching the disk,
// since a drive that is not ready would open its error box in the middle of
// the unwinding.
class ChooserState {
 public:
  ChooserState(int x, int y)
      : drive_(platform::dos::GetCurrentDrive()),
        directory_(platform::dos::GetCurrentDirectory(drive_)),
        save_background_(SaveBackgroundOn()),
        under_(x, y) {}
  ~ChooserState() {
    // Also when the program is stopped inside: the help line as it was.
    if (full_name_hook != nullptr) full_name_hook(nullptr);
    platform::dos::RestoreCurrentDirectory(drive_, directory_);
    SetSaveBackground(save_background_ ? 1 : 0);
  }
  ChooserState(const ChooserState&) = delete;
  ChooserState& operator=(const ChooserState&) = delete;

 private:
  int drive_;
  std::string directory_;
  bool save_background_;
  ScreenUnderGrid under_;
};

}  // namespace

int ChooseFile(int x, int y, const char* pattern, std::string& result) {
  // A drive that is not ready asks once: when the user gives up (F10 on the
  // drive error box) the chooser is left as with ESC, before any listing
  // would ask again or show an empty grid.
  if (!platform::dos::WaitForDrive(platform::dos::GetCurrentDrive())) {
    result = "\\";
    return 1;
  }
  const ChooserState state(x, y);

  // Split off a drive and a directory; the chooser lists in that directory.
  std::string_view rest = pattern;
  if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
  std::size_t cut = std::string_view::npos;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\')
      cut = i;
    else if (IsLeadByte(rest[i]))
      ++i;
  }
  std::string list_pattern(rest);
  if (cut != std::string_view::npos) {
    const std::string directory(rest.substr(0, cut == 0 ? 1 : cut));
    platform::dos::ChangeDirectory(directory);
    list_pattern = std::string(rest.substr(cut + 1));
  }

  std::string listed;
  const int status = ListAndChoose(x, y, list_pattern, listed);
  result = "\\" + listed;
  return status;
}

int ChooseFileCentred(const char* pattern, std::string& result) {
  return ChooseFile(GridCentreX(), GridCentreY(), pattern, result);
}

}  // namespace hangul
