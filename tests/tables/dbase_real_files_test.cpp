// Every dBASE table of the shared test data, written by other software:
// loaded, with its counts and first record as the test reads them from the
// file's own bytes, or refused with the box that says why; never changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/files/dbase_load_command.h"
#include "dialogs/colour_scheme.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/screen_stack.h"
#include "harness/harness.h"
#include "harness/iconv_text.h"
#include "platform/johab.h"
#include "tables/dbase_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace tables {
namespace {

// Gives an empty string when the file cannot be opened, which the test's ASSERT_FALSE turns into a
// failure.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Without the casts a byte of 0x80 or more would be negative where char is signed. The bytes F4 01
// give 244 + 256 = 500. Neither this nor U32 checks bounds, so the bytes from `at` on must lie
// inside the string.
unsigned U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
unsigned long U32(const std::string& b, std::size_t at) {
  return U16(b, at) | static_cast<unsigned long>(U16(b, at + 2)) << 16;
}

// The test's own reading of a table: the descriptors up to 0x0D (or the
// header's end) and record 1, its texts decoded from `charset` (left as
// they are when it is null).
struct OwnReading {
  unsigned long count = 0;
  std::size_t fields = 0;
  std::vector<std::string> first;  // record 1's values as the buffer shows them, in UTF-8
};

// A failed conversion is recorded by EXPECT_TRUE and yields an empty text, so the reading goes on.
std::string CharsetToUtf8(const char* charset, const std::string& text) {
  const std::optional<std::string> utf8 = harness::Iconv("UTF-8", charset, text);
  EXPECT_TRUE(utf8) << text;
  return utf8.value_or("");
}

OwnReading ReadOwn(const std::string& b, const char* charset) {
  OwnReading own;
  own.count = U32(b, 4);
  const std::size_t header_length = U16(b, 8);
  std::size_t value = header_length + 1;  // after record 1's flag
  // The length condition ends the walk in a table without 0x0D: with a header of 128 bytes the
  // descriptors at 32, 64 and 96 are read and 128 stops it.
  for (std::size_t d = 32; d + 32 <= header_length && b[d] != '\x0D'; d += 32) {
    ++own.fields;
    const char type = b[d + 11];
    const std::size_t width = static_cast<unsigned char>(b[d + 16]);
    // A value that would run past the end of the file is taken as empty. `value` moves on by the
    // width all the same, so that later fields keep their place.
    std::string v = value + width <= b.size() ? b.substr(value, width) : "";
    value += width;
    // Text loses its trailing blanks and NULs to match what the work file shows; types other than
    // C and D are compared with their blanks.
    if (type == 'C') {
      while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
      if (charset != nullptr) v = CharsetToUtf8(charset, v);
    } else if (type == 'D') {
      // 19920315 becomes 92/03/15, without its century, and a blank date keeps its slashes.
      v = v == "        " ? "  /  /  "
                          : v.substr(2, 2) + "/" + v.substr(4, 2) + "/" + v.substr(6, 2);
    }
    own.first.push_back(v);
  }
  return own;
}

std::string Utf8(std::string_view johab) {
  return platform::johab::ToUtf8(johab);
}

struct Case {
  const char* file;
  DbaseLoadFailure expected;
  const char* box_title;  // UTF-8; empty when the file loads
  std::size_t fields;     // as the descriptors have them
  unsigned long count;    // as the header has it
};

// A table can break several limits, and its row names the one that is reported:
// infused__dbf__dbase_83.dbf has 15 fields, where 14 is the most a header may have, but is refused
// for its memo. The field and record counts are compared for refused tables too, through the
// test's own reading.
const Case kCases[] = {
    {"harbour__core__test.dbf", DbaseLoadFailure::kTooWide, "필드길이 초과", 11, 500},
    {"yortus__DBFFile__PYACFL.dbf", DbaseLoadFailure::kTooManyFields, "필드수 초과", 20, 45},
    {"DANS-KNAW__dans-dbf-lib__dbase3plus-cars_del-cars.dbf", DbaseLoadFailure::kMemo,
     "메모필드가 있음", 6, 4},
    {"DANS-KNAW__dans-dbf-lib__dbase3plus-rndtrip-TABLE1.dbf", DbaseLoadFailure::kNone, "", 5, 4},
    {"DANS-KNAW__dans-dbf-lib__dbase3plus-types-CHARACTE.dbf", DbaseLoadFailure::kTooWide,
     "필드길이 초과", 2, 3},
    {"DANS-KNAW__dans-dbf-lib__dbase3plus-types-NUMBER.dbf", DbaseLoadFailure::kNone, "", 5, 10},
    {"DANS-KNAW__dans-dbf-lib__clipper5-cars-cars.dbf", DbaseLoadFailure::kMemo, "메모필드가 있음",
     6, 4},
    {"DANS-KNAW__dans-dbf-lib__dbase4-cars-cars.dbf", DbaseLoadFailure::kMemo, "메모필드가 있음", 6,
     4},
    {"DANS-KNAW__dans-dbf-lib__dbase4-types-FLOAT.dbf", DbaseLoadFailure::kNone, "", 5, 4},
    {"DANS-KNAW__dans-dbf-lib__foxpro26-FPROALL.dbf", DbaseLoadFailure::kMemo, "메모필드가 있음", 7,
     4},
    {"DANS-KNAW__dans-dbf-lib__russian_foxpro-rus.dbf", DbaseLoadFailure::kMemo, "메모필드가 있음",
     6, 2},
    {"infused__dbf__dbase_03.dbf", DbaseLoadFailure::kTooManyFields, "필드수 초과", 31, 14},
    {"infused__dbf__dbase_83.dbf", DbaseLoadFailure::kMemo, "메모필드가 있음", 15, 67},
    {"infused__dbf__dbase_8b.dbf", DbaseLoadFailure::kMemo, "메모필드가 있음", 6, 10},
    {"infused__dbf__dbase_30.dbf", DbaseLoadFailure::kTooManyFields, "필드수 초과", 145, 34},
    {"infused__dbf__dbase_31.dbf", DbaseLoadFailure::kFieldType, "필드형 에러", 11, 77},
    {"yortus__DBFFile__vfp9_30.dbf", DbaseLoadFailure::kFieldType, "필드형 에러", 6, 3},
    {"SheetJS__test_files__vfp3.dbf", DbaseLoadFailure::kFieldType, "필드형 에러", 14, 3},
    {"southkorea__southkorea-maps__skorea-provinces-2011.dbf", DbaseLoadFailure::kTooWide,
     "필드길이 초과", 4, 16},
    {"yortus__DBFFile__dbase_not_latin1.dbf", DbaseLoadFailure::kText, "한글 코드 에러", 10, 2},
    {"albfernandez__javadbf__storm.dbf", DbaseLoadFailure::kNone, "", 6, 100},
    {"tmontaigu__dbase-rs__contain_none_float.dbf", DbaseLoadFailure::kNone, "", 5, 1},
    {"albfernandez__javadbf__continents_no_header_record_terminator.dbf",
     DbaseLoadFailure::kTooWide, "필드길이 초과", 1, 7},
};

class DbaseRealFiles : public ::testing::TestWithParam<Case> {
 protected:
  // The screen, the colours and the work file outlast a single test, so each case starts by
  // resetting them.
  void SetUp() override {
    harness::StartScreen();
    hangul::ResetBackgroundSlot();
    hangul::ResetScreenStack();
    dialogs::ResetColourScheme();
    ResetWorkFile();
  }
  // Runs before cwd_ is destroyed, so the work file is given up while its directory is still
  // there.
  void TearDown() override { ResetWorkFile(); }
  harness::TempCwd cwd_;
};

TEST_P(DbaseRealFiles, LoadsOrIsRefusedWithItsMessage) {
  const Case& c = GetParam();
  const std::string bytes = ReadAll(std::string(MODAON_FIXTURES_DIR) + "/dbf/" + c.file);
  ASSERT_FALSE(bytes.empty());
  cwd_.WriteFile("T.DBF", bytes);
  // The tables that load hold ASCII text alone.
  const OwnReading own = ReadOwn(bytes, c.expected == DbaseLoadFailure::kNone ? "ASCII" : nullptr);
  EXPECT_EQ(own.fields, c.fields);
  EXPECT_EQ(own.count, c.count);

  // Through the command: the chooser lists the one table; Enter takes it.
  harness::QueueKeys("<Enter>");
  const harness::RunResult run = harness::Run([] { return commands::LoadDbaseInteractive(); });
  bool drew_title = false;
  // The box is recognised by its title in the trace. Rows that load have an empty title, and the
  // check for it keeps find from matching any line at all.
  for (const auto& line : harness::TraceLines())
    if (*c.box_title != '\0' && line.find(c.box_title) != std::string::npos) drew_title = true;
  if (c.expected == DbaseLoadFailure::kNone) {
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.status, 1);
  } else {
    EXPECT_TRUE(run.stopped);  // the box waits for ESC
    EXPECT_TRUE(drew_title);
  }

  // The command's result does not tell the reason for a refusal, so the table is loaded again
  // directly to compare the failure code.
  const DbaseLoadResult result = LoadDbaseFile("T.DBF");
  EXPECT_EQ(result.failure, c.expected);
  EXPECT_EQ(WorkFileSet(), c.expected == DbaseLoadFailure::kNone);
  if (c.expected == DbaseLoadFailure::kNone) {
    const WorkFile& w = Work();
    EXPECT_TRUE(w.dbase);
    EXPECT_EQ(static_cast<std::size_t>(w.structure.count), own.fields);
    EXPECT_EQ(w.record_count, own.count);
    const RecordNode* first = WindowFirst();
    ASSERT_NE(first, nullptr);
    for (std::size_t i = 0; i < own.fields; ++i)
      EXPECT_EQ(Utf8(FieldText(first->buffer, static_cast<int>(i))), own.first[i]) << "field " << i;
    // Every record can be walked to, front to back.
    std::uint32_t seen = 0;
    // WindowNext has to move the window along as the walk leaves it:
    // albfernandez__javadbf__storm.dbf must give 100 steps.
    for (const RecordNode* n = first; n != nullptr; n = WindowNext(n)) ++seen;
    EXPECT_EQ(seen, own.count);
  }
  // The work file is given up before the comparison, so that anything written while letting go of
  // it would show too.
  ResetWorkFile();
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), bytes) << "loading changed the file";
}

INSTANTIATE_TEST_SUITE_P(All, DbaseRealFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // googletest takes letters, digits and underscores in these names, and
                           // the file names hold dots and hyphens, so the row's index is used.
                           return "File" + std::to_string(info.index);
                         });

// The two checks work together: a file without a row fails in the loop, and a row without a file
// makes the counts differ. This needs each file to have just one row.
TEST(DbaseRealFilesTable, CoversEveryTableOfTheTestData) {
  std::size_t tables = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MODAON_FIXTURES_DIR) + "/dbf")) {
    if (entry.path().extension() != ".dbf") continue;
    ++tables;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [&](const Case& c) {
      return name == c.file;
    })) << name;
  }
  EXPECT_EQ(tables, std::size(kCases));
}

}  // namespace
}  // namespace tables
