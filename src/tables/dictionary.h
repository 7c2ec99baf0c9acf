// The structure dictionary MOA.DIC in the current directory: structures of
// .MOX files registered under a name, from which a new empty table can be
// made. Little-endian:
//
//   offset  size  field
//        0     2  int16 entry count
//        2   ...  entries, in the order registered
//
// Entry (at offset e, n fields):
//   e + 0    30  name, NUL-padded (no NUL when exactly 30 bytes)
//   e + 30    4  uint32 offset of the byte after the entry (e + 44 + 92n)
//   e + 34    2  record length L
//   e + 36    2  field count n
//   e + 38    2  reserved word
//   e + 40    4  record count of the file it came from
//   e + 44  92n  field descriptors, formulas included
//
// The dictionary only grows. It is rewritten whole through the file
// replacement, so a kill at any moment leaves it with its old entries or
// with the new one added; anything after the counted entries (what an
// earlier program left of a registration that failed) is dropped then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/file_names.h"
#include "tables/structure.h"

namespace tables {

inline constexpr std::string_view kDictionaryName = "MOA.DIC";
inline constexpr std::size_t kEntryNameSize = 30;
inline constexpr std::size_t kEntryHeadSize = 44;
// Only so many entries are offered for choosing.
inline constexpr std::size_t kOfferedEntries = 100;

struct DictionaryEntry {
  std::string name;  // Johab, up to 30 bytes
  std::uint16_t record_length = 0;
  std::int16_t reserved_word = 0;
  std::uint32_t record_count = 0;
  Structure structure;
};

struct Dictionary {
  std::vector<DictionaryEntry> entries;  // the counted entries that can be read
  std::size_t length = 0;                // bytes from 0 to the end of the last of them
  bool damaged = false;                  // a counted entry could not be read
};

// Reads the entries the count word counts, each checked: its next-entry
// offset just past its descriptors, n from 1 to 14, the structure one a
// .MOX header takes (offsets, widths, types, L). Reading stops at the first
// entry that fails. A file of 4 bytes or less holds no entry.
Dictionary ParseDictionary(std::span<const std::uint8_t> bytes);
// The bytes of an entry that starts at offset `at`.
std::vector<std::uint8_t> EncodeEntry(const DictionaryEntry& entry, std::uint32_t at);
// The dictionary's bytes with `entry` appended after its counted entries.
std::vector<std::uint8_t> DictionaryWith(std::span<const std::uint8_t> bytes,
                                         const Dictionary& dictionary,
                                         const DictionaryEntry& entry);

enum class DictionaryFailure {
  kNone,
  kMissing,    // MOA.DIC cannot be opened
  kOpen,       // a file cannot be opened or created
  kRead,       // a file is damaged or cannot be read
  kWrite,      // a write, the sync or the rename failed
  kCancelled,  // ESC at a prompt
};

// MOA.DIC's bytes (kMissing when there is none or it cannot be read).
DictionaryFailure ReadDictionaryFile(std::vector<std::uint8_t>& bytes);

// Registering: `entry` appended to MOA.DIC (made when missing). A damaged
// dictionary is refused (kRead) and left as it is.
DictionaryFailure RegisterEntry(const DictionaryEntry& entry);
// The entry for the .MOX file `name`, named by its title (empty for a file
// without one): kOpen or kRead when it cannot be read as a table.
DictionaryFailure EntryOfFile(std::string_view name, DictionaryEntry& entry);

// Choosing: a new .MOX file `name` with the entry's structure, its name as
// the title, `password`, and no records.
DictionaryFailure CreateFromEntry(std::string_view name, const DictionaryEntry& entry,
                                  std::string_view password);

}  // namespace tables
