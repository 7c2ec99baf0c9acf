// The user guide (docs/사용설명서.md) names every command of the menus: for
// each row of the command table some line of the guide holds the row's
// menu title, its label as the pull-down shows it and the shortcut that
// label shows (@A written Alt-A, ^D written Ctrl-D). Blanks do not count,
// since the labels pad words apart ("자 료 추 가") where the guide writes
// them as words.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/johab.h"
#include "shell/command_table.h"
#include "shell/menu_state.h"

namespace shell {
namespace {

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out += c;
  return out;
}

// A label's name and the key it shows: "도스로   @G" -> {"도스로", "Alt-G"},
// "자판  상태" -> {"자판상태", ""}.
struct ShownLabel {
  std::string name;
  std::string key;
};

ShownLabel SplitLabel(const std::string& label) {
  const std::size_t mark = label.find_last_of("@^");
  if (mark == std::string::npos || mark + 2 != label.size()) return {WithoutBlanks(label), ""};
  const std::string key = (label[mark] == '@' ? "Alt-" : "Ctrl-") + label.substr(mark + 1);
  return {WithoutBlanks(label.substr(0, mark)), key};
}

std::vector<std::string> GuideLines() {
  std::ifstream in(std::string(MODAON_SOURCE_DIR) + "/docs/사용설명서.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(UserGuideTest, NamesEveryMenuCommandWithItsMenuAndKey) {
  const std::vector<std::string> lines = GuideLines();
  ASSERT_FALSE(lines.empty()) << "docs/사용설명서.md not found";
  for (const Command& command : Commands()) {
    const ShownLabel shown = SplitLabel(platform::johab::ToUtf8(command.label));
    const std::string menu = WithoutBlanks(platform::johab::ToUtf8(MenuTitle(command.menu)));
    bool found = false;
    for (const std::string& line : lines) {
      const std::string bare = WithoutBlanks(line);
      if (bare.find(shown.name) != std::string::npos && bare.find(menu) != std::string::npos &&
          (shown.key.empty() || line.find(shown.key) != std::string::npos))
        found = true;
    }
    EXPECT_TRUE(found) << "no line of the guide names " << shown.name << " of " << menu
                       << (shown.key.empty() ? "" : " with ") << shown.key;
  }
}

}  // namespace
}  // namespace shell
