// The grid chooser's keys and scrolling, and the file chooser on real
// directory trees: sub-directories first, matching files, the walk into a
// sub-directory and back, Esc, patterns without wildcards, case-insensitive
// names, Hangul names, and the 199-name limit.
#include "hangul/widgets/file_chooser.h"

#include <array>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/johab.h"
#include "widgets_fixture.h"

namespace {

using widgets_test::RunWithKeys;
using widgets_test::TextDrawnAt;

// Drives the grid chooser and the file chooser with queued keys, then checks the returned name,
// the current directory, the texts drawn and the pixels left on screen. The grid tests use a
// made-up list of names, while the file tests build a temporary tree and let the chooser walk
// through it. Text positions follow one layout: columns 112 pixels apart starting at x 103, rows
// 20 apart starting at y 140. The screen must be started before a chooser runs, and the traced
// texts are read after it.
std::string CurrentDirectory() {
  return platform::dos::GetCurrentDirectory(platform::dos::GetCurrentDrive());
}

// Thirty names fill seven rows of four and leave N128 and N129 alone in an eighth, so both
// scrolling and a short last row are exercised.
class Grid : public testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    for (int i = 0; i < 30; ++i) names_.push_back("N" + std::to_string(100 + i));
    // The pointers are taken in a second loop, once all names are in place; growing the vector
    // afterwards could move the strings and leave them dangling.
    for (const auto& name : names_) texts_.push_back(name.c_str());
  }
  // The name travels out through the captured variable, because the callback itself returns an
  // int. An empty string means that Esc was pressed.
  std::string Choose(const char* keys) {
    std::string chosen;
    RunWithKeys(keys, [&] {
      chosen = hangul::ChooseFromGrid(80, 100, texts_, "grid");
      return 0;
    });
    return chosen;
  }
  std::vector<std::string> names_;
  // Borrows from names_, which must not change while a grid is using these pointers.
  std::vector<const char*> texts_;
};

struct GridCase {
  const char* keys;
  const char* expected;
};

// Right adds one and Down adds four, so Right then Down gives index 5, N105. Seven Downs reach
// index 28; an eighth would be 32, past the end, and lands on the last name, 29. Left and Up at
// the first name stay there.
TEST_F(Grid, KeysMoveWithoutWrapping) {
  const std::array<GridCase, 9> cases = {{
      {"<Enter>", "N100"},
      {"<Esc>", ""},
      {"<Right> <Down> <Enter>", "N105"},
      {"<Left> <Up> <Enter>", "N100"},
      {"<Down> <Down> <Left> <Enter>", "N107"},
      {"<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter>", "N128"},
      {"<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Enter>", "N129"},
      {"<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Right> <Right> <Right> <Enter>",
       "N129"},
      {"<Right> x <PgDn> <Home> <Down> <Esc>", ""},
  }};
  for (const GridCase& c : cases) EXPECT_EQ(Choose(c.keys), c.expected) << c.keys;
}

TEST_F(Grid, NamesGoInFourColumnsOfSevenRows) {
  // Names run across before they run down: N103 is the fourth column of the first row, and N124
  // opens the seventh row at 140 + 6 * 20 = 260.
  Choose("<Esc>");
  EXPECT_EQ(TextDrawnAt(80 + 17 + 6, 140), "N100");
  EXPECT_EQ(TextDrawnAt(80 + 17 + 336 + 6, 140), "N103");
  EXPECT_EQ(TextDrawnAt(80 + 17 + 6, 260), "N124");
  EXPECT_EQ(TextDrawnAt(80 + 17 + 112 + 6, 260), "N125");
  // Row 7 is not drawn until the selection reaches it.
  for (const std::string& line : harness::TraceLines())
    EXPECT_EQ(line.find("N128"), std::string::npos);
}

// Neither key list has an Enter, so the keys run out while the grid is still open and its pixels
// can be examined. Six Downs select N124 on the last visible row; the seventh selects N128 and
// forces the scroll.
TEST_F(Grid, SelectionPastTheSeventhRowScrollsByOneRow) {
  const char* six = "<Down> <Down> <Down> <Down> <Down> <Down>";
  const char* seven = "<Down> <Down> <Down> <Down> <Down> <Down> <Down>";
  harness::QueueKeys(six);
  harness::Run(
      [&] { return static_cast<int>(hangul::ChooseFromGrid(80, 100, texts_, "grid").size()); });
  const auto after_six = widgets_test::Snapshot();
  EXPECT_TRUE(TextDrawnAt(80 + 17 + 6, 260 + 20).empty());

  widgets_test::StartScreen();
  harness::QueueKeys(seven);
  harness::Run(
      [&] { return static_cast<int>(hangul::ChooseFromGrid(80, 100, texts_, "grid").size()); });
  // N124 was drawn at this place earlier in the same run, so only the last text drawn here tells
  // what is showing now.
  EXPECT_EQ(widgets_test::TextsDrawnAt(80 + 17 + 6, 260).back(), "N128");
  // Rows 1..5 before are rows 0..4 now (row 6 holds the highlight in both).
  for (int row = 0; row < 5; ++row)
    for (int dy = -2; dy < 18; ++dy)
      for (int x = 94; x <= 565; ++x) {
        // What is now at y must have been 20 pixels lower before. The comparison stops after five
        // rows because the sixth shows the former highlighted row, now without its highlight.
        const int y = 140 + 20 * row + dy;
        ASSERT_EQ(widgets_test::Pixel(x, y), widgets_test::PixelIn(after_six, x, y + 20))
            << x << "," << y;
      }
}

TEST_F(Grid, EmptyGridGivesAnEmptyName) {
  // Starts non-empty so that the check proves the chooser returned an empty name, and not merely
  // that nothing was assigned.
  std::string chosen = "x";
  RunWithKeys("<Down> <Enter>", [&] {
    chosen = hangul::ChooseFromGrid(80, 100, {}, "grid");
    return 0;
  });
  EXPECT_EQ(chosen, "");
}

TEST_F(Grid, TheScreenUnderTheBoxComesBackAfterEnterAndEsc) {
  for (const char* keys : {"<Right> <Enter>", "<Down> <Esc>"}) {
    SCOPED_TRACE(keys);
    // A fresh screen per key list keeps the second pass from inheriting anything from the first;
    // the background must be painted before the snapshot.
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
    const auto before = widgets_test::Snapshot();
    Choose(keys);
    EXPECT_TRUE(widgets_test::SameScreen(before, widgets_test::Snapshot()));
  }
}

// A directory tree made for each test: \DATA with A.MOX, B.MOX and OLD\X.MOX.
class FileChooser : public testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    cwd_.WriteFile("ROOT.MOX", "r");
    cwd_.WriteFile("DATA/A.MOX", "a");
    cwd_.WriteFile("DATA/B.MOX", "b");
    cwd_.WriteFile("DATA/NOTES.TXT", "n");
    cwd_.WriteFile("DATA/OLD/X.MOX", "x");
    // The choosers start from the current directory, so the tests would list the wrong tree if
    // this change failed; the assertion stops them there.
    ASSERT_EQ(platform::dos::ChangeDirectory("\\DATA"), 0);
  }
  // Returns the status of the file chooser and leaves the chosen path in result, so that a test
  // can check the two separately.
  int Choose(const char* pattern, const char* keys, std::string& result) {
    return RunWithKeys(keys, [&] { return hangul::ChooseFile(80, 100, pattern, result); });
  }
  harness::TempCwd cwd_;
};

TEST_F(FileChooser, ListsDirectoriesFirstThenMatchingFiles) {
  std::string result;
  Choose("*.MOX", "<Esc>", result);
  EXPECT_EQ(TextDrawnAt(80 + 17 + 6, 140), "<..>");
  EXPECT_EQ(TextDrawnAt(80 + 17 + 112 + 6, 140), "<OLD>");
  EXPECT_EQ(TextDrawnAt(80 + 17 + 224 + 6, 140), "A.MOX");
  EXPECT_EQ(TextDrawnAt(80 + 17 + 336 + 6, 140), "B.MOX");
  EXPECT_TRUE(TextDrawnAt(80 + 17 + 6, 160).empty());  // NOTES.TXT does not match
  // The title: the directory and the pattern.
  bool titled = false;
  // The title is searched for among all traced lines, by its ending, so the test does not depend
  // on where it is drawn.
  for (const std::string& line : harness::TraceLines()) titled |= line.ends_with(" DATA\\*.MOX");
  EXPECT_TRUE(titled);
}

struct ChoiceCase {
  const char* pattern;
  const char* keys;
  // 1 is returned for a chosen file and for Esc alike, so only the result tells them apart: Esc
  // leaves a single backslash. A pattern without wildcards gives -1 and the full path, with no key
  // needed.
  int status;
  const char* result;
  const char* directory_after;
};

TEST_F(FileChooser, ChoicesAndTheirResults) {
  // In \DATA the grid holds <..>, <OLD>, A.MOX and B.MOX, so three Rights reach B.MOX. After going
  // into OLD and back, two Rights reach A.MOX, which shows that the selection starts again at the
  // first entry. The root has no <..>, so one Right passes <DATA> and reaches ROOT.MOX.
  const std::array<ChoiceCase, 9> cases = {{
      {"*.MOX", "<Right> <Right> <Right> <Enter>", 1, "\\DATA\\B.MOX", "\\DATA"},
      {"*.MOX", "<Right> <Enter> <Right> <Enter>", 1, "\\DATA\\OLD\\X.MOX", "\\DATA"},
      {"*.MOX", "<Esc>", 1, "\\", "\\DATA"},
      {"*.MOX", "<Right> <Enter> <Esc>", 1, "\\", "\\DATA"},
      // Up to the root and a file there: two backslashes.
      {"*.MOX", "<Enter> <Right> <Enter>", 1, "\\\\ROOT.MOX", "\\DATA"},
      // Into OLD, back up with <..>, then A.MOX.
      {"*.MOX", "<Right> <Enter> <Enter> <Right> <Right> <Enter>", 1, "\\DATA\\A.MOX", "\\DATA"},
      {"*.TXT", "<Right> <Right> <Enter>", 1, "\\DATA\\NOTES.TXT", "\\DATA"},
      {"OLD\\*.MOX", "<Right> <Enter>", 1, "\\DATA\\OLD\\X.MOX", "\\DATA"},
      {"A.MOX", "", -1, "\\DATA\\A.MOX", "\\DATA"},
  }};
  for (const ChoiceCase& c : cases) {
    std::string result;
    EXPECT_EQ(Choose(c.pattern, c.keys, result), c.status) << c.pattern << " " << c.keys;
    EXPECT_EQ(result, c.result) << c.pattern << " " << c.keys;
    EXPECT_EQ(CurrentDirectory(), c.directory_after) << c.pattern << " " << c.keys;
  }
}

TEST_F(FileChooser, StoppedInsideASubDirectoryTheDirectoryIsPutBack) {
  // The keys end inside OLD, so the chooser is cut off and does not return normally. Putting the
  // directory back must not depend on the user finishing the choice.
  harness::QueueKeys("<Right> <Enter>");
  std::string result;
  EXPECT_TRUE(harness::Run([&] { return hangul::ChooseFile(80, 100, "*.MOX", result); }).stopped);
  EXPECT_EQ(CurrentDirectory(), "\\DATA");
}

TEST_F(FileChooser, SubDirectoryGridShowsItsOwnNames) {
  std::string result;
  Choose("*.MOX", "<Right> <Enter> <Esc>", result);
  bool titled = false;
  for (const std::string& line : harness::TraceLines())
    titled |= line.ends_with(" DATA\\OLD\\*.MOX");
  EXPECT_TRUE(titled);
  // The first grid drew <OLD> at this same position, so the last text is the one that belongs to
  // the sub-directory.
  EXPECT_EQ(widgets_test::TextsDrawnAt(80 + 17 + 112 + 6, 140).back(), "X.MOX");
}

TEST_F(FileChooser, SavedBackgroundComesBackAfterTheWalk) {
  widgets_test::PaintBackground();
  const auto before = widgets_test::Snapshot();
  std::string result;
  RunWithKeys("<Right> <Enter> <Right> <Enter>", [&] {
    // Saving is switched on before the chooser opens and the background is restored after it
    // closes. The walk shows two grids in turn, yet one restore must bring back the original
    // screen.
    hangul::SetSaveBackground(1);
    const int status = hangul::ChooseFileCentred("*.MOX", result);
    hangul::RestoreBackground();
    return status;
  });
  EXPECT_EQ(result, "\\DATA\\OLD\\X.MOX");
  EXPECT_TRUE(widgets_test::SameScreen(before, widgets_test::Snapshot()));
  EXPECT_TRUE(hangul::SaveBackgroundOn());  // the caller's switch is put back
  // The switch outlives the call, so it is turned off here to keep it from affecting later tests.
  hangul::SetSaveBackground(0);
}

// Works in the root of an otherwise empty tree, where the grid has no <..> and the first entry is
// already a name made by the test.
class HostNames : public testing::Test {
 protected:
  void SetUp() override { widgets_test::StartScreen(); }
  harness::TempCwd cwd_;
};

TEST_F(HostNames, MixedCaseAndHangulNamesAreListedAndOpenAgain) {
  cwd_.WriteFile("a.mox", "lower");
  cwd_.WriteFile("B.MOX", "upper");
  cwd_.WriteFile("c.Mox", "mixed");
  cwd_.WriteFile("자료.mox", "hangul");
  cwd_.WriteFile("other.dbf", "no");
  std::string result;
  // Root: no <..>; names in the order DOS lists them.
  RunWithKeys("<Esc>", [&] { return hangul::ChooseFile(80, 100, "*.MOX", result); });
  std::vector<std::string> shown;
  for (int column = 0; column < 4; ++column)
    shown.push_back(TextDrawnAt(80 + 17 + 112 * column + 6, 140));
  EXPECT_EQ(shown, (std::vector<std::string>{"B.MOX", "a.mox", "c.Mox", "자료.mox"}));

  RunWithKeys("<Right> <Right> <Right> <Enter>",
              [&] { return hangul::ChooseFile(80, 100, "*.MOX", result); });
  EXPECT_EQ(result, std::string("\\\\") + "자료.mox"_jb);
  // In the root the result begins with two backslashes; dropping one leaves an ordinary absolute
  // path to open.
  const int handle = platform::dos::Open(result.substr(1), platform::dos::kReadOnly);
  ASSERT_GE(handle, 0);
  // Eight zeroed bytes for a read of six leave a terminator in place for the string comparison.
  char bytes[8] = {};
  EXPECT_EQ(platform::dos::Read(handle, bytes, 6), 6);
  EXPECT_STREQ(bytes, "hangul");
  platform::dos::Close(handle);
}

TEST_F(HostNames, NameWithoutJohabFormIsShownAndOpens) {
  cwd_.WriteFile("\xc3\xa9t\xc3\xa9.mox", "accent");  // "été.mox": no Johab form
  std::string result;
  RunWithKeys("<Enter>", [&] { return hangul::ChooseFile(80, 100, "*.MOX", result); });
  // More than two characters means that a name follows the two leading backslashes.
  ASSERT_GT(result.size(), 2u);
  EXPECT_FALSE(TextDrawnAt(80 + 17 + 6, 140).empty());
  const int handle = platform::dos::Open(result.substr(1), platform::dos::kReadOnly);
  EXPECT_GE(handle, 0);
  if (handle >= 0) platform::dos::Close(handle);
}

TEST_F(HostNames, MoreThan199EntriesAreCutAtTheGridLimit) {
  cwd_.WriteFile("SUB1/keep", "");
  cwd_.WriteFile("SUB2/keep", "");
  // Numbers from 1000 up keep all names the same length, so their numeric order is also their
  // alphabetical order.
  for (int i = 0; i < 230; ++i) cwd_.WriteFile("F" + std::to_string(1000 + i) + ".MOX", "");
  std::string result;
  // Down 60 times reaches the last name: the 199th, <SUB1>, <SUB2>, F1000 ... F1196.
  std::string keys;
  // Index 198 is in row 49, so 49 Downs reach index 196 and the next one stops at the last name,
  // 198; the rest change nothing. Two directories leave room for 197 files, F1000 to F1196.
  for (int i = 0; i < 60; ++i) keys += "<Down> ";
  keys += "<Enter>";
  RunWithKeys(keys, [&] { return hangul::ChooseFile(80, 100, "*.MOX", result); });
  EXPECT_EQ(result, "\\\\F1196.MOX");
  EXPECT_EQ(CurrentDirectory(), "\\");
}

}  // namespace
