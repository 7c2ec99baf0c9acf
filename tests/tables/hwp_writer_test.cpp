// The document writer: the template, paragraph records byte by byte, the
// ruling lines of every line state, page counting, and its failures.
#include "tables/hwp_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/output/table_export.h"
#include "harness/harness.h"
#include "hwp_paragraphs.h"
#include "platform/file_replacement.h"
#include "platform/johab.h"

namespace tables {
namespace {

using test_support::Bytes;
using test_support::Paragraph;

// Copies by range, not through a C string, so the NUL bytes that fill much of a document survive
// the conversion.
Bytes ToBytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Gives each test its own current directory, where the document and a template of the test's own
// can lie. The expected documents are put together from the first 158 bytes of the template and
// the records that Paragraph() builds, so a record is compared with an encoding made apart from
// the writer.
class HwpWriterTest : public ::testing::Test {
 protected:
  // The template is 158 bytes of beginning plus one empty paragraph: 27 bytes of head and a
  // two-byte end code, 187 in all. The test body does not run when this size is wrong, since the
  // offsets used below would then mean nothing.
  void SetUp() override {
    harness::StartScreen();
    const Bytes model = test_support::GeneratedTemplate();
    model_.assign(model.begin(), model.end());
    ASSERT_EQ(model_.size(), 187u);
  }
  // A failure set for the next replacement outlives the test that set it, so it is taken back here
  // even when the test stopped early.
  void TearDown() override { platform::FailNextReplacementAt(platform::ReplacementStep::kNone); }

  // A writer on "T.hwp" for the heading "│가│A│" (separators at 1, 4, 6).
  void Start(HwpWriter& writer, int line_state = 0, int page_length = 53) {
    // A failed ASSERT leaves only this helper, not the calling test. The layout is set after the
    // document is started and before its first paragraph.
    ASSERT_EQ(StartDocument(writer, "T.hwp"), HwpStartFailure::kNone);
    writer.line_state = line_state;
    writer.page_length = page_length;
    writer.line_width = 5;
    writer.separators = {1, 4, 6};
  }
  Bytes Document() const { return ToBytes(cwd_.ReadFile("T.hwp")); }
  // What a document holds before its first record. The template's own empty paragraph behind it is
  // not copied.
  Bytes Beginning() const { return Bytes(model_.begin(), model_.begin() + 158); }

  harness::TempCwd cwd_;
  std::string model_;
};

TEST_F(HwpWriterTest, TheGeneratedTemplateIsAnEmptyDocumentOfOneParagraph) {
  EXPECT_EQ(model_.substr(0, 24), std::string("HWP Document File V1.20\x1A"));
  // A4: 2970 x 2100 tenths of a mm at offsets 17 and 19 of the information.
  EXPECT_EQ(static_cast<unsigned char>(model_[30 + 17]) |
                static_cast<unsigned char>(model_[30 + 18]) << 8,
            2970);
  // Words lie low byte first: 2100 is 0x0834, so byte 49 is 0x34 and byte 50 is 0x08. The casts
  // keep a byte above 0x7F from being widened as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(model_[30 + 19]) |
                static_cast<unsigned char>(model_[30 + 20]) << 8,
            2100);
  const Bytes empty = Paragraph({}, 0, 0);
  EXPECT_EQ(ToBytes(model_.substr(158)), empty);
}

TEST_F(HwpWriterTest, TextParagraphsCodeHangulLowByteFirstAndSeparatorsOnlyAtTheirPlaces) {
  HwpWriter writer;
  Start(writer);
  // "│가│A│", then a line whose syllable 0xBD 0x61 begins with the
  // separator byte at a place that is not a separator.
  const std::string heading = "\xBD" + std::string("가"_jb) +
                              "\xBD"
                              "A"
                              "\xBD";
  // The literals are split because an A right after \xBD would be taken as one more hex digit of
  // the escape.
  const std::string tricky =
      "\xBD"
      "\xBD\x61"
      "\xBD"
      "A"
      "\xBD";
  WriteTextParagraph(writer, heading);
  WriteTextParagraph(writer, tricky);
  // The document can be read under its name only after a successful close, which puts it in place.
  ASSERT_TRUE(CloseDocument(writer));
  Bytes expected = Beginning();
  // Places count bytes from 1. The syllable fills bytes 2 and 3, so six bytes give five codes. In
  // the second line the 0xBD at byte 2 is no separator place, so it joins 0x61 into the one code
  // 0xBD61.
  for (const Bytes& p : {Paragraph({189, 0x8861, 189, 'A', 189}, 5, 0),
                         Paragraph({189, 0xBD61, 189, 'A', 189}, 5, 1)})
    expected.insert(expected.end(), p.begin(), p.end());
  EXPECT_EQ(Document(), expected);
}

TEST_F(HwpWriterTest, RulingLinesOfEachLineState) {
  // A table of one text line: top rule, the line, bottom rule.
  struct Case {
    int state;
    std::vector<std::uint16_t> top, bottom;  // empty: no ruling lines
  };
  // A rule has one code for each of the six byte columns. With separators at 1, 4 and 6, state 0
  // puts corners or tees at indexes 0, 3 and 5 and the line code between them; state 2 has only
  // the vertical code 189 there and blanks (20) elsewhere.
  const Case cases[] = {
      {0, {179, 188, 188, 180, 188, 181}, {185, 188, 188, 186, 188, 187}},
      {1, {188, 188, 188, 188, 188, 188}, {188, 188, 188, 188, 188, 188}},
      {2, {189, 20, 20, 189, 20, 189}, {189, 20, 20, 189, 20, 189}},
      {3, {20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20}},
      {4, {}, {}},
      {5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    HwpWriter writer;
    Start(writer, c.state);
    // The result is 1 in states 4 and 5 as well, although no paragraph is written there.
    EXPECT_EQ(WriteRuleParagraph(writer, 188), 1);
    WriteTextParagraph(writer, "12345A");
    // Names the next paragraph as the table's last, which makes the coming rule a bottom rule. In
    // state 0 the top rule and the text took numbers 0 and 1, so this is 2.
    writer.last_paragraph = writer.paragraph_number;
    EXPECT_EQ(WriteRuleParagraph(writer, 188), 1);
    ASSERT_TRUE(CloseDocument(writer));
    Bytes expected = Beginning();
    int number = 0;
    // The number advances only for records that are expected, so the text line is paragraph 0 in
    // states 4 and 5 and paragraph 1 in the others. A rule left out must not use up a number.
    auto add = [&](const std::vector<std::uint16_t>& codes) {
      const Bytes p = Paragraph(codes, 5, number++);
      expected.insert(expected.end(), p.begin(), p.end());
    };
    if (!c.top.empty()) add(c.top);
    add({'1', '2', '3', '4', '5', 'A'});
    if (!c.bottom.empty()) add(c.bottom);
    EXPECT_EQ(Document(), expected);
  }
}

TEST_F(HwpWriterTest, ARuleFirstOnItsPageAndLastOfTheTableHasTopCornersAndBottomTees) {
  HwpWriter writer;
  Start(writer);
  // Paragraph 0 is both the first of its page and the last of the table. The ends take the top
  // form (212, 214), the inner separator the bottom form (219); these double codes lie 33 above
  // the single ones, as 219 is 186 + 33.
  writer.last_paragraph = 0;
  WriteRuleParagraph(writer, 221);  // double lines
  ASSERT_TRUE(CloseDocument(writer));
  const Bytes rule = Paragraph({212, 221, 221, 219, 221, 214}, 5, 0);
  const Bytes doc = Document();
  EXPECT_EQ(Bytes(doc.begin() + 158, doc.end()), rule);
}

TEST_F(HwpWriterTest, PagesEndAtTheRuleThatReachesThePageLength) {
  HwpWriter writer;
  Start(writer, 0, 3);
  // Rule (top), text, rule: the third paragraph reaches L = 3 and is a
  // bottom rule; the page is complete and the next rule is a top again.
  WriteRuleParagraph(writer, 188);
  WriteTextParagraph(writer, "ABCDEF");
  EXPECT_EQ(writer.line_in_page, 3);
  WriteRuleParagraph(writer, 188);
  EXPECT_EQ(writer.page_number, 1);
  EXPECT_EQ(writer.line_in_page, 1);
  WriteRuleParagraph(writer, 188);
  ASSERT_TRUE(CloseDocument(writer));
  const Bytes doc = Document();
  // Six codes and the end code take 14 bytes behind the 27 of the head, so a record is 41 bytes.
  // The third paragraph starts at 158 + 82 = 240 and the fourth at 281; offset 27 in each is the
  // low byte of its first code.
  const std::size_t rule = 27 + 2 * 7, text = rule;
  const std::size_t second = 158 + rule + text, third = second + rule;
  EXPECT_EQ(doc[second + 27], 185) << "bottom-left corner";
  EXPECT_EQ(doc[third + 27], 179) << "top-left corner";
}

TEST_F(HwpWriterTest, ParagraphNumbersAboveTwoHundredFiftyFiveAreWrittenAsTheirLowByte) {
  HwpWriter writer;
  Start(writer);
  // Numbers run from 0, so the last of the 300 is 299. Its byte, at offset 11 of the record, holds
  // 299 - 256 = 43.
  for (int i = 0; i < 300; ++i) WriteTextParagraph(writer, "ABCDEF");
  ASSERT_TRUE(CloseDocument(writer));
  const Bytes doc = Document();
  const std::size_t size = 27 + 2 * 7;
  EXPECT_EQ(doc.size(), 158 + 300 * size);
  EXPECT_EQ(doc[158 + 299 * size + 11], 299 % 256);
}

TEST_F(HwpWriterTest, OnlyTheTemplatesParagraphBytesReachTheRecords) {
  // A template of exactly 185 bytes in the current directory, marking the
  // bytes that are skipped (158, 159, 167 to 169 and Q8 = 178) with 0xEE.
  std::string bytes(185, '\0');
  // Each byte of the beginning holds its own index, so a shifted or missing byte shows up in the
  // comparison.
  for (int i = 0; i < 158; ++i) bytes[i] = static_cast<char>(i);
  for (int i : {158, 159, 167, 168, 169, 178}) bytes[i] = '\xEE';
  for (int i = 0; i < 7; ++i) bytes[160 + i] = static_cast<char>(0x11 + i);
  for (int i = 0; i < 15; ++i)
    if (170 + i != 178) bytes[170 + i] = static_cast<char>(0x21 + i);
  cwd_.WriteFile("hwp.dat", bytes);
  HwpWriter writer;
  Start(writer);
  WriteTextParagraph(writer, "A");
  ASSERT_TRUE(CloseDocument(writer));
  Bytes expected = ToBytes(bytes.substr(0, 158));
  // The head takes template bytes 160 to 166 at offset 2, the line width 5 as a word at 9, the
  // paragraph number at 11, template bytes 170 to 177 at 12, a 1 in place of Q8 at 20 and bytes
  // 179 to 184 at 21. The text code and the end code 13 follow from offset 27.
  const Bytes record = {0,    2,    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 5, 0,
                        0,    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 1, 0x2A,
                        0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 'A',  0,    13,   0};
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(Document(), expected);
}

TEST_F(HwpWriterTest, FailuresAreToldAndLeaveNoDocument) {
  const std::string empty_data = cwd_.path() + "/nodata";
  std::filesystem::create_directory(empty_data);
  std::filesystem::create_directory(cwd_.path() + "/held.hwp");
  struct Case {
    std::string name;
    std::string template_bytes;  // in the current directory; "" none
    bool hide_data = false;      // the data directory holds no template
    platform::ReplacementStep fail = platform::ReplacementStep::kNone;
    HwpStartFailure failure;
    std::string title;  // UTF-8: the export's box
  };
  // 184 bytes are one short of the 185 a template needs. An empty template with the data directory
  // not hidden lets the start get past the template, so the later steps can fail.
  const Case cases[] = {
      {"T.hwp", "", true, platform::ReplacementStep::kNone, HwpStartFailure::kNoTemplate,
       "화일 HWP.DAT가 없음"},
      {"T.hwp", std::string(184, 'x'), false, platform::ReplacementStep::kNone,
       HwpStartFailure::kRead, "화일읽기 에러"},
      {"NODIR\\T.hwp", "", false, platform::ReplacementStep::kNone, HwpStartFailure::kOpen,
       "와일열기 에러"},
      // A directory has the document's name: it cannot be opened, and no
      // full disk is told after the records are written.
      {"HELD.HWP", "", false, platform::ReplacementStep::kNone, HwpStartFailure::kOpen,
       "와일열기 에러"},
      {"T.hwp", "", false, platform::ReplacementStep::kWrite, HwpStartFailure::kWrite,
       "화일쓰기 에러"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    harness::StartScreen();
    // A short template left by an earlier case would otherwise be found first and hide this case's
    // own failure.
    std::filesystem::remove(cwd_.path() + "/hwp.dat");
    if (!c.template_bytes.empty()) cwd_.WriteFile("hwp.dat", c.template_bytes);
    if (c.hide_data)
      ::setenv("MODAON_DATA_DIR", empty_data.c_str(), 1);
    else
      ::unsetenv("MODAON_DATA_DIR");
    platform::FailNextReplacementAt(c.fail);
    HwpWriter writer;
    EXPECT_EQ(StartDocument(writer, c.name), c.failure);
    EXPECT_FALSE(std::filesystem::exists(cwd_.path() + "/T.hwp"));
    // The failure hits only the next replacement, and the direct call above may have used it up,
    // so it is set again for the export's call.
    platform::FailNextReplacementAt(c.fail);
    // Esc closes the message box that the export shows.
    harness::QueueKeys("<Esc>");
    const harness::RunResult run =
        harness::Run([&] { return commands::StartTableDocument(writer, c.name); });
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(harness::TraceHas(c.title));
    EXPECT_FALSE(std::filesystem::exists(cwd_.path() + "/T.hwp"));
  }
  ::unsetenv("MODAON_DATA_DIR");
}

TEST_F(HwpWriterTest, ADocumentThatCannotBePutInPlaceLeavesTheOldOne) {
  cwd_.WriteFile("T.hwp", "old");
  HwpWriter writer;
  Start(writer);
  WriteTextParagraph(writer, "ABCDEF");
  // Set only after the start and the text have gone through, so it is the close that meets the
  // failure.
  platform::FailNextReplacementAt(platform::ReplacementStep::kRename);
  EXPECT_FALSE(CloseDocument(writer));
  EXPECT_EQ(cwd_.ReadFile("T.hwp"), "old");
}

}  // namespace
}  // namespace tables
