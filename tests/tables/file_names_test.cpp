/*
 * Checks the helpers that take file names apart and those that pad or cut field text. Both must
 * step over two-byte Hangul codes, whose second byte can look like an ordinary character such as a
 * backslash.
 */
#include "tables/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "tables/field_values.h"

namespace tables {
namespace {

namespace dos = platform::dos;

// A Hangul code whose second byte is a backslash (0x5C).
const std::string kHangulWithBackslash = "\x89\x5C";

TEST(FileNames, ExtensionsAndBackslashesSkipHangulCodes) {
  const std::string hangul_name = kHangulWithBackslash + ".MOX";
  // Of the two leading backslashes the second is the last real one; the 0x5C inside the Hangul
  // code after it does not count.
  EXPECT_EQ(FromLastBackslash("\\\\" + hangul_name), "\\" + hangul_name);
  EXPECT_EQ(FromLastBackslash("\\\\DATA.MOX"), "\\DATA.MOX");
  EXPECT_EQ(FromLastBackslash("DATA.MOX"), "DATA.MOX");
  EXPECT_EQ(ExtensionOf("A.DBF"), "DBF");
  EXPECT_EQ(ExtensionOf("C:\\DIR.X\\NAME"), "");
  EXPECT_EQ(ExtensionOf(kHangulWithBackslash + "X"), "");
  EXPECT_EQ(WithExtension("C:\\SUB\\DATA.MOX", "BAK"), "C:\\SUB\\DATA.BAK");
  EXPECT_EQ(WithExtension("DATA", "MOX"), "DATA.MOX");
  EXPECT_EQ(WithExtension(hangul_name, "BAK"), kHangulWithBackslash + ".BAK");
  EXPECT_TRUE(IsDbaseName("C:\\PEOPLE.dbf"));
  EXPECT_FALSE(IsDbaseName("C:\\D.MOX"));
  EXPECT_FALSE(IsDbaseName("C:\\DIR.D\\PEOPLE"));
}

TEST(FileNames, DrivePrefix) {
  EXPECT_EQ(WithDrivePrefix("\\X.MOX", dos::kDriveA), "A:\\X.MOX");
  EXPECT_EQ(WithDrivePrefix("X.MOX", dos::kDriveE), "E:X.MOX");
  // A drive number outside the known ones leaves the name without a prefix.
  EXPECT_EQ(WithDrivePrefix("X.MOX", 5), "X.MOX");
}

TEST(Values, RightAlignAndStripLeadingBlanks) {
  const struct {
    std::string text;
    int width;
    std::string aligned;
  } cases[] = {
      {"15", 5, "   15"},
      {"12345", 5, "12345"},
      {"", 3, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The buffer is four bytes longer than the width and NUL-filled: "15" in width 5 gets 9 bytes,
    // and stripping must bring back all 9.
    std::string field =
        c.text + std::string(static_cast<std::size_t>(c.width) + 4 - c.text.size(), '\0');
    tables::RightAlign(field, c.width);
    EXPECT_EQ(std::string(field.c_str()), c.aligned);
    tables::StripLeadingBlanks(field);
    EXPECT_EQ(field, c.text + std::string(field.size() - c.text.size(), '\0'));
  }
}

// A limit of 3 falls between the two bytes of the code, so the prefix stops at 2.
TEST(Values, JohabPrefixNeverCutsAHangulCode) {
  EXPECT_EQ(tables::JohabPrefixLength("ab\x88\x61", 3), 2u);
  EXPECT_EQ(tables::JohabPrefixLength("ab\x88\x61", 4), 4u);
  EXPECT_EQ(tables::JohabPrefixLength("abc", 10), 3u);
  EXPECT_EQ(tables::JohabPrefixLength("a\x88", 10), 1u);  // a lone lead byte at the end
}

}  // namespace
}  // namespace tables
