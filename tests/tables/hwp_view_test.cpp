// The viewer's reader and page: documents the writer made read back as
// their text, other files refused with a reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "harness/harness.h"
#include "html_page.h"
#include "hwp_reader.h"
#include "platform/johab.h"
#include "tables/hwp_writer.h"

namespace hwpview {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One string for each paragraph, in document order, so that a whole document compares against a
// list of lines.
std::vector<std::string> Texts(const Document& d) {
  std::vector<std::string> texts;
  for (const Paragraph& p : d.paragraphs) texts.push_back(ParagraphText(p));
  return texts;
}

// Makes its documents with the real table writer, so a change in the writer's bytes that the
// reader does not follow fails here.
class HwpViewTest : public ::testing::Test {
 protected:
  void SetUp() override { harness::StartScreen(); }
  // A document of a ruled two-column table in style `base`.
  Bytes Written(std::uint8_t base) {
    tables::HwpWriter writer;
    EXPECT_EQ(tables::StartDocument(writer, "T.hwp"), tables::HwpStartFailure::kNone);
    writer.line_width = 8;
    // Columns counted from 1: a bar at 1, the four columns of the name and "<" in 2 to 6, a bar at
    // 7, "&" at 8 and a bar at 9.
    writer.separators = {1, 7, 9};
    // The bar comes from the first line style whatever `base` is, so the text line is the same in
    // each style and only the rules differ.
    const char v = static_cast<char>(tables::hwp::kLineStyles[0].vertical);
    tables::WriteRuleParagraph(writer, base);
    tables::WriteTextParagraph(writer, v + std::string("이름"_jb) + "<" + v + "&" + v);
    // Set after the text line and before the second rule: the same call that drew the top corners
    // must draw the bottom ones this time.
    writer.last_paragraph = writer.paragraph_number;
    tables::WriteRuleParagraph(writer, base);
    // The document has to be closed before its bytes are read back from disk.
    EXPECT_TRUE(tables::CloseDocument(writer));
    return FileBytes(cwd_.path() + "/T.hwp");
  }
  harness::TempCwd cwd_;
};

TEST_F(HwpViewTest, TheTemplateReadsAsOneEmptyParagraphOnA4) {
  const auto read = ReadDocument(FileBytes(MODAON_BUILD_DIR "/data/hwp.dat"));
  // A refused file yields the reason as a string in place of the document, and that string is
  // printed when the assertion fails.
  ASSERT_TRUE(std::holds_alternative<Document>(read)) << std::get<std::string>(read);
  const Document& d = std::get<Document>(read);
  // Tenths of a millimetre: A4 is 297 by 210 mm.
  EXPECT_EQ(d.paper_length, 2970);
  EXPECT_EQ(d.paper_width, 2100);
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_TRUE(d.paragraphs[0].codes.empty());
}

TEST_F(HwpViewTest, AWrittenTableReadsBackWithBoxDrawingCharacters) {
  struct Case {
    std::uint8_t base;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {188, {"┌─────┬─┐", "│이름<│&│", "└─────┴─┘"}},
      {199, {"┏━━━━━┳━┓", "│이름<│&│", "┗━━━━━┻━┛"}},
      {221, {"╔═════╦═╗", "│이름<│&│", "╚═════╩═╝"}},
      {243, {"╒═════╤═╕", "│이름<│&│", "╘═════╧═╛"}},
      {254, {"╓─────╥─╖", "│이름<│&│", "╙─────╨─╜"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    const auto read = ReadDocument(Written(c.base));
    ASSERT_TRUE(std::holds_alternative<Document>(read)) << std::get<std::string>(read);
    EXPECT_EQ(Texts(std::get<Document>(read)), c.lines);
  }
}

TEST_F(HwpViewTest, ThePageSetsTwoColumnCharactersInBoxesOfTwoColumnsAndEscapesText) {
  const auto read = ReadDocument(Written(188));
  const std::string page = HtmlPage(std::get<Document>(read), "a<b>.hwp");
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>a&lt;b&gt;.hwp</title>"), std::string::npos);
  // Each Hangul syllable gets a box of its own, while the bars and ASCII characters stay plain
  // text; "<" and "&" must come out escaped.
  EXPECT_NE(page.find("<p>│<b>이</b><b>름</b>&lt;│&amp;│</p>"), std::string::npos);
  EXPECT_NE(page.find("monospace"), std::string::npos);
}

TEST_F(HwpViewTest, ParagraphSettingsBecomeTheLinesStyle) {
  Bytes bytes = Written(188);
  // The first paragraph right-aligned, spaced and with a left margin of 3.
  bytes[158 + 2] = 2;
  // The first paragraph record starts at byte 158. Its bytes 2, 3 and 7 are set to 2, 10 and 3,
  // which must appear as the right alignment, the bottom margin and the 3ch left margin; 9ch is
  // the rule's nine columns.
  bytes[158 + 3] = 10;
  bytes[158 + 7] = 3;
  const auto read = ReadDocument(bytes);
  const std::string page = HtmlPage(std::get<Document>(read), "T.hwp");
  EXPECT_NE(
      page.find(
          "<p style=\"margin-left:3ch;margin-bottom:1.170000em;width:9ch;text-align:right;\">┌"),
      std::string::npos)
      << page;
}

TEST_F(HwpViewTest, OtherFilesAreRefusedWithTheirReason) {
  Bytes good = Written(188);
  Bytes bad_count = good;
  // Byte 1 of a paragraph record is its number of codes, so 99 no longer agrees with the codes
  // that follow.
  bad_count[158 + 1] = 99;
  struct Case {
    Bytes bytes;
    std::string reason;
  };
  // The cuts fall at different depths: byte 100 is before the first paragraph at 158, byte 170 is
  // 12 bytes into its header, and the last cut drops one byte from the end of the file.
  const Case cases[] = {
      {Bytes{'P', 'K', 3, 4}, "does not start with"},
      {Bytes(good.begin(), good.begin() + 100), "ends inside its document information"},
      {Bytes(good.begin(), good.begin() + 170), "ends inside a paragraph header"},
      {Bytes(good.begin(), good.end() - 1), "without its end code"},
      {bad_count, "does not count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto read = ReadDocument(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_NE(std::get<std::string>(read).find(c.reason), std::string::npos)
        << std::get<std::string>(read);
  }
}

// Runs the viewer with these arguments, its error output into `errors`
// → its exit status.
int RunViewer(std::vector<std::string> args, const std::string& errors) {
  // The program's path goes in front of the arguments, and the list is taken by value so the
  // caller's stays unchanged.
  args.insert(args.begin(), MODAON_BUILD_DIR "/tools/hwpview/modaon-hwp");
  return harness::RunProgramWritingTo(std::move(args), 2, errors);
}

TEST_F(HwpViewTest, TheViewerWritesThePageOrSaysWhyItCannot) {
  // Only the T.hwp this leaves in the directory is needed, so the returned bytes are dropped.
  Written(188);
  const std::string errors = cwd_.path() + "/errors";
  EXPECT_EQ(RunViewer({"--html", cwd_.path() + "/T.html", cwd_.path() + "/T.hwp"}, errors), 0);
  // Searching backwards from position 0 can match only at the start, so this tests the page's
  // first characters.
  EXPECT_EQ(cwd_.ReadFile("T.html").rfind("<!DOCTYPE html>", 0), 0u);
  cwd_.WriteFile("T.MOX", "MOA Data File V1.5");
  EXPECT_EQ(RunViewer({"--html", cwd_.path() + "/X.html", cwd_.path() + "/T.MOX"}, errors), 1);
  // A refused input must not leave an empty or partial page behind.
  EXPECT_FALSE(std::filesystem::exists(cwd_.path() + "/X.html"));
  EXPECT_NE(cwd_.ReadFile("errors").find("is not a document of the kind the table export writes"),
            std::string::npos);
  // Status 2 marks a call without arguments, apart from the 1 for a file that is refused.
  EXPECT_EQ(RunViewer({}, errors), 2);
}

}  // namespace
}  // namespace hwpview
