/*
 * Exercises the dBASE header parser and the conversion between a record's bytes in the file and
 * the fixed-size text buffer of the program. Tables are built in memory by DbfBytes, spoiled with
 * PutLe where a case needs a bad header, and parsed through Parse. The DbaseValues tests share one
 * parsed header_, whose widths and buffer offsets drive decoding and encoding alike. Encoding is
 * given the old bytes next to the new text, so that unchanged fields keep their bytes;
 * NewDbaseRecordEncoder has to agree with that path run over blanks.
 */
#include "tables/dbase_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbase_builder.h"
#include "platform/johab.h"

namespace tables {
namespace {

using test_support::DbfBytes;
using test_support::DbfField;
using test_support::DbfOptions;
using test_support::DbfRecord;
using test_support::PutLe;

DbaseVerdict Parse(const std::string& bytes, DbaseHeader& header) {
  return ParseDbaseHeader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                          bytes.size(), header);
}

// Many literal numbers below come from this layout: the header is 32 + 3 * 32 + 1 = 129 bytes, a
// record is 1 flag byte + 10 + 3 + 8 = 22, and in the buffer each field takes its width plus 4, so
// the texts start at 0, 14 and 21 of 33 bytes.
const std::vector<DbfField> kPlain = {{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"BORN", 'D', 8}};

TEST(DbaseFormat, HeadersAreTakenOrRefusedWithTheirReason) {
  std::vector<DbfField> fifteen(15, DbfField{"F", 'C', 2});
  std::vector<DbfField> fourteen(14, DbfField{"F", 'C', 2});
  std::string short_length = DbfBytes(kPlain, {});
  PutLe(short_length, 10, 20, 2);  // S not 1 + the sum of the widths
  std::string header_past_end = DbfBytes(kPlain, {});
  PutLe(header_past_end, 8, 4000, 2);
  std::string no_terminator_inside = DbfBytes(kPlain, {});
  // H becomes 123, which falls inside the third descriptor at bytes 96 to 127.
  PutLe(no_terminator_inside, 8, 32 + 32 * 3 - 5, 2);  // H cuts a descriptor
  // H far beyond the descriptors, in a file long enough to hold it: record 1
  // would be read from the middle of the records.
  std::string header_beyond =
      DbfBytes(kPlain, std::vector<DbfRecord>(4000, DbfRecord{{"KIM", " 42", "19920315"}}));
  // 65535 still lies within the file, which has at least 129 + 4000 * 22 = 88129 bytes, so the
  // file's end is no ground for this refusal.
  PutLe(header_beyond, 8, 0xFFFF, 2);
  const struct {
    const char* what;
    std::string bytes;
    DbaseRefusal refusal;
    // Index from 0 of the field to blame. It is -1 when the header is taken and also when the
    // verdict names no field, as for the date of width 6.
    int field;
  } cases[] = {
      {"plain", DbfBytes(kPlain, {}), DbaseRefusal::kNone, -1},
      {"14 fields", DbfBytes(fourteen, {}), DbaseRefusal::kNone, -1},
      {"15 fields", DbfBytes(fifteen, {}), DbaseRefusal::kTooManyFields, -1},
      {"width 60", DbfBytes({{"W", 'C', 60}}, {}), DbaseRefusal::kNone, -1},
      {"width 61", DbfBytes({{"A", 'N', 4}, {"W", 'C', 61}}, {}), DbaseRefusal::kTooWide, 1},
      {"memo version", DbfBytes(kPlain, {}, {.version = 0x83}), DbaseRefusal::kMemo, -1},
      {"dBASE IV memo version", DbfBytes(kPlain, {}, {.version = 0x8B}), DbaseRefusal::kMemo, -1},
      {"memo field", DbfBytes({{"A", 'C', 4}, {"M", 'M', 10}}, {}), DbaseRefusal::kMemo, 1},
      {"F as numeric", DbfBytes({{"F", 'F', 20}}, {}), DbaseRefusal::kNone, -1},
      {"type T", DbfBytes({{"A", 'C', 4}, {"STAMP", 'T', 8}}, {}), DbaseRefusal::kFieldType, 1},
      {"date of width 6", DbfBytes({{"D", 'D', 6}}, {}), DbaseRefusal::kRead, -1},
      {"width 0", DbfBytes({{"Z", 'C', 0}}, {}), DbaseRefusal::kRead, -1},
      {"no fields", DbfBytes({}, {}), DbaseRefusal::kRead, -1},
      {"record length", short_length, DbaseRefusal::kRead, -1},
      {"header past the end", header_past_end, DbaseRefusal::kRead, -1},
      {"H inside a descriptor", no_terminator_inside, DbaseRefusal::kRead, -1},
      {"H 0xFFFF", header_beyond, DbaseRefusal::kRead, -1},
      {"H 2 past the terminator", DbfBytes(kPlain, {}, {.padding = 2}), DbaseRefusal::kRead, -1},
      {"H 32 past the terminator", DbfBytes(kPlain, {}, {.padding = 32}), DbaseRefusal::kRead, -1},
      {"H 262 past the terminator", DbfBytes(kPlain, {}, {.padding = 262}), DbaseRefusal::kRead,
       -1},
      {"dBASE II", DbfBytes(kPlain, {}, {.version = 0x02}), DbaseRefusal::kRead, -1},
      {"31 bytes", std::string(31, '\x03'), DbaseRefusal::kRead, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DbaseHeader header;
    const DbaseVerdict v = Parse(c.bytes, header);
    EXPECT_EQ(v.refusal, c.refusal);
    EXPECT_EQ(v.field, c.field);
  }
}

TEST(DbaseFormat, DataStartFollowsTheHeaderLength) {
  // Padding or a 263-byte back link between the terminator and record 1.
  for (std::size_t padding : {0u, 1u, 263u}) {
    SCOPED_TRACE(padding);
    const std::string bytes =
        DbfBytes(kPlain, {{{"KIM", " 42", "19920315"}}}, {.padding = padding});
    DbaseHeader header;
    ASSERT_EQ(Parse(bytes, header).refusal, DbaseRefusal::kNone);
    // H is 129, 130 or 392 here. These distances past the terminator are accepted, while the cases
    // above refuse 2, 32 and 262.
    EXPECT_EQ(header.header_length, 32 + 96 + 1 + padding);
    EXPECT_EQ(static_cast<unsigned char>(bytes[header.header_length]), ' ');
    EXPECT_EQ(header.record_count, 1u);
  }
  // Without a terminator the descriptors end at H.
  DbaseHeader header;
  const std::string bare = DbfBytes(kPlain, {{{"KIM"}}}, {.terminator = false});
  ASSERT_EQ(Parse(bare, header).refusal, DbaseRefusal::kNone);
  EXPECT_EQ(header.fields.size(), 3u);
  EXPECT_EQ(header.header_length, 128);
}

// The count is bounded twice: by the number stored in the header, which keeps trailing junk from
// being read as records, and by the whole records the file has room for. Cutting the file to 191
// bytes leaves 62 after the header, two records of 22 and 18 bytes of a third, so the count is 2.
TEST(DbaseFormat, RecordsCountOnlyAsFarAsTheFileHoldsThem) {
  const std::vector<DbfRecord> three = {{{"A"}}, {{"B"}}, {{"C"}}};
  const struct {
    const char* what;
    std::string bytes;
    std::uint32_t count;
  } cases[] = {
      {"as stored", DbfBytes(kPlain, three), 3},
      {"no end byte", DbfBytes(kPlain, three, {.end_byte = false}), 3},
      {"count past the end", DbfBytes(kPlain, three, {.stored_count = 1000000}), 3},
      {"last record torn", DbfBytes(kPlain, three, {.end_byte = false}).substr(0, 129 + 21 * 3 - 1),
       2},
      {"junk after the end byte", DbfBytes(kPlain, three) + std::string(100, 'x'), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DbaseHeader header;
    ASSERT_EQ(Parse(c.bytes, header).refusal, DbaseRefusal::kNone);
    EXPECT_EQ(header.record_count, c.count);
  }
}

// One record's values for the buffer and back, through the CP949 text of
// the fields as other software stores them.
class DbaseValues : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so the tests can index
  // header_.fields without checking its size.
  void SetUp() override {
    const std::string bytes = DbfBytes(kPlain, {});
    ASSERT_EQ(Parse(bytes, header_).refusal, DbaseRefusal::kNone);
  }
  // Field i's buffer text for the record's value bytes.
  std::string Field(int i, std::string_view values) const {
    std::vector<char> buffer(33, '\0');
    DecodeDbaseRecord(header_, TextEncoding::kCp949, values, buffer);
    const std::size_t at = header_.fields[static_cast<std::size_t>(i)].buffer_offset;
    return std::string(buffer.data() + at);
  }
  DbaseHeader header_;
};

// The text shows two year digits, so the century has to come from the old bytes or from a rule.
// Year digits equal to the old ones keep the old century, as 18991231 with 99/12/30 gives
// 18991230; otherwise 00 to 49 become 20xx and 50 to 99 become 19xx.
TEST_F(DbaseValues, DatesKeepTheirCenturyUnlessTheYearChanges) {
  const DbaseField& date = header_.fields[2];
  const struct {
    const char* old;
    const char* text;
    const char* written;
  } cases[] = {
      {"20241231", "24/12/31", "20241231"},  // unchanged: as it was
      {"20241231", "24/01/31", "20240131"},  // same year, other day: century kept
      {"18991231", "99/12/30", "18991230"},  // a century neither rule would give
      {"20241231", "25/12/31", "20251231"},  // a new year: 00-49 in 2000s
      {"20241231", "50/12/31", "19501231"},  // 50-99 in 1900s
      {"        ", "49/01/01", "20490101"},  // a new date
      {"        ", "92/03/15", "19920315"},
      {"19920315", "  /  /  ", "        "},  // blanked: eight blanks, no "19"
      {"19920315", "", "        "},
      {"        ", "  /  /  ", "        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " <- " + c.text);
    std::string bytes;
    EXPECT_EQ(EncodeDbaseField(date, TextEncoding::kCp949, c.text, c.old, bytes),
              FieldStore::kFits);
    EXPECT_EQ(bytes, c.written);
  }
  std::string bytes;
  EXPECT_EQ(EncodeDbaseField(date, TextEncoding::kCp949, "9x/03/15", "        ", bytes),
            FieldStore::kUnencodable);
}

TEST_F(DbaseValues, RecordValuesBecomeBufferTexts) {
  // NAME "홍길동" in CP949, AGE " 42", BORN 1992-03-15.
  const std::string values = std::string("\xC8\xAB\xB1\xE6\xB5\xBF    ") + " 42" + "19920315";
  // Filled with 'x', so that the zeros checked below must have been written by the decoder.
  std::vector<char> buffer(14 + 7 + 12, 'x');
  DecodeDbaseRecord(header_, TextEncoding::kCp949, values, buffer);
  const std::string johab_name = "홍길동"_jb;
  EXPECT_EQ(std::string(buffer.data(), 6), johab_name);
  // The padding blanks of NAME are dropped and the rest of its 14 buffer bytes zeroed, while AGE
  // keeps its leading blank.
  EXPECT_EQ(std::string(buffer.data() + 6, 8), std::string(8, '\0'));
  EXPECT_EQ(std::string(buffer.data() + 14, 7), std::string(" 42\0\0\0\0", 7));
  EXPECT_EQ(std::string(buffer.data() + 21, 12), std::string("92/03/15\0\0\0\0", 12));
  EXPECT_EQ(Field(2, values), "92/03/15");
  EXPECT_EQ(Field(2, std::string(13, ' ') + "        "), "  /  /  ");
}

TEST_F(DbaseValues, UnchangedFieldsAreWrittenBackByteForByte) {
  // Text the reader shows differently from its bytes: NUL padding, a
  // numeric left-aligned, a byte CP949 does not hold.
  const std::string values = std::string("AB\0\0\0\0\0\0\x80Z", 10) + "7  " + "00000000";
  std::vector<char> buffer(33, '\0');
  DecodeDbaseRecord(header_, TextEncoding::kCp949, values, buffer);
  // EncodeDbaseRecord reads the old values from this string and writes the new ones into it, so it
  // must hold the record's current bytes beforehand.
  std::string rewritten = values;
  ASSERT_EQ(EncodeDbaseRecord(header_, TextEncoding::kCp949, buffer, rewritten), FieldStore::kFits);
  EXPECT_EQ(rewritten, values);
  // A changed field is padded with blanks; the others stay.
  std::copy_n("ABC\0", 4, buffer.begin());
  ASSERT_EQ(EncodeDbaseRecord(header_, TextEncoding::kCp949, buffer, rewritten), FieldStore::kFits);
  EXPECT_EQ(rewritten, "ABC       " + values.substr(10));
}

// Johab takes 2 bytes a syllable, so cutting the text at 6, 8 or 1 bytes gives three syllables,
// four syllables or half of one. UTF-8 takes 3 bytes a syllable: 9 bytes fit the width of 10, 12
// do not.
TEST_F(DbaseValues, TextThatTheFileCannotHoldIsRefused) {
  const DbaseField& name = header_.fields[0];
  const std::string blanks(10, ' ');
  const std::string five_syllables = "홍길동홍길"_jb;  // 10 bytes
  const struct {
    TextEncoding encoding;
    std::string text;
    FieldStore verdict;
  } cases[] = {
      {TextEncoding::kCp949, five_syllables, FieldStore::kFits},
      {TextEncoding::kUtf8, five_syllables.substr(0, 6), FieldStore::kFits},     // 9 bytes
      {TextEncoding::kUtf8, five_syllables.substr(0, 8), FieldStore::kTooLong},  // 12 bytes
      {TextEncoding::kAscii, "ABC", FieldStore::kFits},
      {TextEncoding::kAscii, five_syllables.substr(0, 2), FieldStore::kUnencodable},
      {TextEncoding::kCp949, five_syllables.substr(0, 1),
       FieldStore::kUnencodable},  // a lone lead byte
  };
  for (const auto& c : cases) {
    // A refused text must leave the output string alone, so a marker goes in first.
    std::string bytes = "unchanged";
    EXPECT_EQ(EncodeDbaseField(name, c.encoding, c.text, blanks, bytes), c.verdict) << c.text;
    if (c.verdict != FieldStore::kFits) {
      EXPECT_EQ(bytes, "unchanged");
    }
  }
  std::string bytes;
  ASSERT_EQ(EncodeDbaseField(name, TextEncoding::kUtf8, five_syllables.substr(0, 6), blanks, bytes),
            FieldStore::kFits);
  EXPECT_EQ(bytes, "홍길동 ");
}

// EncodeDbaseRecord over 21 blanks is the reference: the encoder has to give the same verdict and,
// where the record fits, the same bytes.
TEST_F(DbaseValues, NewRecordsEncodeInPlaceAsOverBlankValues) {
  // NAME, AGE and BORN as the buffer holds them (up to 14, 7 and 12 bytes).
  const std::string syllables = "홍길동홍길"_jb;
  const struct {
    std::string name, age, born;
  } records[] = {
      {syllables, " 42", "92/03/15"},
      {"", "", "  /  /  "},
      {"", "", ""},
      {"ABC", "7", "49/01/01"},
      {syllables.substr(0, 8), "", ""},   // 12 bytes in UTF-8: too long there
      {syllables.substr(0, 1), "1", ""},  // a lone lead byte
      {"X", "", "9x/03/15"},              // not a date
      {"ABCDEFGHIJKL", "", ""},           // beyond the width
  };
  for (const TextEncoding encoding :
       {TextEncoding::kCp949, TextEncoding::kUtf8, TextEncoding::kAscii}) {
    // One encoder serves all the records of an encoding, so nothing may carry over from one record
    // to the next, even after a refused one.
    const NewDbaseRecordEncoder encoder(header_, encoding);
    for (const auto& r : records) {
      SCOPED_TRACE(r.name + "|" + r.age + "|" + r.born);
      std::vector<char> buffer(33, '\0');
      std::copy(r.name.begin(), r.name.end(), buffer.begin());
      std::copy(r.age.begin(), r.age.end(), buffer.begin() + 14);
      std::copy(r.born.begin(), r.born.end(), buffer.begin() + 21);
      std::string expected(21, ' ');
      const FieldStore verdict = EncodeDbaseRecord(header_, encoding, buffer, expected);
      // Starts from 'x' rather than blanks, because the encoder has to write the padding itself
      // whatever the output held before.
      std::string values(21, 'x');
      DbaseFieldSizes sizes;
      ASSERT_EQ(encoder.Encode(buffer, values, sizes), verdict);
      // After a refusal the bytes are not compared, since fields that fit may have been written
      // all the same.
      if (verdict == FieldStore::kFits) {
        EXPECT_EQ(values, expected);
      }
    }
  }
}

// In the CP949 case both NAME and BORN fail, and the verdict is NAME's kTooLong; in UTF-8 NAME
// fits, so BORN's kUnencodable comes through.
TEST_F(DbaseValues, ANewRecordsFieldThatDoesNotFitStopsNoOtherAndIsMeasuredWhole) {
  // NAME 12 bytes for 10, AGE fits, BORN no date; in UTF-8 the three
  // syllables take 9 bytes.
  const struct {
    TextEncoding encoding;
    std::string name;
    std::optional<std::size_t> name_size;
    FieldStore verdict;
  } cases[] = {
      {TextEncoding::kCp949, "ABCDEFGHIJKL", 12, FieldStore::kTooLong},
      {TextEncoding::kUtf8, "홍길동"_jb, 9, FieldStore::kUnencodable},
      {TextEncoding::kAscii, "홍길동"_jb, std::nullopt, FieldStore::kUnencodable},
  };
  for (const auto& c : cases) {
    std::vector<char> buffer(33, '\0');
    std::copy(c.name.begin(), c.name.end(), buffer.begin());
    buffer[14] = '7';
    const std::string born = "9x/03/15";
    std::copy(born.begin(), born.end(), buffer.begin() + 21);
    std::string values(21, 'x');
    DbaseFieldSizes sizes;
    EXPECT_EQ(NewDbaseRecordEncoder(header_, c.encoding).Encode(buffer, values, sizes), c.verdict);
    // The size is that of the whole encoded text, 12 for a width of 10, not of the part that fits.
    // Text that cannot be encoded has no size.
    EXPECT_EQ(sizes[0], c.name_size);
    EXPECT_EQ(sizes[1], 1u);
    EXPECT_EQ(sizes[2], std::nullopt);
    // AGE is encoded and padded at its own place, bytes 10 to 12, whatever became of its
    // neighbours.
    EXPECT_EQ(values.substr(10, 3), "7  ");
  }
}

}  // namespace
}  // namespace tables
