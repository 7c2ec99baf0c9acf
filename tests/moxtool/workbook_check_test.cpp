// The written workbook read back a piece at a time: XML checked across any
// piece boundary, and the zip's damage and missing cells found.
#include "workbook_check.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "xml_scan.h"

namespace moxtool {
namespace {

// The text scanned in pieces of `piece` bytes → well formed, and the start
// tags' names in order.
std::pair<bool, std::vector<std::string>> ScanInPieces(std::string_view xml, std::size_t piece) {
  // The callback copies each name into a string of its own, so the list does not depend on how
  // long the scanner's view stays valid. piece must be above 0 or the loop would not advance.
  std::vector<std::string> names;
  XmlScan scan([&names](std::string_view name, std::string_view) { names.emplace_back(name); });
  for (std::size_t at = 0; at < xml.size(); at += piece) scan.Feed(xml.substr(at, piece));
  // Braces evaluate from left to right, so Finish has run before the names are copied.
  return {scan.Finish(), names};
}

TEST(XmlScan, TellsWellFormedTextsAtEveryPieceBoundary) {
  const struct {
    const char* what;
    std::string xml;
    bool sound;
  } cases[] = {
      {"a sheet",
       R"(<?xml version="1.0"?><!-- made --><sheetData><row r="1"><c r="A1" t="inlineStr">)"
       R"(<is><t xml:space="preserve"> 홍길동 </t></is></c><c r="B1" s="3"/></row></sheetData>)"
       "\n",
       true},
      {"a quoted > and CDATA", R"(<a b="x>y" c='<'><![CDATA[<not a tag>]]></a >)", true},
      {"cut short", R"(<sheetData><row r="1"><c r="A1"><v>1</v></c>)", false},
      {"cut inside a tag", R"(<sheetData><row r="1"><c r="A)", false},
      {"closed by another name", "<a><b></a></b>", false},
      {"text outside the root", "<a/>x", false},
      {"two roots", "<a/><b/>", false},
      {"a < inside a tag", "<a <b>", false},
      {"a comment never closed", "<a/><!-- made", false},
      {"CDATA outside the root", "<![CDATA[x]]><a/>", false},
      {"nothing", "", false},
  };
  for (const auto& c : cases) {
    // A piece longer than the text feeds it in one call, which gives the result the smaller pieces
    // are held against.
    const auto whole = ScanInPieces(c.xml, c.xml.size() + 1);
    EXPECT_EQ(whole.first, c.sound) << c.what;
    // The whole pair is compared, so for malformed texts too the tags reported must not depend on
    // where the pieces are cut.
    for (std::size_t piece : {1, 2, 3, 7, 10})
      EXPECT_EQ(ScanInPieces(c.xml, piece), whole) << c.what << " " << piece;
  }
  // The declaration, the comment and the end tags are not reported, while the self-closing second
  // c is.
  EXPECT_EQ(ScanInPieces(cases[0].xml, 4).second,
            (std::vector<std::string>{"sheetData", "row", "c", "is", "t", "c"}));
}

TEST(XmlScan, RefusesATagLongerThanItKeeps) {
  // Well formed apart from its length: the attribute value alone is twice what the scanner keeps,
  // so only the limit can make this fail.
  const std::string tag = "<a b=\"" + std::string(2 * XmlScan::kLongest, 'x') + "\"/>";
  EXPECT_FALSE(ScanInPieces(tag, 4096).first);
}

TEST(XmlScan, ReadsATagsNumber) {
  // "count" is also the tail of "uniqueCount" and comes first with another number, so the lookup
  // has to match the full name to give 5 and not 7.
  EXPECT_EQ(TagNumber(R"(<sst count="7" uniqueCount="5">)", "uniqueCount"), 5u);
  EXPECT_EQ(TagNumber(R"(<sst count="7">)", "uniqueCount"), std::nullopt);
}

// The returned function refers to zip without copying it, so the vector must outlive it.
tables::ReadAt Reader(const std::vector<std::uint8_t>& zip) {
  return [&zip](std::uint64_t at, std::span<std::uint8_t> out) {
    // Comparing with the bytes left avoids adding at and the length, which could wrap. With 100
    // bytes, a read at 90 may take 10 but not 11.
    if (at > zip.size() || out.size() > zip.size() - at) return false;
    std::copy_n(zip.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
    return true;
  };
}

std::string Fault(const std::vector<std::uint8_t>& zip, SheetWritten written) {
  return WorkbookFault(Reader(zip), zip.size(), written);
}

// A zip of stored entries, as a reader takes them.
std::vector<std::uint8_t> StoredZip(const std::vector<std::pair<std::string, std::string>>& parts) {
  // Each part is added to both buffers in one pass: header, name and text to zip, and its index
  // entry to directory, which is appended once all the parts are in place.
  std::vector<std::uint8_t> zip, directory;
  platform::ByteWriter z(zip), d(directory);
  for (const auto& [name, text] : parts) {
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    const auto size = static_cast<std::uint32_t>(text.size());
    d.U32(0x02014b50);
    d.Zeros(6);
    d.U16(0);  // stored
    d.Zeros(4);
    d.U32(crc);
    // Compressed and uncompressed size, equal because the text is stored as it is.
    d.U32(size);
    d.U32(size);
    d.U16(static_cast<std::uint16_t>(name.size()));
    d.Zeros(12);
    // Where this part's local header is about to start, so it must be taken before anything of the
    // part is written. The first is 0; after a 30-byte header, the 19-byte name
    // "[Content_Types].xml" and the 8 bytes of its text, the second is 57.
    d.U32(static_cast<std::uint32_t>(zip.size()));
    directory.insert(directory.end(), name.begin(), name.end());
    z.U32(0x04034b50);
    // These zeros cover the local header's checksum and sizes as well, so a reader has to take
    // them from the central directory.
    z.Zeros(22);
    z.U16(static_cast<std::uint16_t>(name.size()));
    z.U16(0);
    zip.insert(zip.end(), name.begin(), name.end());
    zip.insert(zip.end(), text.begin(), text.end());
  }
  // The directory starts where the last part ends, so the position is noted before the directory
  // is appended.
  const auto offset = static_cast<std::uint32_t>(zip.size());
  zip.insert(zip.end(), directory.begin(), directory.end());
  z.U32(0x06054b50);
  z.Zeros(4);
  z.U16(static_cast<std::uint16_t>(parts.size()));
  z.U16(static_cast<std::uint16_t>(parts.size()));
  z.U32(static_cast<std::uint32_t>(directory.size()));
  z.U32(offset);
  z.U16(0);
  return zip;
}

TEST(WorkbookFault, FindsWhatIsMissingFromTheParts) {
  const std::string types = "<Types/>", book = "<workbook/>";
  // Three cells, of which two are texts: A1 holds its text inline, B1 points to shared string 0,
  // and C1 is a number. Hence {3, 2} in the cases where the counts are right.
  const std::string sheet =
      R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>가</t></is></c>)"
      R"(<c r="B1" t="s"><v>0</v></c><c r="C1"><v>3</v></c></row></sheetData></worksheet>)";
  const std::string strings = R"(<sst count="1" uniqueCount="1"><si><t>나</t></si></sst>)";
  // Each faulty case is off in the one thing its message names: a count claimed one too high, a
  // part left out, or two shared strings declared with one present. Cutting 20 bytes from the
  // sheet ends it inside the closing sheetData tag.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> parts;
    SheetWritten written;
    std::string fault;
  } cases[] = {
      {"whole, texts in cells and shared",
       {{"[Content_Types].xml", types},
        {"xl/workbook.xml", book},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", strings}},
       {3, 2},
       ""},
      {"a cell fewer",
       {{"[Content_Types].xml", types},
        {"xl/workbook.xml", book},
        {"xl/worksheets/sheet1.xml", sheet}},
       {4, 2},
       "the worksheet does not hold every cell"},
      {"a text fewer",
       {{"[Content_Types].xml", types},
        {"xl/workbook.xml", book},
        {"xl/worksheets/sheet1.xml", sheet}},
       {3, 3},
       "the worksheet does not hold every text"},
      {"the sheet cut short",
       {{"[Content_Types].xml", types},
        {"xl/workbook.xml", book},
        {"xl/worksheets/sheet1.xml", sheet.substr(0, sheet.size() - 20)}},
       {3, 2},
       "xl/worksheets/sheet1.xml is cut short"},
      {"no workbook part",
       {{"[Content_Types].xml", types}, {"xl/worksheets/sheet1.xml", sheet}},
       {3, 2},
       "xl/workbook.xml is missing"},
      {"a shared string lost",
       {{"[Content_Types].xml", types},
        {"xl/workbook.xml", book},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", R"(<sst count="2" uniqueCount="2"><si><t>나</t></si></sst>)"}},
       {3, 2},
       "the shared strings are not all there"},
  };
  // An empty string means that no fault was found.
  for (const auto& c : cases) EXPECT_EQ(Fault(StoredZip(c.parts), c.written), c.fault) << c.what;
}

// A workbook as the export writes it (one text cell and one number a row,
// a row at a time), its texts random enough that the sheet's packed bytes
// span several of the check's pieces.
struct Written {
  std::vector<std::uint8_t> zip;
  SheetWritten cells;
};

Written LibraryWorkbook(int rows) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("modaon-workbook-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "t.xlsx").string();
  lxw_workbook_options options{};
  // In this mode the library puts each finished row in a temporary file and writes texts into the
  // cells, so rows must be written in ascending order. tmpdir points into dir, which therefore has
  // to live until the workbook is closed.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(dir.c_str());
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  std::mt19937 random(7);
  Written w;
  for (int row = 0; row < rows; ++row) {
    std::string text;
    // Characters from "!" to "z" (33 to 122), which include "<" and "&", so the library must
    // escape them and the scan must cope with the result.
    for (int i = 0; i < 100; ++i) text += static_cast<char>('!' + random() % 90);
    EXPECT_EQ(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, text.c_str(), nullptr),
              LXW_NO_ERROR);
    EXPECT_EQ(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 1, row, nullptr),
              LXW_NO_ERROR);
  }
  w.cells = {static_cast<std::uint64_t>(rows) * 2, static_cast<std::uint64_t>(rows)};
  // Closing is what writes the xlsx file and frees the book, so the file can only be read after
  // this.
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  std::ifstream in(path, std::ios::binary);
  w.zip.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove_all(dir);
  return w;
}

TEST(WorkbookFault, ReadsTheLibrarysWorkbookAndFindsItsDamage) {
  const Written w = LibraryWorkbook(30000);
  // Makes sure the file is big enough for the test to mean something: 30000 rows of 100 characters
  // are 3,000,000 bytes, and with 90 possible values each they shrink only to roughly 2.4 million,
  // above the 2,097,152 asked for here.
  ASSERT_GT(w.zip.size(), 2u << 20);
  EXPECT_EQ(Fault(w.zip, w.cells), "");
  // The file is the same; only the claim is one cell too high, so the count must be exact even at
  // 60000 cells.
  EXPECT_EQ(Fault(w.zip, {w.cells.cells + 1, w.cells.texts}),
            "the worksheet does not hold every cell");
  // The last byte belongs to the record that ends the archive, so losing it alone must be noticed.
  std::vector<std::uint8_t> cut(w.zip.begin(), w.zip.end() - 1);
  EXPECT_EQ(Fault(cut, w.cells), "the zip archive is not whole");
  std::vector<std::uint8_t> changed = w.zip;
  // Flips a single bit halfway through the file, with the length and the end record left as they
  // were.
  changed[changed.size() / 2] ^= 0x40;
  EXPECT_EQ(Fault(changed, w.cells), "the zip archive is not whole");
}

}  // namespace
}  // namespace moxtool
