/*
 * Checks the lines of the structure view by comparing StructureViewLine's result, turned back into
 * UTF-8, with whole expected lines.
 */
#include "shell/structure_view.h"

#include <gtest/gtest.h>

#include "platform/johab.h"

namespace shell {
namespace {

TEST(StructureView, Lines) {
  struct Case {
    int index;
    std::string name;
    int type, width, attribute;
    std::string expected;  // UTF-8
  };
  // The 18 blanks of the unknown type are 11 that fill X up to twelve bytes and 7 before the
  // right-aligned 1; the missing label is not padded, so the rest moves left.
  const Case cases[] = {
      {1, "NAME", 1, 8, 0, "  1   NAME        문자형       8  보통"},
      {10, "AGE", 2, 20, 1, " 10   AGE         숫자형      20  숨김"},
      // a name of exactly twelve bytes gets no padding
      {3, "ABCDEFGHIJKL", 4, 8, 0, "  3   ABCDEFGHIJKL날짜형       8  보통"},
      // an unknown type has no label
      {4, "X", 9, 1, 0, "  4   X" + std::string(18, ' ') + "1  보통"},
      {5, "합계", 5, 10, 7, "  5   합계        계산형      10  숨김"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Padding counts Johab bytes: 합계 takes four and gets eight blanks.
    const std::string name = *platform::johab::FromUtf8(c.name);
    EXPECT_EQ(
        platform::johab::ToUtf8(StructureViewLine(c.index, name, c.type, c.width, c.attribute)),
        c.expected);
  }
}

TEST(StructureView, WidthsOfOneAndTwoDigitsEndInTheSameColumn) {
  const auto narrow = StructureViewLine(1, "A", 1, 8, 0);
  const auto wide = StructureViewLine(2, "B", 1, 20, 0);
  EXPECT_EQ(narrow.size(), wide.size());
  EXPECT_EQ(narrow.find("8  "), wide.find("0  "));
}

}  // namespace
}  // namespace shell
