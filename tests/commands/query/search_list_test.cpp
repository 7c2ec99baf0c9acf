// Search and list: the band and column layout, the screen listing with its
// pauses, the printed listing and the no-match box, the last ones driven by
// keys through the whole program.
#include "commands/query/search_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "commands/query/listing_fixture.h"
#include "commands/query/listing_table.h"
#include "commands/query/search_list_layout.h"
#include "dialogs/printer.h"
#include "hangul/widgets_fixture.h"
#include "harness/session.h"
#include "platform/printer.h"
#include "platform/status.h"
#include "shell/shell_fixture.h"
#include "tables/conditions.h"
#include "tables/mox_load.h"
#include "tables/print_options.h"

namespace commands {
namespace {

tables::Structure Fields(const std::vector<std::pair<const char*, int>>& fields) {
  tables::Structure s;
  for (const auto& [name, width] : fields) {
    auto& f = s.fields[static_cast<std::size_t>(s.count++)];
    f.type = tables::FieldType::kCharacter;
    f.width = static_cast<std::int16_t>(width);
    tables::SetFieldName(f, name);
  }
  tables::AssignOffsets(s);
  return s;
}

tables::IncludeFlagsTable AllIncluded() {
  tables::IncludeFlagsTable flags;
  flags.fill(1);
  return flags;
}

TEST(ListLayout, HeadingsAreCentredInTheFieldWidth) {
  EXPECT_EQ(ListHeadingText("AB", 7), "   AB  ");  // one more blank in front when odd
  EXPECT_EQ(ListHeadingText("AB", 6), "  AB  ");
  EXPECT_EQ(ListHeadingText("NAME", 3), "NAME");  // longer than the width: the name
  EXPECT_EQ(ListHeadingText("", 2), "  ");
}

TEST(ListLayout, FieldsThatDoNotFitBeginTheNextBand) {
  struct Case {
    std::vector<std::pair<const char*, int>> fields;
    int limit;
    std::vector<std::vector<int>> starts;  // column starts, band by band
  };
  const Case cases[] = {
      // Widths 20: columns of 22 characters; three fit in 70, the fourth not.
      {{{"A", 20}, {"B", 20}, {"C", 20}, {"D", 20}}, 70, {{0, 22, 44}, {0}}},
      // Three bands of one wide field each.
      {{{"A", 40}, {"B", 40}, {"C", 40}}, 70, {{0}, {0}, {0}}},
      // A name longer than its width makes the column as wide as the name.
      {{{"LONGNAME", 2}, {"B", 3}}, 70, {{0, 10}}},
      // A field wider than the line still gets a band of its own.
      {{{"A", 90}, {"B", 5}}, 70, {{0}, {0}}},
      // The printer's paper width: 100 characters.
      {{{"A", 40}, {"B", 40}, {"C", 40}}, 100, {{0, 42}, {0}}},
      // The screen: a column ending at 44 + 24 would pass the listing area.
      {{{"A", 20}, {"B", 20}, {"C", 24}}, kScreenListWidth, {{0, 22}, {0}}},
      {{{"A", 20}, {"B", 20}, {"C", 22}}, kScreenListWidth, {{0, 22, 44}}},
      // 132-column paper at margin 20 on the 24-pin image: 108 characters.
      {{{"A", 40}, {"B", 40}, {"C", 40}}, PrintedListLimit(132, 108), {{0, 42}, {0}}},
      {{{"A", 40}, {"B", 40}, {"C", 16}}, PrintedListLimit(132, 108), {{0, 42}, {0}}},
      {{{"A", 40}, {"B", 40}, {"C", 14}}, PrintedListLimit(132, 108), {{0, 42, 84}}},  // to 108
  };
  for (const Case& c : cases) {
    const auto bands = LayOutBands(Fields(c.fields), AllIncluded(), c.limit);
    std::vector<std::vector<int>> starts;
    for (const auto& band : bands) {
      starts.emplace_back();
      for (const auto& column : band.columns) starts.back().push_back(column.start);
    }
    EXPECT_EQ(starts, c.starts) << c.fields.size() << " fields, limit " << c.limit;
  }
}

TEST(ListLayout, HeadingLinesAndBandLinesShareTheirColumns) {
  const auto s = Fields({{"NAME", 6}, {"X", 3}, {"CITY", 4}});
  tables::IncludeFlagsTable flags = AllIncluded();
  flags[1] = 0;  // X left out
  const auto bands = LayOutBands(s, flags, 70);
  ASSERT_EQ(bands.size(), 1u);
  tables::ResetWorkFile();
  tables::Work().structure = s;  // the record's fields
  EXPECT_EQ(bands[0].heading_line, std::string("레코드#   "_jb) + " NAME    CITY   ");
  tables::RecordBuffer record(static_cast<std::size_t>(tables::RecordLengthOf(s)), '\0');
  tables::SetFieldText(record, 0, "Kim");
  tables::SetFieldText(record, 1, "xx");
  tables::SetFieldText(record, 2, "Seoul");
  EXPECT_EQ(BandLine(bands[0], record, RecordNumberPrefix(7)), "      7   Kim      Seou   ");

  flags.fill(0);
  const auto empty = LayOutBands(s, flags, 70);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].heading_line, "레코드#   "_jb);
  EXPECT_EQ(BandLine(empty[0], record, RecordNumberPrefix(12)), "     12   ");
}

TEST(ListLayout, PrintedLinesLongerThanThePaperGoOnBelowTheirColumn) {
  EXPECT_EQ(PrintedListLimit(100, 127), 100);
  EXPECT_EQ(PrintedListLimit(132, 108), 100);
  EXPECT_EQ(PrintedListLimit(80, 29), 21);  // margin 99
  struct Case {
    std::string line;
    std::size_t printable;
    std::vector<std::string> lines;
  };
  const std::string ten(10, ' ');
  const Case cases[] = {
      {"      1   abc", 29, {"      1   abc"}},
      {"      1   " + std::string(40, 'v'), 29,
       {"      1   " + std::string(19, 'v'), ten + std::string(19, 'v'), ten + "vv"}},
      {ten + std::string(19, 'v') + "한"_jb, 30, {ten + std::string(19, 'v'), ten + "한"_jb}},
      {"abcdef", 3, {"abc", "def"}},  // too narrow for the prefix's blanks
      {"abc   ", 3, {"abc"}},         // nothing left but blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WrapPrintedLine(c.line, c.printable), c.lines);
  }
}

TEST(ListLayout, ATabInAValueIsABlankAndKeepsTheColumns) {
  const auto s = Fields({{"A", 6}, {"B", 3}});
  const auto bands = LayOutBands(s, AllIncluded(), 70);
  tables::ResetWorkFile();
  tables::Work().structure = s;
  tables::RecordBuffer record(static_cast<std::size_t>(tables::RecordLengthOf(s)), '\0');
  tables::SetFieldText(record, 0, "a\tb");
  tables::SetFieldText(record, 1, "xyz");
  EXPECT_EQ(BandLine(bands[0], record, RecordNumberPrefix(1)), "      1   a b      xyz   ");
}

TEST(ListLayout, RecordNumbersOfSevenDigitsLengthenThePrefix) {
  EXPECT_EQ(RecordNumberPrefix(123456), " 123456   ");
  EXPECT_EQ(RecordNumberPrefix(1234567), " 1234567   ");
}

// The listing over a loaded table, from a condition set directly.
class Listing : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    tables::ResetWorkFile();
    tables::ResetIncludeFlags();
    tables::ResetPrintOptions();
  }
  void TearDown() override { tables::ResetWorkFile(); }

  // A table of `records` records of the fields (each value "x", or the
  // values given), all matched by the empty value.
  void Load(int records, const std::vector<std::pair<const char*, int>>& fields = {{"A", 5}},
            const std::vector<std::string>& values = {}) {
    std::vector<std::vector<std::string>> rows(
        static_cast<std::size_t>(records),
        values.empty() ? std::vector<std::string>(fields.size(), "x") : values);
    cwd_.WriteFile("T.MOX", tables::test_support::TableOf(Fields(fields), rows));
    ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
    tables::ConditionList()[0] = tables::Condition{};  // A = "": every record
    harness::ClearTrace();
  }
  static int Pauses() { return harness::TraceCount("아무키나 누르시면 계속됩니다."); }

  harness::TempCwd cwd_;
};

TEST_F(Listing, PausesAfterEachScreenPageAndAtTheEnd) {
  // One band: a page is 12 rows.
  struct Case {
    int records;
    int pauses;
  };
  for (const Case c : {Case{5, 1}, Case{12, 1}, Case{18, 2}, Case{24, 2}}) {
    SCOPED_TRACE(c.records);
    SetUp();
    Load(c.records);
    EXPECT_EQ(widgets_test::RunWithKeys("<Right> <Enter> a b c", ListMatchingRecords),
              status::kDone);
    EXPECT_EQ(Pauses(), c.pauses);
    EXPECT_EQ(tables::Work().current_record, static_cast<std::uint32_t>(c.records + 1));
  }
}

TEST_F(Listing, RecordsOfThreeBandsScrollInAPageOfTenRows) {
  // Three fields of width 40: a band each; the page is 13 - 3 = 10 rows, so
  // 12 records (36 band lines) pause after lines 10, 20 and 30 and at the end.
  Load(12, {{"A", 40}, {"B", 40}, {"C", 40}});
  EXPECT_EQ(widgets_test::RunWithKeys("<Right> <Enter> a b c d", ListMatchingRecords),
            status::kDone);
  EXPECT_EQ(Pauses(), 4);
  // Band k of a record on row 6 + s + k; the last record's bands end in the
  // page's last rows (6 + 9 = 15, y 330).
  int last_rows = 0;
  for (const auto& line : harness::TraceLines()) last_rows += line.rfind("100 330 ", 0) == 0;
  EXPECT_GT(last_rows, 0);
  EXPECT_EQ(hangul::ScreenStackCount(), 0);
}

TEST_F(Listing, EveryValueOnTheScreenIsWholeInsideTheListingArea) {
  // A third column of 22 starts at character 44 and ends on the area's
  // right edge (x 628), shown whole; one of 24 would end 16 dots past it
  // and goes on the next band, shown whole there.
  for (const int third : {22, 24}) {
    SCOPED_TRACE(third);
    SetUp();
    const std::vector<std::string> values = {
        std::string(20, 'a'), std::string(20, 'b'),
        std::string("123456789012345678901234").substr(0, static_cast<std::size_t>(third))};
    Load(2, {{"A", 20}, {"B", 20}, {"C", third}}, values);
    EXPECT_EQ(widgets_test::RunWithKeys("<Right> <Enter> a", ListMatchingRecords), status::kDone);
    std::vector<std::string> shown;
    for (const auto& line : harness::TraceLines()) {
      int x = 0, y = 0, fg = 0, bg = 0, used = 0;
      if (std::sscanf(line.c_str(), "%d %d %d %d %n", &x, &y, &fg, &bg, &used) < 4 || y < 88 ||
          y > 400 || fg != 1 || bg != 15)
        continue;
      const std::string text = line.substr(static_cast<std::size_t>(used));
      EXPECT_LE(x + 8 * static_cast<int>(text.size()), 629) << line;
      shown.push_back(text);
    }
    for (const std::string& value : values)
      EXPECT_EQ(std::count(shown.begin(), shown.end(), value), 2) << value;
  }
}

// The whole program, driven by keys.
class SearchList : public test_support::ListingTest {
 protected:
  static constexpr const char* kLoad = "<Esc> <Alt-O> <Enter> <Enter> ";
};

TEST_F(SearchList, ConditionListsExactlyItsRecordsOnTheScreenWithoutThePickedField) {
  RunProgramWith(kLoad + test_support::ListingKeys("duddjq", "<Right> <Enter>") + " <Space>");
  EXPECT_TRUE(harness::ScriptDone());
  // The texts drawn in the listing: headings on row 3 (y 66), from column
  // 0 at x 92; record rows from row 4 (y 88), numbers ending at x 77 and
  // values from x 100 in the field colours.
  std::vector<std::string> listed;
  bool listing = false;
  for (const auto& line : harness::TraceLines()) {
    if (line.rfind("20 66 ", 0) == 0) listing = true;  // "레코드#"
    if (listing && line.find("아무키나") == std::string::npos) listed.push_back(line);
  }
  const std::vector<std::string> expected = {
      "20 66 14 -1 레코드#", "92 66 14 -1    이름   ", "188 66 14 -1   부서  ",
      "70 88 1 15 4",        "100 88 1 15 홍길동4",    "196 88 1 15 영업",
      "62 110 1 15 11",      "100 110 1 15 홍길동11",  "196 110 1 15 영업",
      "62 132 1 15 17",      "100 132 1 15 홍길동17",  "196 132 1 15 영업",
  };
  ASSERT_GE(listed.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + expected.size()), expected);
  EXPECT_EQ(TraceCount("아무키나 누르시면 계속됩니다."), 1);
  EXPECT_EQ(TraceCount("Park"), 0);
  EXPECT_EQ(cwd.ReadFile("LPT1.PRN"), "") << "nothing printed";
}

TEST_F(SearchList, NoMatchShowsItsBoxAndPrintsNothing) {
  RunProgramWith(kLoad + test_support::ListingKeys("xyz", "") + "<Esc>");
  EXPECT_TRUE(TraceHas("조건에 해당되는 자료가 없습니다."));
  EXPECT_FALSE(TraceHas("프린터로 출력을 원하십니까 ?"));
  platform::ClosePrinters();
  EXPECT_EQ(cwd.ReadFile("LPT1.PRN"), "");
}

TEST_F(SearchList, PrintedListingHasAHeadingThreeLinesAndAFormFeed) {
  RunProgramWith(kLoad + test_support::ListingKeys("duddjq", "<Enter>"));
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("< 인쇄를 중지 하시려면 CTRL_C키를 누르세요. >"));
  EXPECT_FALSE(TraceHas("홍길동4")) << "values are not shown while printing";
  platform::ClosePrinters();
  const std::string printed = cwd.ReadFile("LPT1.PRN");
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.substr(0, 2), "\x1b@");
  EXPECT_EQ(printed.back(), '\x0c');
  std::size_t images = 0;
  for (std::size_t at = printed.find("\x1b*\x27"); at != std::string::npos;
       at = printed.find("\x1b*\x27", at + 1))
    ++images;
  EXPECT_EQ(images, 4u) << "the heading line and three records";
  EXPECT_FALSE(dialogs::PrinterFontsLoaded()) << "released at the end";
}

TEST_F(SearchList, CtrlCStopsThePrintedListingWithTwoFormFeeds) {
  RunProgramWith(kLoad + test_support::ListingKeys("duddjq", "<Enter>") + " <Ctrl-C> <Esc>");
  EXPECT_TRUE(TraceHas("사용자 중지 명령에 의해서 출력을 중지합니다."));
  platform::ClosePrinters();
  EXPECT_EQ(cwd.ReadFile("LPT1.PRN"), "\x1b@\x0c\x0c") << "stopped before the heading line";
  EXPECT_FALSE(dialogs::PrinterFontsLoaded());
}

TEST_F(SearchList, GivingUpAfterAPrinterErrorEndsTheListingWithAFormFeed) {
  // The reset goes out, then the first byte of the heading line meets an
  // I/O error; 아니오 gives up.
  std::vector<std::uint8_t> statuses(2, platform::kPrinterReady);
  statuses.push_back(platform::kPrinterIoError);
  platform::QueuePrinterStatuses(0, statuses);
  // The poll for Ctrl-C before the heading line takes the wait.
  RunProgramWith(kLoad + test_support::ListingKeys("duddjq", "<Enter>") +
                 " <Wait 1> <Right> <Enter>");
  EXPECT_TRUE(TraceHas("그래도 계속 프린트를 할까요 ?"));
  EXPECT_TRUE(dialogs::PrintAborted());
  platform::ClosePrinters();
  EXPECT_EQ(cwd.ReadFile("LPT1.PRN"), "\x1b@\x0c");
  EXPECT_FALSE(dialogs::PrinterFontsLoaded());
}

TEST_F(SearchList, PrinterNotReadyEndsTheCommandWithoutListing) {
  platform::SetPrinterStatusOverride(0, platform::kPrinterOutOfPaper);
  RunProgramWith(kLoad + test_support::ListingKeys("duddjq", "<Enter>") + " <Esc>");
  EXPECT_TRUE(TraceHas("프린터에 용지가 없습니다."));
  EXPECT_FALSE(TraceHas("< 인쇄를 중지 하시려면 CTRL_C키를 누르세요. >"));
  platform::SetPrinterStatusOverride(0, std::nullopt);
  platform::ClosePrinters();
  EXPECT_EQ(cwd.ReadFile("LPT1.PRN"), "");
}

TEST_F(SearchList, TheMenuBarAndTheMainScreenComeBackAfterAListing) {
  for (const char* answer : {"<Right> <Enter> <Space>", "<Enter>"}) {  // screen, printer
    SCOPED_TRACE(answer);
    SetUp();
    harness::QueueKeys(kLoad);
    ::testing::internal::CaptureStdout();
    std::vector<int> differing;
    {
      harness::Session session([] { return shell::RunProgram(); });
      const platform::VideoMemory before = platform::Vram();
      session.Keys(test_support::ListingKeys("duddjq", answer));
      differing = DifferingRows(before, platform::Vram());
      session.Finish();
    }
    ::testing::internal::GetCapturedStdout();
    platform::ClosePrinters();
    // The status line shows where the listing left the current record.
    differing.erase(
        std::remove_if(differing.begin(), differing.end(), [](int y) { return y >= 440; }),
        differing.end());
    EXPECT_EQ(differing, std::vector<int>());
  }
}

}  // namespace
}  // namespace commands
