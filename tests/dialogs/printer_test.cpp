// The printer job: readiness, font loading, the bytes of a line for both
// printer families, the byte retry and the user stop.
#include "dialogs/printer.h"

#include "dialogs/printer_fixture.h"
#include "platform/johab.h"
#include "platform/memory.h"
#include "tables/printer_line.h"

namespace dialogs::test_support {
namespace {

using Bytes = std::string;

// The expected end of a dot-matrix line: ESC 3 with the feed as one raw byte, then CR LF. A feed
// of 40 gives 1B 33 28 0D 0A. The byte is appended as a char, so a feed of 0 stays in the string
// as a NUL instead of ending it.
Bytes LineFeed(int n) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x1b3" would be
  // read as one character, 0x1B3.
  return Bytes(
             "\x1b"
             "3") +
         static_cast<char>(n) + "\r\n";
}

// ESC * 39 with the dot count and the columns.
Bytes BitImageHeader(int dots) {
  // The dot count goes low byte first: 16 is sent as 10 00. Appending each half as a char keeps
  // the zero high byte.
  return Bytes("\x1b*\x27") + static_cast<char>(dots & 0xFF) + static_cast<char>(dots >> 8);
}

TEST_F(PrinterTest, AsciiLineAtMarginOneStartsAtDotTwelve) {
  WriteFonts(tables::PrinterFamily::kDotMatrix,
             {{'A', LeftColumnGlyph(tables::PrinterFamily::kDotMatrix)}});
  tables::Options().left_margin = 1;
  // The status is 1 only when both calls succeed, and PrintLine is not reached when preparing
  // fails. With no keys queued, a message box waiting for an answer would fail the test inside
  // RunWith.
  EXPECT_EQ(RunWith("", [] { return PreparePrinter() && PrintLine("A", 1); }), 1);
  // Dot 12 is in byte column 1: used width 2, 16 dot columns, only the
  // thirteenth (index 12) black in all 24 pins.
  Bytes columns(16 * 3, '\0');
  // Three bytes make one column of 24 pins, so column 12 takes bytes 36 to 38.
  columns.replace(12 * 3, 3, "\xFF\xFF\xFF");
  EXPECT_EQ(Printed(), "\x1b@" + BitImageHeader(16) + columns + LineFeed(40));
}

TEST_F(PrinterTest, DotCountIsEightTimesTheUsedWidthTimesTheMagnification) {
  WriteFonts(tables::PrinterFamily::kDotMatrix,
             {{'A', LeftColumnGlyph(tables::PrinterFamily::kDotMatrix)}});
  tables::Options().left_margin = 1;
  EXPECT_EQ(RunWith("", [] { return PreparePrinter() && PrintLine("A", 2); }), 1);
  Bytes columns;
  // Magnification repeats each dot column on the spot: column 12 of the image comes out as columns
  // 24 and 25 of 2 * 8 * 2 = 32. The line feed below stays at 40, so only the width grows.
  for (int c = 0; c < 16; ++c)
    for (int t = 0; t < 2; ++t) columns += c == 12 ? "\xFF\xFF\xFF" : Bytes(3, '\0');
  EXPECT_EQ(Printed(), "\x1b@" + BitImageHeader(32) + columns + LineFeed(40));
}

// Whether an image is sent depends on the dots and not on the text: "x" has a character but a
// blank glyph, and is treated like the empty line. Spacing 3 gives a feed of 30 for each of the
// three lines.
TEST_F(PrinterTest, BlankLinesSendOnlyTheLineFeed) {
  WriteFonts(tables::PrinterFamily::kDotMatrix, {});
  tables::Options().line_spacing = 3;
  EXPECT_EQ(RunWith("",
                    [] {
                      return PreparePrinter() && PrintLine("", 1) && PrintLine("   \t  \n", 1) &&
                             PrintLine("x", 1);  // a blank glyph: nothing in the image
                    }),
            1);
  EXPECT_EQ(Printed(), "\x1b@" + LineFeed(30) + LineFeed(30) + LineFeed(30));
}

TEST_F(PrinterTest, LaserLineIsPushedRasterPoppedAndEndsTheLine) {
  WriteFonts(tables::PrinterFamily::kLaser,
             {{'A', LeftColumnGlyph(tables::PrinterFamily::kLaser)}});
  tables::Options().printer_model = tables::kHpLaser;
  tables::Options().left_margin = 1;
  tables::Options().line_spacing = 9;
  EXPECT_EQ(RunWith("", [] { return PreparePrinter() && PrintLine("A", 1) && PrintLine("", 1); }),
            1);
  // Dot 20: byte column 2, bit 4 from the left.
  Bytes rows;
  // The length 3 is given because the bytes start with NUL, where a plain C string would end. Dot
  // 20 is 2 * 8 + 4, hence two empty bytes and then 0x08.
  for (int row = 0; row < 40; ++row) rows += Bytes("\x1b*b3W") + Bytes("\0\0\x08", 3);
  // The reset and the spacing come once for the job, then the raster block for "A". The last CR LF
  // is the whole output of the empty second line. "E" stands in its own literal since it is a hex
  // digit and would join the escape before it.
  EXPECT_EQ(Printed(),
            "\x1b"
            "E\x1b&l9C"
            "\x1b&f0S\x1b*t300R\x1b*r0F\x1b*r1A" +
                rows +
                "\x1b*rB\x1b&f1S\r\n"
                "\r\n");
}

TEST_F(PrinterTest, LaserLinesNeverPrintOverEachOther) {
  WriteFonts(tables::PrinterFamily::kLaser,
             {{'A', LeftColumnGlyph(tables::PrinterFamily::kLaser)}});
  tables::Options().printer_model = tables::kHpLaser;
  // The default spacing 4 (4/48 inch) is less than a 40-dot band at 300 dpi:
  // the spacing sent is at least 7. Each job starts with its reset.
  std::string expected;
  // A band of 40 dots at 300 dpi is 6.4/48 inch, rounded up to 7. So 4 is raised to 7, while 7 and
  // 12 pass unchanged.
  for (const auto& [spacing, sent] : {std::pair{4, "7"}, {7, "7"}, {12, "12"}}) {
    tables::Options().line_spacing = static_cast<std::int16_t>(spacing);
    EXPECT_EQ(RunWith("", [] { return PreparePrinter(); }), 1);
    // The expected text grows with each job, because Printed() closes the port but leaves the
    // earlier jobs' bytes in the file.
    expected += std::string("\x1b") + "E\x1b&l" + sent + "C";
    EXPECT_EQ(Printed(), expected) << spacing;
  }
}

TEST_F(PrinterTest, TimeOutAloneIsSentAgainWithoutAsking) {
  // Each queued status answers one attempt, so two attempts fail and the third sends the byte. It
  // must reach the printer once, not three times.
  platform::QueuePrinterStatuses(0, {platform::kPrinterTimeout, platform::kPrinterTimeout});
  EXPECT_EQ(RunWith("", [] { return PrintByte('x'); }), 1);
  EXPECT_TRUE(harness::Beeps().empty());
  EXPECT_FALSE(PrintAborted());
  EXPECT_EQ(Printed(), "x");
}

// Both refusing answers, the second and the third button, have the same effect: the byte is not
// sent and the abort flag is set.
TEST_F(PrinterTest, OtherErrorsAskAndGivingUpSetsTheAbortFlag) {
  struct Case {
    const char* keys;
    int sent;
    const char* printed;
  };
  const Case cases[] = {
      {"<Enter>", 1, "x"},                 // 예: sent again
      {"<Right> <Enter>", 0, ""},          // 아니오
      {"<Right> <Right> <Enter>", 0, ""},  // 중지
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each case runs the fixture's set-up and tear-down itself to start with an empty LPT1 file
    // and default options. Google Test calls both again around the whole test, so they have to
    // bear being repeated.
    SetUp();
    platform::QueuePrinterStatuses(0, {platform::kPrinterOutOfPaper});
    EXPECT_EQ(RunWith(c.keys, [] { return PrintByte('x'); }), c.sent);
    EXPECT_TRUE(TraceHas("그래도 계속 프린트를 할까요 ?"));
    EXPECT_EQ(PrintAborted(), c.sent == 0);
    EXPECT_EQ(Printed(), c.printed);
    TearDown();
  }
}

TEST_F(PrinterTest, CtrlCStopsWithAMessageAndAFormFeed) {
  WriteFonts(tables::PrinterFamily::kDotMatrix, {});
  EXPECT_EQ(RunWith("<Ctrl-C> <Esc>", [] { return PreparePrinter() && PrintLine("x", 1); }), 0);
  EXPECT_TRUE(TraceHas("사용자 중지 명령에 의해서 출력을 중지합니다."));
  // Only the reset from PreparePrinter comes before the form feed. Even a blank line would have
  // sent its line feed, so the stop is noticed before PrintLine sends anything.
  EXPECT_EQ(Printed(), "\x1b@\x0c");
}

TEST_F(PrinterTest, TheLineFeedFollowsTheSpacingAsFarAsOneByteStates) {
  // Written once before the loop: SetUp removes LPT1.PRN but not the font files.
  WriteFonts(tables::PrinterFamily::kDotMatrix, {});
  // 10 x spacing in 1/180 inch; 26 to 30 (the prompt's top) send 255 rather
  // than wrap round to a tighter feed. Spacing 0 still ends the line.
  for (const auto& [spacing, feed] : {std::pair{0, 0}, {25, 250}, {26, 255}, {30, 255}}) {
    SCOPED_TRACE(spacing);
    SetUp();
    tables::Options().line_spacing = static_cast<std::int16_t>(spacing);
    EXPECT_EQ(RunWith("", [] { return PreparePrinter() && PrintLine("", 1); }), 1);
    EXPECT_EQ(Printed(), "\x1b@" + LineFeed(feed));
    TearDown();
  }
}

TEST_F(PrinterTest, FormattedTextStopsAtItsBuffer) {
  const std::string long_text(400, 'y');
  EXPECT_EQ(RunWith("", [&] { return PrintFormatted("%s%d", long_text.c_str(), 12345); }), 1);
  // The text is cut after 299 characters, so the digits of 12345 never appear. The call still
  // reports success.
  EXPECT_EQ(Printed(), std::string(299, 'y'));
}

// The ASCII font is looked for first: where both files are absent, the message is about that one.
TEST_F(PrinterTest, MissingFontsAreNamedAndNothingStaysLoaded) {
  struct Case {
    std::int16_t model;
    bool ascii_there;
    const char* message;
  };
  const Case cases[] = {
      {tables::kEpson24Pin, false, "영문자형 화일 ASCII.PFT가 없습니다."},
      {tables::kEpson9Pin, true, "한글자형 화일 HANGUL.PFT가 없습니다."},
      {tables::kHpLaser, false, "프린트용 영문자형 화일이 없습니다."},
      {tables::kInkJet, true, "프린트용 한글자형이 없습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    tables::Options().printer_model = c.model;
    // An empty ASCII file is enough for loading to get as far as the missing Hangul font.
    if (c.ascii_there)
      cwd.WriteFile(tables::GeometryOf(tables::FamilyOfModel(c.model)).ascii_file, "");
    EXPECT_EQ(RunWith("<Esc>", PreparePrinter), 0);
    EXPECT_TRUE(TraceHas(c.message));
    EXPECT_TRUE(TraceHas("<ESC>키를 누르세요."));
    EXPECT_FALSE(PrinterFontsLoaded());
    EXPECT_EQ(Printed(), "") << "no reset without fonts";
    TearDown();
  }
}

TEST_F(PrinterTest, LackOfMemoryIsReported) {
  WriteFonts(tables::PrinterFamily::kDotMatrix, {});
  // Room for both fonts, not for the line image as well.
  platform::SetFreeMemoryBytes(12288 + 19800 + 100);
  EXPECT_EQ(RunWith("<Esc>", PreparePrinter), 0);
  EXPECT_TRUE(TraceHas("메모리가 부족해서 인쇄를 할 수 없습니다."));
  // The fonts fitted into the memory, but they must be given back when the line image does not.
  EXPECT_FALSE(PrinterFontsLoaded());
  // TearDown does not lift the memory limit, so it would carry over into later tests.
  platform::ResetFreeMemory();
}

TEST_F(PrinterTest, GeneratedFontsAreFoundInTheDataDirectory) {
  // This replaces the nonexistent directory set by SetUp. The current directory holds no fonts
  // here, so they can only come from the build's. The second model is prepared without the test
  // releasing the first one's fonts.
  UseDataDirectory(BuildFontDirectory());
  for (const std::int16_t model : {tables::kEpson24Pin, tables::kHpLaser}) {
    tables::Options().printer_model = model;
    EXPECT_EQ(RunWith("", PreparePrinter), 1) << model;
    EXPECT_TRUE(PrinterFontsLoaded());
  }
}

// The combined statuses fix the order of the messages: a time-out or an I/O error is reported
// ahead of the lack of paper.
TEST_F(PrinterTest, ReadinessCheckNamesTheProblem) {
  struct Case {
    std::uint8_t status;
    int ready;
    const char* line;
  };
  const Case cases[] = {
      {platform::kPrinterReady, 1, nullptr},
      {platform::kPrinterTimeout | platform::kPrinterOutOfPaper, 0,
       "프린터와 연결이 안되어있습니다."},
      {platform::kPrinterIoError | platform::kPrinterOutOfPaper, 0,
       "프린터에 에러가 검출되었습니다."},
      {platform::kPrinterOutOfPaper, 0, "프린터에 용지가 없습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    SetUp();
    platform::SetPrinterStatusOverride(0, c.status);
    EXPECT_EQ(RunWith(c.ready ? "" : "<Esc>", CheckPrinterReady), c.ready);
    // A null pointer must not reach TraceHas, whose string_view parameter cannot be made from one.
    if (c.line != nullptr) {
      EXPECT_TRUE(TraceHas(c.line));
    }
    EXPECT_EQ(harness::Beeps().empty(), c.ready == 1);
    TearDown();
  }
}

TEST_F(PrinterTest, ReadinessCheckFollowsThePortSetting) {
  tables::Options().port = 1;
  // Port 0 is given a failing status, so a check that ignored the setting would open a box and
  // wait for a key.
  platform::SetPrinterStatusOverride(0, platform::kPrinterTimeout);
  platform::SetPrinterStatusOverride(1, platform::kPrinterReady);
  EXPECT_EQ(RunWith("", CheckPrinterReady), 1);
  // TearDown clears the override of port 0 only.
  platform::SetPrinterStatusOverride(1, std::nullopt);
}

}  // namespace
}  // namespace dialogs::test_support
