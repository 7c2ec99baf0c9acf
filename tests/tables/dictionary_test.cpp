/*
 * Drives the registration of table files in MOA.DIC and the making of new files from its entries,
 * checking raw bytes as well as parsed results. An entry is taken from a .MOX file, appended to
 * the dictionary, parsed back and used to create an empty file that the loader then opens. The
 * other tests give the same calls a leftover tail, damaged dictionaries, and sources that are
 * absent or no table. Registrations within one test build on each other through the file.
 */
#include "tables/dictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"
#include "table_builder.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/workfile.h"
#include "workfile_test.h"

namespace tables {
namespace {

// The span borrows the string's bytes, so the string has to outlive the call that reads them.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Little-endian. Each byte goes through uint8_t first, or one above 0x7F would sign-extend over
// the higher bytes: E6 00 00 00 must read as 230.
std::uint32_t U32At(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
         static_cast<std::uint8_t>(s[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}

class DictionaryTest : public test_support::WorkFileTest {
 protected:
  // A .MOX file of `fields` fields and 3 records titled "TITLE".
  void WriteTable(const std::string& name, int fields) {
    cwd_.WriteFile(name, test_support::TableBytes(fields, test_support::Layout::kCurrent, 3));
  }
  DictionaryEntry EntryOf(const std::string& name) {
    DictionaryEntry entry;
    EXPECT_EQ(EntryOfFile(name, entry), DictionaryFailure::kNone);
    return entry;
  }
};

TEST_F(DictionaryTest, RegisterTwoAndStartANewFileFromTheSecond) {
  WriteTable("ONE.MOX", 2);
  WriteTable("TWO.MOX", 5);
  DictionaryEntry one = EntryOf("ONE.MOX");
  one.name = "first";
  ASSERT_EQ(RegisterEntry(one), DictionaryFailure::kNone);
  const std::string after_one = cwd_.ReadFile("MOA.DIC");
  // A 2-byte count, then 44 bytes for the entry and 92 for each field: 230 bytes for two fields.
  EXPECT_EQ(after_one.size(), 2 + 44 + 92 * 2u);
  EXPECT_EQ(U32At(after_one, 2 + 30), after_one.size());  // the next-entry offset
  EXPECT_EQ(U32At(after_one, 2 + 40), 3u);                // the source's record count
  ASSERT_EQ(RegisterEntry(EntryOf("TWO.MOX")), DictionaryFailure::kNone);
  const std::string dic = cwd_.ReadFile("MOA.DIC");
  // The count in the first two bytes goes from 1 to 2, so only what follows it must stay the same.
  EXPECT_EQ(dic.substr(0, after_one.size()).substr(2), after_one.substr(2));
  EXPECT_EQ(dic.substr(0, 2), std::string("\2\0", 2));
  EXPECT_EQ(U32At(dic, after_one.size() + 30), dic.size());

  const Dictionary d = ParseDictionary(Bytes(dic));
  ASSERT_EQ(d.entries.size(), 2u);
  EXPECT_FALSE(d.damaged);
  EXPECT_EQ(d.entries[0].name, "first");
  EXPECT_EQ(d.entries[1].name, "TITLE");
  EXPECT_EQ(d.entries[1].structure.count, 5);

  // The new file takes the entry's structure but no records, so it ends where its data would
  // start.
  ASSERT_EQ(CreateFromEntry("NEW.MOX", d.entries[1], "pw"), DictionaryFailure::kNone);
  EXPECT_EQ(cwd_.ReadFile("NEW.MOX").size(), MoxDataStart(5));
  ASSERT_EQ(LoadMoxFile("NEW.MOX", true, [] { return std::optional<std::string>("pw"); }),
            LoadFailure::kNone);
  EXPECT_EQ(Work().record_count, 0u);
  EXPECT_EQ(Work().structure.count, 5);
  EXPECT_EQ(Work().record_length, 50);
  MoxHeader header;
  const std::string made = cwd_.ReadFile("NEW.MOX");
  ASSERT_EQ(ParseHeader(Bytes(made), made.size(), header), HeaderStatus::kOk);
  EXPECT_EQ(header.title, "TITLE");
  EXPECT_EQ(header.structure.fields[4], test_support::SimpleStructure(5).fields[4]);
}

TEST_F(DictionaryTest, WhatFollowsTheCountedEntriesIsCutOnTheNextRegistration) {
  WriteTable("ONE.MOX", 1);
  ASSERT_EQ(RegisterEntry(EntryOf("ONE.MOX")), DictionaryFailure::kNone);
  const std::string one = cwd_.ReadFile("MOA.DIC");
  // A partial entry an earlier registration left behind.
  cwd_.WriteFile("MOA.DIC", one + std::string(60, 'x'));
  ASSERT_EQ(RegisterEntry(EntryOf("ONE.MOX")), DictionaryFailure::kNone);
  // The new entry starts at byte 138, over the leftover: 274 bytes in all, where appending at the
  // old end would give 334.
  const std::string two = cwd_.ReadFile("MOA.DIC");
  EXPECT_EQ(two.size(), 2 + 2 * (44 + 92u));
  EXPECT_EQ(two.substr(2, one.size() - 2), one.substr(2));
  EXPECT_EQ(ParseDictionary(Bytes(two)).entries.size(), 2u);
}

TEST_F(DictionaryTest, DamagedEntriesAreNotTaken) {
  WriteTable("ONE.MOX", 1);
  ASSERT_EQ(RegisterEntry(EntryOf("ONE.MOX")), DictionaryFailure::kNone);
  const std::string good = cwd_.ReadFile("MOA.DIC");
  std::string count_too_high = good;
  count_too_high[0] = 2;
  std::string bad_offset = good;
  bad_offset[2 + 30] = 0x7F;
  std::string bad_width = good;
  bad_width[2 + 44 + 84] = 61;
  std::string bad_n = good;
  bad_n[2 + 36] = 15;
  // Each copy differs from the good file in one byte. Registration must refuse it and leave it
  // byte for byte as it was.
  for (const std::string& damaged : {count_too_high, bad_offset, bad_width, bad_n}) {
    const Dictionary d = ParseDictionary(Bytes(damaged));
    EXPECT_TRUE(d.damaged);
    cwd_.WriteFile("MOA.DIC", damaged);
    EXPECT_EQ(RegisterEntry(EntryOf("ONE.MOX")), DictionaryFailure::kRead);
    EXPECT_EQ(cwd_.ReadFile("MOA.DIC"), damaged);
  }
  // Entries read whole before the damage are still returned: one of the two counted here, none of
  // five below.
  EXPECT_EQ(ParseDictionary(Bytes(count_too_high)).entries.size(), 1u);
  EXPECT_EQ(ParseDictionary(Bytes(std::string("\5\0\0", 3))).entries.size(), 0u);
}

TEST_F(DictionaryTest, AFileThatIsNoTableIsNotRegistered) {
  cwd_.WriteFile("BAD.MOX", "not a table at all");
  DictionaryEntry entry;
  EXPECT_EQ(EntryOfFile("BAD.MOX", entry), DictionaryFailure::kRead);
  EXPECT_EQ(EntryOfFile("NONE.MOX", entry), DictionaryFailure::kOpen);
}

}  // namespace
}  // namespace tables
