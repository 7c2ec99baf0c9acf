/*
 * Checks the conversion of a dBASE table into a .MOX file, both through ConvertToMox and through
 * the command that asks the user. A test writes a .DBF into the temporary directory, loads it as
 * the global work file and converts that; the load has to come first, since ConvertToMox takes its
 * source from the work file. Results are judged by the files on disk or by loading the copy again.
 * Disk failures are staged with FailNextReplacementAt just before the call they should hit.
 */
#include "tables/conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/files/conversion_command.h"
#include "dbase_builder.h"
#include "harness/harness.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"
#include "tables/dbase_load.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"
#include "workfile_test.h"

namespace tables {
namespace {

using test_support::Cp949;
using test_support::DbfBytes;
using test_support::DbfField;
using test_support::DbfRecord;

std::string Utf8(std::string_view johab) {
  return platform::johab::ToUtf8(johab);
}

const std::vector<DbfField> kFields = {
    {"NAME", 'C', 12}, {"AGE", 'N', 3}, {"OK", 'L', 1}, {"BORN", 'D', 8}, {"RATE", 'F', 6}};

// Handed to ConvertToMox as the callback that supplies the header texts; an answer of std::nullopt
// instead would cancel the conversion.
std::optional<HeaderTexts> Texts() {
  return HeaderTexts{"제목"_jb, ""};
}

using Conversion = test_support::WorkFileTest;

TEST_F(Conversion, TheMoxCopyHoldsExactlyTheRecordsAndTheirMarks) {
  const std::vector<DbfRecord> records = {
      {{Cp949("홍길동"), " 42", "T", "19920315", "  1.50"}, false},
      {{Cp949("김영희 외"), "  7", "F", "20241231", " 12.00"}, true},
      {{"Lee", "", "?", "        ", ""}, false},
      {{Cp949("박"), "100", "Y", "19000101", "-0.25"}, true},
  };
  const std::string dbf = DbfBytes(kFields, records);
  cwd_.WriteFile("ABC.DBF", dbf);
  ASSERT_EQ(LoadDbaseFile("ABC.DBF").failure, DbaseLoadFailure::kNone);
  ASSERT_EQ(ConvertToMox("ABC.MOX", &Texts), ConversionFailure::kNone);
  EXPECT_EQ(cwd_.ReadFile("ABC.DBF"), dbf);  // the dBASE file unchanged
  // Drops the dBASE table, so that everything checked below comes from the new file.
  ResetWorkFile();

  ASSERT_EQ(LoadMoxFile("ABC.MOX", true, nullptr), LoadFailure::kNone);
  const WorkFile& w = Work();
  EXPECT_EQ(w.record_count, 4u);
  EXPECT_EQ(w.structure.count, 5);
  // Each field takes its width plus four bytes: 12, 3, 1, 8 and 6 become 16, 7, 5, 12 and 10,
  // together 50.
  EXPECT_EQ(w.record_length, 16 + 7 + 5 + 12 + 10);
  EXPECT_EQ(w.file_length, MoxDataStart(5) + 4u * w.record_length);
  EXPECT_EQ(cwd_.ReadFile("ABC.MOX").size(), w.file_length);
  EXPECT_EQ(w.structure.fields[4].type, FieldType::kNumeric);
  // Names lose their trailing blanks, but numbers keep the full width and their alignment: "-0.25"
  // stays at the left of its six bytes, and an empty age is three blanks. Dates drop the century,
  // so 19000101 becomes 00/01/01; without a third argument ConvertToMox does this unasked.
  const std::vector<std::vector<std::string>> expected = {
      {"홍길동", " 42", "T", "92/03/15", "  1.50"},
      {"김영희 외", "  7", "F", "24/12/31", " 12.00"},
      {"Lee", "   ", "?", "  /  /  ", "      "},
      {"박", "100", "Y", "00/01/01", "-0.25 "},
  };
  std::uint32_t k = 0;
  for (const RecordNode* n = WindowFirst(); n != nullptr; n = WindowNext(n), ++k) {
    SCOPED_TRACE(k);
    ASSERT_LT(k, expected.size());
    for (int f = 0; f < 5; ++f) EXPECT_EQ(Utf8(FieldText(n->buffer, f)), expected[k][f]);
  }
  EXPECT_EQ(k, 4u);
  EXPECT_FALSE(IsMarkedDeleted(1));
  EXPECT_TRUE(IsMarkedDeleted(2));
  EXPECT_FALSE(IsMarkedDeleted(3));
  EXPECT_TRUE(IsMarkedDeleted(4));
}

TEST_F(Conversion, AnEmptyTableGivesAHeaderOnly) {
  cwd_.WriteFile("E.DBF", DbfBytes(kFields, {}));
  ASSERT_EQ(LoadDbaseFile("E.DBF").failure, DbaseLoadFailure::kNone);
  ASSERT_EQ(ConvertToMox("E.MOX", &Texts), ConversionFailure::kNone);
  EXPECT_EQ(cwd_.ReadFile("E.MOX").size(), MoxDataStart(5));
  // The file ends with the header's own zero byte; the 0x1A that closes the .DBF is not carried
  // over.
  EXPECT_EQ(cwd_.ReadFile("E.MOX").back(), '\0');
}

TEST_F(Conversion, NothingIsLeftWhenItDoesNotComplete) {
  cwd_.WriteFile("ABC.DBF", DbfBytes(kFields, {{{"A"}}, {{"B"}}}));
  cwd_.WriteFile("OLD.MOX", "old contents");
  ASSERT_EQ(LoadDbaseFile("ABC.DBF").failure, DbaseLoadFailure::kNone);
  // A failed create is reported as kOpen and a failure at any later step as kWrite. The cancelled
  // case stages no failure; there the callback returns std::nullopt.
  const struct {
    platform::ReplacementStep step;
    bool cancel;
    ConversionFailure failure;
  } cases[] = {
      {platform::ReplacementStep::kCreate, false, ConversionFailure::kOpen},
      {platform::ReplacementStep::kNone, true, ConversionFailure::kCancelled},
      {platform::ReplacementStep::kWrite, false, ConversionFailure::kWrite},
      {platform::ReplacementStep::kSync, false, ConversionFailure::kWrite},
      {platform::ReplacementStep::kRename, false, ConversionFailure::kWrite},
  };
  for (const auto& c : cases) {
    platform::FailNextReplacementAt(c.step);
    EXPECT_EQ(ConvertToMox("OLD.MOX",
                           [&]() -> std::optional<HeaderTexts> {
                             if (c.cancel) return std::nullopt;
                             return Texts();
                           }),
              c.failure);
    EXPECT_EQ(cwd_.ReadFile("OLD.MOX"), "old contents");
  }
  // Nothing but the two files.
  std::size_t files = 0;
  // Counting the directory also catches a temporary file left behind under another name, which the
  // check of OLD.MOX would miss.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cwd_.path())) ++files;
  EXPECT_EQ(files, 2u);
}

TEST_F(Conversion, ATableCutShortAfterItsLoadIsAFailedReadThatLeavesNothing) {
  const std::string dbf = DbfBytes(kFields, {{{"A"}}, {{"B"}}});
  cwd_.WriteFile("ABC.DBF", dbf);
  ASSERT_EQ(LoadDbaseFile("ABC.DBF").failure, DbaseLoadFailure::kNone);
  // Ten bytes are the closing 0x1A and the last nine of record 2, so record 1 can still be read
  // whole and the read fails only at the second.
  std::filesystem::resize_file(std::filesystem::path(cwd_.path()) / "ABC.DBF", dbf.size() - 10);
  // std::nullopt keeps a failed read apart from a count of zero, which would mean that no date
  // changes its century.
  EXPECT_EQ(CountCenturyLosses(), std::nullopt);
  EXPECT_EQ(ConvertToMox("NEW.MOX", &Texts), ConversionFailure::kWrite);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(cwd_.path()) / "NEW.MOX"));
}

TEST_F(Conversion, OnlyADbaseWorkFileIsConverted) {
  EXPECT_EQ(ConvertToMox("X.MOX", &Texts), ConversionFailure::kNotDbase);
  EXPECT_TRUE(cwd_.ReadFile("X.MOX").empty());
}

TEST_F(Conversion, TheCommandShowsWhyItStopped) {
  harness::StartScreen();
  cwd_.WriteFile("ABC.DBF", DbfBytes(kFields, {{{"A"}}}));
  ASSERT_EQ(LoadDbaseFile("ABC.DBF").failure, DbaseLoadFailure::kNone);
  // The failed create comes before any prompt, so one <Esc> closes its message. The failed rename
  // comes last, and two <Enter> must first pass the prompts before it.
  const struct {
    platform::ReplacementStep step;
    const char* keys;
    const char* line;  // UTF-8
  } cases[] = {
      {platform::ReplacementStep::kCreate, "<Esc>",
       "디스크에 이상이 있어서 화일을 열 수 없습니다."},
      {platform::ReplacementStep::kRename, "<Enter> <Enter> <Esc>",
       "디스크에 이상이 있어서 화일을 저장할 수 없습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    harness::ClearTrace();
    platform::FailNextReplacementAt(c.step);
    harness::QueueKeys(c.keys);
    const harness::RunResult run = harness::Run([] { return commands::ConvertCommand(); });
    EXPECT_FALSE(run.stopped);
    EXPECT_TRUE(harness::TraceHas(c.line));
    EXPECT_TRUE(cwd_.ReadFile("ABC.MOX").empty());
  }
}

// Dates a .MOX file's two-digit year would put in another century: the
// years outside 1950-2049, counted before anything is written.
TEST_F(Conversion, DatesOutsideTheTwoDigitWindowAreCountedAndAskedAbout) {
  // Both ends of the window count as inside: 19090318, 19491231 and 20500101 make the three
  // losses, while 19500101, 20491231 and the blank date add none.
  const std::vector<DbfField> fields = {{"BORN", 'D', 8}, {"DIED", 'D', 8}};
  cwd_.WriteFile("D.DBF", DbfBytes(fields, {{{"19090318", "19491231"}, false},
                                            {{"19500101", "20491231"}, true},
                                            {{"20500101", "        "}, false}}));
  ASSERT_EQ(LoadDbaseFile("D.DBF").failure, DbaseLoadFailure::kNone);
  EXPECT_EQ(CountCenturyLosses(), 3u);
  // The third argument receives the number of such dates and decides: false ends in kCancelled
  // with nothing written, true lets the conversion go on.
  std::uint32_t asked = 0;
  EXPECT_EQ(ConvertToMox("D.MOX", &Texts,
                         [&](std::uint32_t dates) {
                           asked = dates;
                           return false;
                         }),
            ConversionFailure::kCancelled);
  EXPECT_EQ(asked, 3u);
  EXPECT_TRUE(cwd_.ReadFile("D.MOX").empty());
  EXPECT_EQ(ConvertToMox("D.MOX", &Texts, [](std::uint32_t) { return true; }),
            ConversionFailure::kNone);
  EXPECT_FALSE(cwd_.ReadFile("D.MOX").empty());
  // A table whose dates all keep their year is not asked about.
  cwd_.WriteFile("K.DBF", DbfBytes(fields, {{{"19500101", "20491231"}, false}}));
  ASSERT_EQ(LoadDbaseFile("K.DBF").failure, DbaseLoadFailure::kNone);
  EXPECT_EQ(ConvertToMox("K.MOX", &Texts,
                         [](std::uint32_t) {
                           // ADD_FAILURE records the failure without returning, which a callback
                           // that must give back a bool needs; the fatal ASSERT macros return
                           // void.
                           ADD_FAILURE() << "asked";
                           return false;
                         }),
            ConversionFailure::kNone);
}

TEST_F(Conversion, TheCommandAsksBeforeDatesChangeTheirCentury) {
  harness::StartScreen();
  cwd_.WriteFile("D.DBF", DbfBytes({{"BORN", 'D', 8}}, {{{"19090318"}}, {{"20500101"}}}));
  ASSERT_EQ(LoadDbaseFile("D.DBF").failure, DbaseLoadFailure::kNone);
  // The refusal has to run first: both cases convert to the same D.MOX, and a file written by the
  // accepted case would still be there when the other expects none. After the accepting <Enter>,
  // two more pass the remaining prompts.
  const struct {
    const char* keys;
    bool written;
  } cases[] = {{"<Right> <Enter>", false}, {"<Enter> <Enter> <Enter>", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    harness::ClearTrace();
    harness::QueueKeys(c.keys);
    const harness::RunResult run = harness::Run([] { return commands::ConvertCommand(); });
    EXPECT_FALSE(run.stopped);
    EXPECT_TRUE(harness::TraceHas("2개의 날짜가 1950년부터 2049년 밖이라서"));
    EXPECT_TRUE(harness::TraceHas("그래도 변환하시겠습니까 ?"));
    EXPECT_EQ(cwd_.ReadFile("D.MOX").empty(), !c.written);
  }
}

}  // namespace
}  // namespace tables
