/*
 * Checks where the record counter stands on the status line and that the line's texts keep clear
 * of each other. RecordCounterPieces is tested alone for exact positions and texts.
 * RedrawStatusLine is then run on a work file filled in by hand, and the text trace gives the
 * spans it drew.
 */
#include "shell/record_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "harness/harness.h"
#include "platform/johab.h"
#include "shell/main_screen.h"
#include "tables/workfile.h"

namespace shell {
namespace {

TEST(RecordCounter, Layout) {
  struct Case {
    std::uint32_t current, count;
    int first_x;
    std::string first;
    int second_x;
    std::string second;
  };
  // A character is 8 dots wide and the second piece starts where the first ends: "7 " at 329 puts
  // "/ 12" at 345. Eight-digit numbers need 9 + 10 characters, 152 dots, so they start at 313 to
  // end at 465. A current record past the count shows as 끝.
  const Case cases[] = {
      {7, 12, 329, "7 ", 345, "/ 12"},
      {12, 12, 329, "12 ", 353, "/ 12"},
      {13, 12, 329, "끝 "_jb, 353, "/ 12"},
      {1, 0, 329, "끝 "_jb, 353, "/ 0"},
      {1000000, 1000000, 329, "1000000 ", 393, "/ 1000000"},  // ends at 465
      // Longer counts move left, to end a blank before the insert indicator.
      {10000000, 10000000, 313, "10000000 ", 385, "/ 10000000"},
      {4294967295u, 4294967295u, 281, "4294967295 ", 369, "/ 4294967295"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.count));
    const auto pieces = RecordCounterPieces(c.current, c.count);
    EXPECT_EQ(pieces[0].x, c.first_x);
    EXPECT_EQ(pieces[0].text, c.first);
    EXPECT_TRUE(pieces[0].highlighted);
    EXPECT_EQ(pieces[1].x, c.second_x);
    EXPECT_EQ(pieces[1].text, c.second);
    EXPECT_FALSE(pieces[1].highlighted);
  }
}

TEST(StatusLine, NoItemOverlapsAnotherForAnyCountOrName) {
  // The texts drawn on the status line, with their spans in dots, must not
  // overlap: the widest counter moves the label left, the name gives way.
  harness::StartScreen();
  for (const std::uint32_t count : {12u, 10000000u, 4294967295u}) {
    SCOPED_TRACE(count);
    tables::ResetWorkFile();
    tables::Work().open = true;
    tables::Work().name = "C:\\ALBFERNANDEZ__JAVADBF__STORE__SAMPLE.MOX";
    tables::Work().record_count = count;
    tables::Work().current_record = count;
    // Leaves only what the next redraw draws to be measured.
    harness::ClearTrace();
    RedrawStatusLine();
    std::vector<std::pair<int, int>> spans;
    for (const auto& line : harness::TraceLines()) {
      int x = 0, y = 0, used = 0;
      // sscanf counts neither the skipped numbers nor %n, so 2 means that x and y were read.
      if (std::sscanf(line.c_str(), "%d %d %*d %*d %n", &x, &y, &used) < 2 || y != 450) continue;
      // In Johab a Hangul syllable is two bytes and takes two 8-dot cells, so bytes give the
      // width; in UTF-8 it is three.
      const std::string text = *platform::johab::FromUtf8(line.substr(std::size_t(used)));
      // For a text of blanks alone, npos + 1 wraps to 0 and the span is empty.
      const std::size_t blanks = text.find_last_not_of(' ') + 1;  // trailing blanks draw nothing
      spans.emplace_back(x, x + 8 * static_cast<int>(blanks));
    }
    ASSERT_GE(spans.size(), 5u);
    // Once sorted by left edge, comparing neighbours is enough to rule out any overlap.
    std::sort(spans.begin(), spans.end());
    for (std::size_t k = 1; k < spans.size(); ++k)
      EXPECT_LE(spans[k - 1].second, spans[k].first) << spans[k - 1].first << " and " << spans[k].first;
    EXPECT_TRUE(harness::TraceHas(std::to_string(count) + " ")) << "the counter whole";
  }
  tables::ResetWorkFile();
}

}  // namespace
}  // namespace shell
