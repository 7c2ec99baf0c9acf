// A dBASE table as the work file: loading, the window with its deletion
// flags, rewriting and appending in the file's own layout and encoding.
#include "tables/dbase_records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dbase_builder.h"
#include "file_size_limit.h"
#include "harness/harness.h"
#include "harness/write_error.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "tables/dbase_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"
#include "workfile_test.h"

namespace tables {
namespace {

using test_support::DbfBytes;
using test_support::DbfField;
using test_support::DbfOptions;
using test_support::DbfRecord;
using test_support::In;

// value() throws for text that Johab cannot hold, so a bad literal ends the test instead of
// comparing wrong text.
std::string Johab(const std::string& utf8) {
  return platform::johab::FromUtf8(utf8).value();
}

std::string Utf8(std::string_view johab) {
  return platform::johab::ToUtf8(johab);
}

const std::vector<DbfField> kFields = {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"BORN", 'D', 8}};
constexpr std::size_t kHeader = 32 + 96 + 1;  // record 1's flag
// 1 flag byte + 10 + 3 + 8. The values of record r start at kHeader + (r - 1) * kStride + 1.
constexpr std::size_t kStride = 22;

class DbaseRecords : public test_support::WorkFileTest {
 protected:
  // A table of `n` records in CP949: record r named "김" r, aged r, born
  // 2024-12-r; every third record deleted.
  std::string Table(int n, const DbfOptions& options = {}) {
    std::vector<DbfRecord> records;
    for (int r = 1; r <= n; ++r) {
      const std::string age = std::to_string(r % 1000);
      // The day is r % 28 + 1, which stays within 1 to 28: record 11 gets 20241212. The age is
      // padded on the left to its width of 3.
      records.push_back(
          {{In("CP949", "김" + std::to_string(r)), std::string(3 - age.size(), ' ') + age,
            "202412" + std::string(r % 28 + 1 < 10 ? "0" : "") + std::to_string(r % 28 + 1)},
           r % 3 == 0});
    }
    return DbfBytes(kFields, records, options);
  }
};

TEST_F(DbaseRecords, WindowShowsRecordsAndTheirDeletionFlags) {
  cwd_.WriteFile("T.DBF", Table(25));
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  const WorkFile& w = Work();
  EXPECT_EQ(w.record_count, 25u);
  EXPECT_EQ(w.stride, kStride);
  // Each field takes 4 bytes more in the buffer than in the file. data_start, checked next, is one
  // past record 1's flag, so 130.
  EXPECT_EQ(w.record_length, 14 + 7 + 12);
  EXPECT_EQ(w.data_start, kHeader + 1);
  EXPECT_EQ(w.count_offset, 4u);
  EXPECT_EQ(TheDbaseTable().encoding, TextEncoding::kCp949);
  EXPECT_EQ(Utf8(FieldName(w.structure.fields[0])), "NAME");
  EXPECT_EQ(w.structure.fields[2].type, FieldType::kDate);

  // The window that holds record 11 runs from 11 to 20, and a flagged record's number stands in
  // slot record - 11, so 15 is in slot 4. A 0 in a slot means that its record is not flagged.
  RecordNode* node = WindowAtRecord(11);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(Utf8(FieldText(node->buffer, 0)), "김11");
  EXPECT_EQ(FieldText(node->buffer, 1), " 11");
  EXPECT_EQ(FieldText(node->buffer, 2), "24/12/12");
  // Records 12, 15, 18 of the window 11-20 are flagged '*'.
  EXPECT_EQ(w.deleted[1], 12u);
  EXPECT_EQ(w.deleted[4], 15u);
  EXPECT_EQ(w.deleted[7], 18u);
  EXPECT_EQ(w.deleted[0], 0u);
  EXPECT_TRUE(IsMarkedDeleted(15));
  std::uint32_t last = 0;
  for (RecordNode* n = WindowFirst(); n != nullptr; n = WindowNext(n)) last = n->record;
  EXPECT_EQ(last, 25u);
}

TEST_F(DbaseRecords, RewriteChangesOnlyTheChangedFieldInTheFilesEncoding) {
  const std::string before = Table(5);
  cwd_.WriteFile("T.DBF", before);
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  RecordNode* node = WindowAtRecord(2);
  ASSERT_NE(node, nullptr);
  // RewriteCurrentRecord is given the buffer alone and takes the record's number from here, so it
  // has to match the node the buffer came from.
  Work().current_record = 2;
  RecordBuffer buffer = node->buffer;
  SetFieldText(buffer, 0, Johab("박서준"));
  ASSERT_EQ(RewriteCurrentRecord(buffer), 1);
  std::string expected = before;
  // Record 2's NAME starts at 129 + 22 + 1 = 152. Three syllables take 6 bytes in CP949, so 4
  // blanks fill the width of 10; the rest of the file must stay the same byte for byte.
  expected.replace(kHeader + kStride + 1, 10, In("CP949", "박서준") + "    ");
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), expected);
  // Read back as it was written.
  EXPECT_EQ(Utf8(FieldText(WindowAtRecord(2)->buffer, 0)), "박서준");
}

TEST_F(DbaseRecords, RewriteThatTheFileCannotHoldWritesNothing) {
  // A UTF-8 table: four syllables take 12 bytes, more than the width 10.
  const std::string before = DbfBytes(kFields, {{{"abc"}}}, {.language_driver = 0});
  cwd_.WriteFile("T.DBF", before);
  // The .cpg file has to be there before the table is loaded, since loading settles the encoding.
  cwd_.WriteFile("T.CPG", "UTF-8\n");
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  ASSERT_EQ(TheDbaseTable().encoding, TextEncoding::kUtf8);
  EXPECT_EQ(CanStoreFieldText(0, Johab("가나다")), FieldStore::kFits);
  EXPECT_EQ(CanStoreFieldText(0, Johab("가나다라")), FieldStore::kTooLong);
  Work().current_record = 1;
  RecordBuffer buffer = WindowFirst()->buffer;
  SetFieldText(buffer, 0, Johab("가나다라"));
  // 0 reports the refusal, and the file stays as it was; the same buffer is accepted once its text
  // is short enough.
  EXPECT_EQ(RewriteCurrentRecord(buffer), 0);
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), before);
  SetFieldText(buffer, 0, Johab("가나다"));
  ASSERT_EQ(RewriteCurrentRecord(buffer), 1);
  EXPECT_EQ(cwd_.ReadFile("T.DBF").substr(kHeader + 1, 10), "가나다 ");
}

TEST_F(DbaseRecords, AppendWritesOverTheEndByteAndCountsIn32Bits) {
  // 70000 records: more than a 16-bit count holds.
  const std::vector<DbfField> one = {{"C", 'C', 1}};
  std::vector<DbfRecord> records(70000, DbfRecord{{"x"}});
  const std::string before = DbfBytes(one, records);
  cwd_.WriteFile("T.DBF", before);
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  ASSERT_EQ(Work().record_count, 70000u);
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "y");
  // The caller raises the count first, and AppendRecord stores the buffer as the record with that
  // number. When it fails it takes the count back, as the tests below show.
  Work().record_count += 1;
  ASSERT_GT(AppendRecord(buffer), 0);
  std::string expected = before;
  expected.pop_back();  // the old end byte
  expected += " y\x1A";
  // The count takes 4 bytes, low byte first: 70001 is 0x11171, stored as 71 11 01 00.
  test_support::PutLe(expected, 4, 70001, 4);
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), expected);
  EXPECT_EQ(FieldText(WindowLast()->buffer, 0), "y");
  EXPECT_EQ(WindowLast()->record, 70001u);
}

TEST_F(DbaseRecords, AppendThatFailsPartWayLeavesTheTableAndItsEndByteAsTheyWere) {
  const std::string before = Table(2);
  cwd_.WriteFile("T.DBF", before);
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "x");
  Work().record_count += 1;
  {
    // A full disk: the flag and a few values over the end byte, no more.
    const test_support::FileSizeLimit full(before.size() + 5);
    // Writing starts at the old end byte, the last of before.size() bytes, so 6 of the 23 bytes
    // for the record and its end byte get through. The limit is lifted at the end of this block.
    EXPECT_EQ(AppendRecord(buffer), -1);
  }
  // AppendRecord has undone the increment made above, and the end byte it wrote over has to be
  // back as well.
  EXPECT_EQ(Work().record_count, 2u);
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), before);
}

TEST_F(DbaseRecords, AppendWhoseCountCannotBeWrittenLeavesTheTableAsItWas) {
  const std::string before = Table(2);
  cwd_.WriteFile("T.DBF", before);
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "x");
  Work().record_count += 1;
  {
    // The record and the new end byte are written; the count at 4 is not.
    const harness::WriteErrorAt bad_count(4);
    EXPECT_EQ(AppendRecord(buffer), -1);
    // A -1 could come from another failure; a refused write at offset 4 shows that the intended
    // one took place.
    EXPECT_GT(bad_count.refused(), 0);
  }
  EXPECT_EQ(Work().record_count, 2u);
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), before);
}

TEST_F(DbaseRecords, AppendToATableWithoutEndByteOrWithJunkAfterIt) {
  // With either tail the new record belongs right after record 2, at the place the count gives and
  // not at the end of the file.
  for (const std::string& tail : {std::string(), std::string("\x1A") + std::string(30, 'j')}) {
    std::string bytes = Table(2, {.end_byte = false}) + tail;
    cwd_.WriteFile("T.DBF", bytes);
    ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
    RecordBuffer buffer = NewRecordBuffer();
    SetFieldText(buffer, 0, "NEW");
    SetFieldText(buffer, 2, "30/01/02");
    Work().record_count += 1;
    ASSERT_GT(AppendRecord(buffer), 0);
    const std::string after = cwd_.ReadFile("T.DBF");
    // 23 bytes from offset 173: the blank flag, NEW padded to 10, an empty AGE as 3 blanks, the
    // date with 20 put before it because 30 is below 50, and the new end byte.
    EXPECT_EQ(after.substr(kHeader + 2 * kStride, kStride + 1),
              std::string(" NEW          20300102\x1A"));
    EXPECT_EQ(static_cast<unsigned char>(after[4]), 3);
    ResetWorkFile();
  }
}

// A .cpg file outranks the language driver, and with neither the text decides, where plain ASCII
// counts as CP949. Text that does not fit the encoding settled on makes the load fail.
TEST_F(DbaseRecords, EncodingFollowsTheCodePageOrTheText) {
  const std::string korean = "한글";
  const struct {
    const char* what;
    std::string name_bytes;
    std::uint8_t driver;
    const char* cpg;  // nullptr: none
    DbaseLoadFailure failure;
    TextEncoding encoding;
  } cases[] = {
      {"CP949 text", In("CP949", korean), 0, nullptr, DbaseLoadFailure::kNone,
       TextEncoding::kCp949},
      {"UTF-8 text", korean, 0, nullptr, DbaseLoadFailure::kNone, TextEncoding::kUtf8},
      {"ASCII text", "abc", 0, nullptr, DbaseLoadFailure::kNone, TextEncoding::kCp949},
      {"Korean driver", In("CP949", korean), 0x79, nullptr, DbaseLoadFailure::kNone,
       TextEncoding::kCp949},
      {".cpg 949", In("CP949", korean), 0, "949", DbaseLoadFailure::kNone, TextEncoding::kCp949},
      {".cpg UTF-8 over the driver", korean, 0x79, "UTF-8", DbaseLoadFailure::kNone,
       TextEncoding::kUtf8},
      {"Big5 text", In("BIG5", "中文資料"), 0, nullptr, DbaseLoadFailure::kText,
       TextEncoding::kCp949},
      // A declaration the text does not fit: read in it, its Hangul would
      // be '?' and be written back so.
      {".cpg UTF-8 over CP949 text", In("CP949", korean), 0, "UTF-8", DbaseLoadFailure::kText,
       TextEncoding::kUtf8},
      {"Korean driver over UTF-8 text", korean, 0x79, nullptr, DbaseLoadFailure::kText,
       TextEncoding::kCp949},
      {"Latin code page, ASCII", "abc", 0x03, nullptr, DbaseLoadFailure::kNone,
       TextEncoding::kAscii},
      {"Latin code page, accents", In("CP1252", "café"), 0x03, nullptr, DbaseLoadFailure::kText,
       TextEncoding::kCp949},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorkFile();
    // A T.CPG left by an earlier row would override the driver or the text of this one.
    std::remove((cwd_.path() + "/T.CPG").c_str());
    cwd_.WriteFile("T.DBF", DbfBytes(kFields, {{{c.name_bytes}}}, {.language_driver = c.driver}));
    if (c.cpg != nullptr) cwd_.WriteFile("T.CPG", c.cpg);
    ASSERT_EQ(LoadDbaseFile("T.DBF").failure, c.failure);
    // A refused table leaves nothing to look at, so the encoding given in those rows is not
    // compared.
    if (c.failure != DbaseLoadFailure::kNone) continue;
    EXPECT_EQ(TheDbaseTable().encoding, c.encoding);
    if (c.name_bytes != "abc") {
      EXPECT_EQ(Utf8(FieldText(WindowFirst()->buffer, 0)), korean);
    }
  }
}

TEST_F(DbaseRecords, AReadOnlyTableLoadsAndRefusesAChange) {
  const std::string bytes = Table(3);
  const std::string path = cwd_.WriteFile("RO.DBF", bytes);
  ::chmod(cwd_.path().c_str(), 0755);
  ::chmod(path.c_str(), 0444);
  // Root may write whatever the mode bits say, so the check runs as another user, who needs the
  // directory to be open. The number returned tells which step failed: 1 the load, 2 the read-only
  // state or the count, 3 the rewrite.
  const int failed = harness::AsUnprivilegedUser([] {
    if (LoadDbaseFile("RO.DBF").failure != DbaseLoadFailure::kNone) return 1;
    if (!Work().read_only || Work().record_count != 3) return 2;
    RecordBuffer changed = WindowFirst()->buffer;
    changed[0] = 'X';
    if (RewriteCurrentRecord(changed) != 0) return 3;
    return 0;
  });
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(cwd_.ReadFile("RO.DBF"), bytes);
}

}  // namespace
}  // namespace tables
