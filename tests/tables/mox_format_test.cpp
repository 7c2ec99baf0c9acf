/*
 * Checks the .MOX header codec against bytes spelled out by hand, in both directions, along with
 * the in-place update of the record count. The current layout has 19 bytes of signature, 30 of
 * title, 32 of password, then record length, field count, a reserved word and a 32-bit record
 * count, 20 zero bytes, 92 bytes per field and a tail of 10. The older one has only four words
 * before its descriptors. Expected strings are joined from small helpers that give zeros and
 * low-byte-first words, so each offset can be added up from the pieces.
 */
#include "tables/mox_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/dos.h"
#include "table_builder.h"

namespace tables {
namespace {

namespace dos = platform::dos;
using test_support::Layout;
using test_support::TableBytes;

// Built by length, because a literal with \0 in it would end at the first NUL when turned into a
// string.
std::string Z(std::size_t n) {
  return std::string(n, '\0');
}
// A word as two bytes, low byte first: W(0x0102) gives 02 01. Negative values are passed as their
// 16-bit pattern, such as 0xFF96 for -106.
std::string W(std::uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string Str(const std::vector<std::uint8_t>& v) {
  return std::string(v.begin(), v.end());
}
// Only a view: the string must outlive the span, and must not change while the span is in use.
std::span<const std::uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// One character field "NAME" of width 10 (L = 14) whose formula lists are
// ended at once.
Structure OneField() {
  Structure s;
  s.count = 1;
  s.fields[0].type = FieldType::kCharacter;
  s.fields[0].width = 10;
  s.fields[0].operators[0] = 27;
  s.fields[0].operands[0] = 27;
  SetFieldName(s.fields[0], "NAME");
  return s;
}

TEST(MoxHeader, OneFieldIsByteExact) {
  // In order: offset, ten constants, type, ten operators, ten operands, 13 bytes of name, one
  // untouched byte, six reserved, width, four reserved, attribute. That is 2 + 20 + 2 + 20 + 20 +
  // 13 + 1 + 6 + 2 + 4 + 2 = 92.
  const std::string expected_descriptor = W(0) + Z(20) + W(1) + W(27) + Z(18) + W(27) + Z(18) +
                                          "NAME" + Z(9) + Z(1) + Z(6) + W(10) + Z(4) + W(0);
  ASSERT_EQ(expected_descriptor.size(), 92u);
  const std::string expected = std::string("MOA Data File V1.5") + '\x1A' + Z(30) + Z(32) + W(14) +
                               W(1) + W(0) + W(0) + W(0) + Z(20) + expected_descriptor + Z(10);
  // Record length 14 is the width 10 plus the 4 bytes that each field adds.
  const auto bytes = EncodeHeader(OneField(), 14, 0, 0, "", "");
  ASSERT_EQ(bytes.size(), 213u);
  EXPECT_EQ(Str(bytes), expected);
  EXPECT_EQ(MoxDataStart(1), 213u);
}

TEST(MoxHeader, FourteenFieldsIsByteExact) {
  Structure s;
  s.count = 14;
  std::uint32_t expected_length = 0;
  for (int i = 0; i < 14; ++i) {
    s.fields[i].type = FieldType::kNumeric;
    s.fields[i].width = static_cast<std::int16_t>(i + 1);
    s.fields[i].attribute = static_cast<std::int16_t>(i % 2);
    SetFieldName(s.fields[i], "N" + std::to_string(i));
    // Widths 1 to 14 add up to 105, and 14 times 4 adds 56, which gives 161.
    expected_length += static_cast<std::uint32_t>(i + 1 + 4);
  }
  // Encoding writes the offsets it finds in the structure, so they have to be assigned first.
  AssignOffsets(s);
  ASSERT_EQ(RecordLengthOf(s), expected_length);  // 161
  const auto bytes = EncodeHeader(s, 161, 0x0102, 0x0A0B0C0D, "T", "");
  ASSERT_EQ(bytes.size(), 1409u);
  const std::string b = Str(bytes);
  // The reserved word and the count have a different value in each byte, so swapped bytes or
  // swapped arguments would show.
  EXPECT_EQ(b.substr(81, 10), W(161) + W(14) + W(0x0102) + std::string("\x0D\x0C\x0B\x0A", 4));
  EXPECT_EQ(b.substr(91, 20), Z(20));
  std::uint16_t offset = 0;
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    const std::string d = b.substr(111 + 92 * static_cast<std::size_t>(i), 92);
    EXPECT_EQ(d.substr(0, 2), W(offset));
    EXPECT_EQ(d.substr(22, 2), W(2));
    EXPECT_EQ(d.substr(64, 13), "N" + std::to_string(i) + Z(i < 10 ? 11 : 10));
    EXPECT_EQ(d.substr(84, 2), W(static_cast<std::uint16_t>(i + 1)));
    EXPECT_EQ(d.substr(90, 2), W(static_cast<std::uint16_t>(i % 2)));
    // Each field starts where the one before it ends, width plus 4 later: 0, 5, 11, 18 and so on.
    offset = static_cast<std::uint16_t>(offset + i + 1 + 4);
  }
  EXPECT_EQ(b.substr(1399), Z(10));
}

TEST(MoxHeader, TitlesArePaddedAndReadBackWithinThirtyBytes) {
  const std::string hangul_29 = "\x88\x61" + std::string(27, 'x');  // a Hangul code, then ASCII
  const struct {
    std::string title, stored, read;
  } cases[] = {
      {"", Z(30), ""},
      {std::string(29, 'a'), std::string(29, 'a') + Z(1), std::string(29, 'a')},
      {hangul_29, hangul_29 + Z(1), hangul_29},
      {std::string(30, 'b'), std::string(30, 'b'), std::string(30, 'b')},
      // too long: cut to 30, never into a Hangul code
      {std::string(29, 'c') + "\x88\x61", std::string(29, 'c') + Z(1), std::string(29, 'c')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.size());
    // The password begins right behind the title at byte 49, and A gives it a first byte that is
    // not zero. A title of 30 bytes has no NUL, so reading must stop at its length or run into the
    // password.
    std::string file = Str(EncodeHeader(OneField(), 14, 0, 0, c.title, "A"));
    EXPECT_EQ(file.substr(19, 30), c.stored);
    MoxHeader h;
    ASSERT_EQ(ParseHeader(Span(file), file.size(), h), HeaderStatus::kOk);
    EXPECT_EQ(h.title, c.read);
    EXPECT_EQ(h.password, "A");
  }
}

TEST(MoxHeader, PasswordWords) {
  // L = 14: word = signed byte + 14.
  const struct {
    // The words as stored may hold more than is read back: in the last case c and d are in the
    // file behind the zero word, but the password read is ab. Sixteen characters fill the 32 bytes
    // and leave no zero word, so there the end of the area ends the password.
    std::string password, words, read;
  } cases[] = {
      {"", Z(32), ""},
      {"ABCDEFGHIJKLMNOP",
       W(0x4F) + W(0x50) + W(0x51) + W(0x52) + W(0x53) + W(0x54) + W(0x55) + W(0x56) + W(0x57) +
           W(0x58) + W(0x59) + W(0x5A) + W(0x5B) + W(0x5C) + W(0x5D) + W(0x5E),
       "ABCDEFGHIJKLMNOP"},
      // a Hangul code: bytes 0x88 (-120) and 0x61
      {"\x88\x61", W(0xFF96) + W(0x6F) + Z(28), "\x88\x61"},
      // byte 0xF2 is -14: its word is 0 and ends the password on reading
      {"ab\xF2"
       "cd",
       W(0x6F) + W(0x70) + W(0) + W(0x71) + W(0x72) + Z(22), "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    std::string file = Str(EncodeHeader(OneField(), 14, 0, 0, "", c.password));
    EXPECT_EQ(file.substr(49, 32), c.words);
    MoxHeader h;
    ASSERT_EQ(ParseHeader(Span(file), file.size(), h), HeaderStatus::kOk);
    EXPECT_EQ(h.password, c.read);
  }
}

TEST(FieldDef, DecodesFieldByFieldAndCarriesReservedBytes) {
  // The fixed seed gives the same bytes on each run.
  std::mt19937 random(7);
  std::array<std::uint8_t, kFieldDefSize> bytes{};
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  // Width and type are set by hand, the type to a valid value. A width of 0x1234 is far above the
  // limit of 60, yet it is decoded as it stands: ranges are the business of ParseHeader.
  bytes[84] = 0x34;
  bytes[85] = 0x12;
  bytes[22] = 5;
  bytes[23] = 0;
  const FieldDef f = DecodeFieldDef(bytes);
  EXPECT_EQ(f.width, 0x1234);
  EXPECT_EQ(f.type, FieldType::kComputed);
  EXPECT_EQ(f.offset, bytes[0] | (bytes[1] << 8));
  EXPECT_EQ(f.constants[9], static_cast<std::int16_t>(bytes[20] | (bytes[21] << 8)));
  EXPECT_EQ(f.operands[0], static_cast<std::int16_t>(bytes[44] | (bytes[45] << 8)));
  EXPECT_EQ(static_cast<std::uint8_t>(f.name[0]), bytes[64]);
  EXPECT_EQ(f.name_untouched, bytes[77]);
  EXPECT_EQ(f.reserved_a[0], bytes[78]);
  EXPECT_EQ(f.reserved_b[3], bytes[89]);
  EXPECT_EQ(f.attribute, static_cast<std::int16_t>(bytes[90] | (bytes[91] << 8)));
  // Encoding must give back the reserved and untouched bytes as well, so that rewriting a header
  // does not lose what the program does not interpret.
  EXPECT_EQ(EncodeFieldDef(f), bytes);
}

TEST(MoxHeader, OlderLayoutIsRead) {
  Structure s = test_support::SimpleStructure(1);  // L = 10
  const auto d = EncodeFieldDef(s.fields[0]);
  // The four words are record length, field count, reserved word and a 16-bit record count. Title
  // and password have no place here, and the records start right after the descriptor, at 8 + 92 =
  // 100.
  std::string file = W(10) + W(1) + W(0x1234) + W(3) + std::string(d.begin(), d.end());
  for (std::uint32_t r = 1; r <= 3; ++r) file += test_support::RecordSlot(s, r);
  MoxHeader h;
  ASSERT_EQ(ParseHeader(Span(file), file.size(), h), HeaderStatus::kOk);
  EXPECT_TRUE(h.older_layout);
  EXPECT_EQ(h.count_offset, 6u);
  EXPECT_EQ(h.data_start, 100u);
  EXPECT_EQ(h.reserved_word, 0x1234);
  EXPECT_EQ(h.record_count, 3u);
  EXPECT_EQ(h.record_length, 10u);
  EXPECT_TRUE(h.password.empty());
  EXPECT_EQ(FieldName(h.structure.fields[0]), "F0");
}

// A valid two-field table with two records (L = 20, D = 305, 345 bytes),
// damaged one way per case.
TEST(MoxHeader, DamagedFilesAreRefused) {
  const std::string good = TableBytes(2, Layout::kCurrent, 2);
  const std::string older = TableBytes(2, Layout::kOlder, 2);
  ASSERT_EQ(good.size(), 345u);
  // Takes the string by value, so the intact table stays as it is for the other cases and calls
  // can be nested.
  auto set16 = [](std::string s, std::size_t at, std::uint16_t v) {
    return s.replace(at, 2, W(v));
  };
  // kShort means that the file ends before its header does; kInvalid means that the header is
  // whole but its values, or the records it promises, do not fit. Bytes beyond the last record are
  // accepted, missing ones are not.
  const struct {
    const char* what;
    std::string file;
    HeaderStatus expected;
  } cases[] = {
      {"intact", good, HeaderStatus::kOk},
      {"older intact", older, HeaderStatus::kOk},
      {"empty file", "", HeaderStatus::kShort},
      {"cut in the header", good.substr(0, 60), HeaderStatus::kShort},
      {"cut in a descriptor", good.substr(0, 111 + 92 + 40), HeaderStatus::kShort},
      {"cut in the reserved tail", good.substr(0, 300), HeaderStatus::kShort},
      {"older cut in a descriptor", older.substr(0, 150), HeaderStatus::kShort},
      {"no fields", set16(good, 83, 0), HeaderStatus::kInvalid},
      {"fifteen fields", set16(good, 83, 15), HeaderStatus::kInvalid},
      {"negative field count", set16(good, 83, 0xFFFF), HeaderStatus::kInvalid},
      {"L one too big", set16(good, 81, 21), HeaderStatus::kInvalid},
      {"second offset wrong", set16(good, 111 + 92, 11), HeaderStatus::kInvalid},
      {"first offset not 0", set16(good, 111, 1), HeaderStatus::kInvalid},
      {"width 0", set16(set16(good, 111 + 84, 0), 81, 14), HeaderStatus::kInvalid},
      {"width 61", set16(good, 111 + 84, 61), HeaderStatus::kInvalid},
      {"negative width", set16(good, 111 + 84, 0xFFFC), HeaderStatus::kInvalid},
      {"type 0", set16(good, 111 + 22, 0), HeaderStatus::kInvalid},
      {"type 6", set16(good, 111 + 22, 6), HeaderStatus::kInvalid},
      {"name without NUL", std::string(good).replace(111 + 64, 13, std::string(13, 'N')),
       HeaderStatus::kInvalid},
      {"torn last record", good.substr(0, good.size() - 1), HeaderStatus::kInvalid},
      {"bytes after the last record", good + "x", HeaderStatus::kOk},
      {"one record missing", good.substr(0, good.size() - 20), HeaderStatus::kInvalid},
      {"huge record count", std::string(good).replace(87, 4, "\xFF\xFF\xFF\xFF"),
       HeaderStatus::kInvalid},
      {"older negative count", set16(older, 6, 0xFFFF), HeaderStatus::kInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MoxHeader h;
    EXPECT_EQ(ParseHeader(Span(c.file), c.file.size(), h), c.expected);
  }
  // A table as long as its count says, but past what 32-bit offsets reach.
  const std::string big = std::string(good).replace(87, 4, std::string("\0\0\0\x40", 4));
  MoxHeader h;
  // The file length is passed apart from the bytes, so no huge file is needed. The count
  // 0x40000000 times 20 is about 21 thousand million, past the 4 thousand million that 32 bits
  // hold; the ull suffix keeps the product from overflowing here.
  EXPECT_EQ(ParseHeader(Span(big), 305 + 20ull * 0x40000000, h), HeaderStatus::kInvalid);
}

TEST(MoxHeader, RecordCountWidthFollowsItsOffset) {
  harness::ResetAll();
  harness::TempCwd cwd;
  const struct {
    Layout layout;
    std::uint32_t offset;
    std::string written;
  } cases[] = {
      {Layout::kCurrent, 87, std::string("\x07\x01\x00\x00", 4)},
      {Layout::kOlder, 6, std::string("\x07\x01", 2)},
  };
  for (const auto& c : cases) {
    // In the older layout the first descriptor starts at byte 8, so a count of four bytes written
    // at 6 would overwrite that field's offset. The whole file is compared, which would show it.
    const std::string before = TableBytes(1, c.layout, 0);
    cwd.WriteFile("T.MOX", before);
    const int h = dos::Open("T.MOX", dos::kReadWrite);
    ASSERT_GE(h, 0);
    // Moved to an arbitrary place first, to show that writing the count puts the file position
    // back.
    ASSERT_EQ(dos::Seek(h, 50, dos::kSeekSet), 50);
    EXPECT_EQ(WriteRecordCount(h, c.offset, 0x107), 1);
    EXPECT_EQ(dos::Seek(h, 0, dos::kSeekCur), 50);
    dos::Close(h);
    std::string expected = before;
    expected.replace(c.offset, c.written.size(), c.written);
    EXPECT_EQ(cwd.ReadFile("T.MOX"), expected);
  }
}

TEST(MoxHeader, SixteenBitCountRefusesWhatItCannotHold) {
  // The count at offset 6 is a signed word, so 32767 is its limit; a larger one would read back as
  // negative and the table would be refused. At offset 87 the full 32 bits are available.
  EXPECT_TRUE(CountFits(6, 0x7FFF));
  EXPECT_FALSE(CountFits(6, 0x8000));
  EXPECT_TRUE(CountFits(87, 0xFFFFFFFF));
}

}  // namespace
}  // namespace tables
