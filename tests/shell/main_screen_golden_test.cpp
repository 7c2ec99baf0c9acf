// The main screen on both adapters against stored images. The images are
// kept as text, one line per pixel row, so a difference shows up as a
// readable diff: on VGA run-length pairs "colour*count", on the monochrome
// screen (whose grey is a checkerboard) hex digits of four pixels each, the
// leftmost pixel in the high bit, a set bit lit. Run with
// MODAON_UPDATE_GOLDEN=1 to write them anew after a deliberate change.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hangul/screen/screen.h"
#include "shell_fixture.h"

namespace shell::test_support {
namespace {

std::string MonoScreenAsText() {
  const int width = hangul::ScreenRight() + 1, height = hangul::ScreenBottom() + 1;
  std::string out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 4) {
      int nibble = 0;
      for (int i = 0; i < 4; ++i) nibble = nibble * 2 + (harness::Pixel(x + i, y) != 0 ? 1 : 0);
      out += "0123456789abcdef"[nibble];
    }
    out += '\n';
  }
  return out;
}

std::string ScreenAsText() {
  if (hangul::IsHercules()) return MonoScreenAsText();
  const int width = hangul::ScreenRight() + 1, height = hangul::ScreenBottom() + 1;
  std::ostringstream out;
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      const int colour = harness::Pixel(x, y);
      int run = 1;
      while (x + run < width && harness::Pixel(x + run, y) == colour) ++run;
      out << (x == 0 ? "" : " ") << colour << '*' << run;
      x += run;
    }
    out << '\n';
  }
  return out.str();
}

// From the fixtures' absolute path: __FILE__ may be relative to the build
// directory (ccache's base directory), and the tests run elsewhere.
std::filesystem::path GoldenPath(const char* name) {
  return std::filesystem::path(MODAON_FIXTURES_DIR).parent_path() / "shell" / "golden" / name;
}

void CompareWithGolden(const char* name) {
  const std::string actual = ScreenAsText();
  const auto path = GoldenPath(name);
  if (std::getenv("MODAON_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden image " << path;
  std::ostringstream expected;
  expected << in.rdbuf();
  // Report the first differing row rather than two whole screens.
  std::istringstream a(actual), e(expected.str());
  std::string row_a, row_e;
  for (int y = 0; std::getline(e, row_e); ++y) {
    ASSERT_TRUE(std::getline(a, row_a)) << "screen ends before row " << y;
    ASSERT_EQ(row_a, row_e) << "row " << y;
  }
  EXPECT_FALSE(std::getline(a, row_a)) << "screen has more rows than the golden image";
}

class MainScreenGolden : public ShellTest, public ::testing::WithParamInterface<platform::Adapter> {
 protected:
  platform::Adapter Adapter() const override { return GetParam(); }
};

TEST_P(MainScreenGolden, MainScreenWaitingOnTheBar) {
  // The about screen closed, the bar waiting for a key.
  RunProgramWith("<Esc>");
  CompareWithGolden(GetParam() == platform::Adapter::Vga ? "main_screen_vga.txt"
                                                         : "main_screen_mono.txt");
}

INSTANTIATE_TEST_SUITE_P(Adapters, MainScreenGolden,
                         ::testing::Values(platform::Adapter::Vga, platform::Adapter::Mono),
                         [](const auto& info) {
                           return info.param == platform::Adapter::Vga ? "Vga" : "Mono";
                         });

}  // namespace
}  // namespace shell::test_support
