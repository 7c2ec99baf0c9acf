#include "shell/record_counter.h"

#include <gtest/gtest.h>

#include "platform/johab.h"

namespace shell {
namespace {

TEST(RecordCounter, Layout) {
  struct Case {
    std::uint32_t current, count;
    std::string first;
    int second_x;
    std::string second;
  };
  const Case cases[] = {
      {7, 12, "7 ", 345, "/ 12"},
      {12, 12, "12 ", 353, "/ 12"},
      {13, 12, "끝 "_jb, 353, "/ 12"},
      {1, 0, "끝 "_jb, 353, "/ 0"},
      {4294967295u, 4294967295u, "4294967295 ", 417, "/ 4294967295"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.count));
    const auto pieces = RecordCounterPieces(c.current, c.count);
    EXPECT_EQ(pieces[0].x, 329);
    EXPECT_EQ(pieces[0].text, c.first);
    EXPECT_TRUE(pieces[0].highlighted);
    EXPECT_EQ(pieces[1].x, c.second_x);
    EXPECT_EQ(pieces[1].text, c.second);
    EXPECT_FALSE(pieces[1].highlighted);
  }
}

}  // namespace
}  // namespace shell
