// Random key scripts into the line editor, in both layouts and both modes:
// whatever is typed, the result fits the field, holds no half syllable, and
// the screen shows exactly the resulting text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "harness/harness.h"
#include "platform/johab.h"

namespace {

constexpr int kX = 24, kY = 48;

// Every character whole: a lead byte is followed by its second byte.
bool WellFormed(const std::string& johab) {
  // A text cut after a lead byte makes the index overshoot: for "a" and half a syllable it goes 1,
  // then 3, while the size is 2.
  std::size_t i = 0;
  while (i < johab.size()) i += (static_cast<unsigned char>(johab[i]) & 0x80) != 0 ? 2 : 1;
  return i == johab.size();
}

// Reads the field row by row, 8 pixels for each byte and 16 rows high, so two results can be
// compared directly.
std::vector<int> FieldPixels(int n) {
  std::vector<int> pixels;
  for (int y = kY; y < kY + 16; ++y)
    for (int x = kX; x < kX + 8 * n; ++x) pixels.push_back(hangul::ReadPixel(x, y));
  return pixels;
}

TEST(LineEditorRandom, ResultsFitTheFieldAndTheScreenShowsThem) {
  static const char* const kTokens[] = {
      "r",     "k",      "s",       "f",      "d",     "h",     "l",       "m",
      "n",     "q",      "t",       "R",      "T",     "O",     "E",       "a",
      "x",     "w",      "1",       "8",      "9",     ";",     "'",       "/",
      ".",     ",",      "U",       "S",      "D",     "!",     "<BS>",    "<BS>",
      "<Del>", "<Left>", "<Right>", "<Home>", "<End>", "<Ins>", "<Space>", "<Shift-Space>",
      "-",     "<F2>",
  };
  static const char* const kInitial[] = {"", "ab", "가나", "a가b", "한글 text", "가나다라마바사"};
  // The fixed seed makes every test run draw the same scripts. The draws follow one another, so a
  // change to one run's draws changes all runs after it.
  std::mt19937 random(20261223);
  for (int run = 0; run < 600; ++run) {
    harness::StartScreen(platform::Adapter::Vga, 15);
    // The lowest bit of run picks the layout and the next one the mode, so any four consecutive
    // runs cover all four combinations.
    const int layout = run % 2 == 0 ? 2 : 3;
    hangul::SetKeyboardLayout(harness::Beolsik(layout));
    (run / 2) % 2 == 0 ? hangul::SetInsertMode() : hangul::SetOverwriteMode();
    hangul::SetHangulInput();
    const int n = 1 + static_cast<int>(random() % 12);
    const auto initial = platform::johab::FromUtf8(kInitial[random() % std::size(kInitial)]);
    // The field's n bytes and four more, all zero, so that the text has a terminator even when it
    // fills the field.
    std::vector<char> buffer(static_cast<std::size_t>(n) + 4, '\0');
    // May cut a syllable in half on purpose: "가나" in a field of 1 byte leaves a lone lead byte,
    // which the editor has to cope with.
    std::copy_n(initial->begin(), std::min<std::size_t>(initial->size(), n), buffer.begin());
    // The caller draws the field first; a syllable cut by the field's end is not shown.
    std::string shown(buffer.data());
    // Only the last byte can be a lone lead byte, so dropping one byte is enough.
    if (!WellFormed(shown)) shown.pop_back();
    hangul::PutTextOpaque(kX, kY, (shown + std::string(n - shown.size(), ' ')).c_str());

    std::string keys;
    const int count = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < count; ++k)
      keys += std::string(kTokens[random() % std::size(kTokens)]) + " ";
    // Ends the editing in case no earlier key has filled a 2-beolsik field.
    keys += "<Enter>";
    harness::QueueKeys(keys);
    const harness::RunResult result =
        harness::Run([&] { return static_cast<int>(hangul::EditField(kX, kY, buffer, n)); });
    const std::string where =
        std::to_string(layout) + "-beolsik, " + std::to_string(n) + " bytes, keys " + keys;
    // The messages carry layout, field size and keys, and an assertion ends the whole test at the
    // first bad run.
    ASSERT_FALSE(result.stopped) << where;

    const std::string text(buffer.data());
    ASSERT_LE(static_cast<int>(text.size()), n) << where;
    ASSERT_TRUE(WellFormed(text)) << where;
    for (std::size_t i = text.size(); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\0') << where;

    // The pixels must be saved before the next line paints over them. The result is then drawn
    // from scratch in the same place, padded with spaces to the full width, and has to look the
    // same; leftovers of the cursor or of erased characters would show as a difference.
    const std::vector<int> edited = FieldPixels(n);
    hangul::PutTextOpaque(kX, kY, (text + std::string(n - text.size(), ' ')).c_str());
    ASSERT_EQ(edited, FieldPixels(n)) << "the screen differs from the text \""
                                      << platform::johab::ToUtf8(text) << "\": " << where;
  }
}

}  // namespace
