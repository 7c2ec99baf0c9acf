// The work file: the one table open for work, its structure, counts and
// offsets, the current record, the ten-record window and the table of
// records known to be deleted. One process-wide record, reset at start.
//
// Records lie in the file at a fixed stride S from the data start D:
// record k (from 1) has its value bytes at D + (k - 1) x S and its deletion
// mark one byte before. In memory a record is a buffer of L bytes where
// field i's value is NUL-terminated text at its offset, padded with NUL up
// to width(i) + 4 bytes.
//
// How records are read and written depends on the kind of file: a
// RecordFormat holds the window reader and the two record writers for one
// kind; loading sets the one for the file it loads.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "tables/structure.h"

namespace tables {

using RecordBuffer = std::vector<char>;

struct RecordNode {
  std::uint32_t record = 0;  // record number, from 1
  RecordBuffer buffer;       // L bytes
  RecordNode* previous = nullptr;
  RecordNode* next = nullptr;
};

// Up to ten consecutive records, linked in file order; owns its nodes.
// Nodes let go by Clear are kept with their buffers and handed out again by
// Append, so a walk that rereads the window again and again (a scan of the
// whole file, the browse grid's paging) allocates nothing once it runs.
struct RecordWindow {
  std::vector<std::unique_ptr<RecordNode>> nodes;

  int Count() const { return static_cast<int>(nodes.size()); }
  RecordNode* Node(int i) const {
    return i >= 0 && i < Count() ? nodes[static_cast<std::size_t>(i)].get() : nullptr;
  }
  RecordNode* First() const { return Node(0); }
  RecordNode* Last() const { return Node(Count() - 1); }
  // No nodes in the window; their room is kept for the next Append.
  void Clear() {
    for (auto& node : nodes) spare_.push_back(std::move(node));
    nodes.clear();
  }
  // A new last node for `record`, its buffer `length` NUL bytes.
  RecordNode& Append(std::uint32_t record, std::size_t length) {
    RecordNode& node = Take(record);
    node.buffer.assign(length, '\0');
    return node;
  }
  // A new last node for `record` holding a slot's value bytes and then the
  // NUL that ends every record buffer.
  RecordNode& AppendValues(std::uint32_t record, std::span<const char> values) {
    RecordNode& node = Take(record);
    node.buffer.resize(values.size() + 1);
    std::copy(values.begin(), values.end(), node.buffer.begin());
    node.buffer.back() = '\0';
    return node;
  }

 private:
  RecordNode& Take(std::uint32_t record) {
    std::unique_ptr<RecordNode> node;
    if (spare_.empty()) {
      node = std::make_unique<RecordNode>();
    } else {
      node = std::move(spare_.back());
      spare_.pop_back();
    }
    node->record = record;
    node->previous = Last();
    node->next = nullptr;
    if (node->previous != nullptr) node->previous->next = node.get();
    nodes.push_back(std::move(node));
    return *nodes.back();
  }

  std::vector<std::unique_ptr<RecordNode>> spare_;
};

inline constexpr int kWindowSize = 10;
inline constexpr int kDeletedSlots = 10;
inline constexpr char kDeletedMark = '*';

struct WorkFile;

// The records the file holds by its length: (file length - D) / S.
std::uint32_t RecordsOnDisk(const WorkFile& work);

struct RecordFormat {
  // Frees the window and reads up to ten records starting at record `first`
  // (1 <= first); a record that cannot be read ends the window.
  void (*read_window)(WorkFile& work, std::uint32_t first);
  // Writes `buffer` as record `record` (1 to N) → 1 written, 0 failed.
  int (*rewrite)(WorkFile& work, std::uint32_t record, const RecordBuffer& buffer);
  // Writes `buffer` as record N (already counted) and then the count → 1, 0.
  int (*append)(WorkFile& work, const RecordBuffer& buffer);
  // While rewrites are batched: writes what the format holds back → 1, 0
  // (nullptr: it holds nothing back).
  int (*write_held)(WorkFile& work) = nullptr;
  // Writes `mark` as the deletion mark of record `record` (1 to N) → 1, 0;
  // while rewrites are batched it may hold the mark back as it holds
  // rewrites (nullptr: the mark byte is written in place).
  int (*write_mark)(WorkFile& work, std::uint32_t record, char mark) = nullptr;
};

struct WorkFile {
  bool open = false;
  std::string name;  // Johab; drive prefix "A:" to "E:" when chosen interactively
  int file = -1;     // DOS handle, read and write (read only when read_only)
  // The file could only be opened for reading: it is shown, never changed.
  bool read_only = false;
  // Read only because another instance has it loaded for writing.
  bool held_elsewhere = false;
  bool dbase = false;
  const RecordFormat* format = nullptr;
  Structure structure;
  std::uint16_t record_length = 0;  // L
  std::uint16_t stride = 0;         // S
  std::int16_t reserved_word = 0;
  std::uint32_t record_count = 0;  // N, deleted records included
  std::uint32_t count_offset = 0;
  std::uint32_t data_start = 0;  // D
  std::uint32_t file_length = 0;
  std::uint32_t current_record = 1;
  // Index of the field under the cursor, set by the editing commands; the
  // input prompts read its type.
  int current_field = 0;
  RecordWindow window;
  std::array<std::uint32_t, kDeletedSlots> deleted{};  // 0 = empty slot
  // Set while a BatchedRewrites lives: record rewrites leave the sync of
  // the file to its end.
  bool rewrites_batched = false;
};

WorkFile& Work();
// Closes the file if one is open and empties everything: no work file.
// Also tells the line editor where the current field's type comes from.
// Record writes and loads clear the line editor's record_modified flag.
void ResetWorkFile();

// The mode a work file is opened with for writing: held against another
// instance's writes while it is open.
inline constexpr int kWorkFileMode = platform::dos::kReadWrite | platform::dos::kDenyWrite;

// A data file opened to become the work file.
struct WorkHandle {
  int handle = -1;  // -1: it cannot be opened at all
  bool read_only = false;
  bool held_elsewhere = false;  // read only because another instance holds it
};
// Opens `name` for reading and writing, held (kWorkFileMode); read only when
// it may not be written or another instance holds it.
WorkHandle OpenWorkHandle(std::string_view name);

bool WorkFileSet();
// Whether a work file is open read only: the record writers refuse every
// change to it (the commands ask first and say so).
bool WorkFileReadOnly();

// The name shown on the status line: the work file's name, or "작업화일 없음".
std::string_view WorkFileLabel();

// The field under the cursor (index clamped to the 14 descriptors).
FieldDef& CurrentField();
FieldType CurrentFieldType();

// A zeroed record buffer of L bytes.
RecordBuffer NewRecordBuffer();
// Field i's width + 4 bytes inside a record buffer (empty when the
// structure and the buffer do not agree).
std::span<char> FieldBytes(RecordBuffer& buffer, int field);
std::span<const char> FieldBytes(const RecordBuffer& buffer, int field);
std::string_view FieldText(const RecordBuffer& buffer, int field);
// Puts `text` (cut to the field width) as field i's value, NUL-padded.
void SetFieldText(RecordBuffer& buffer, int field, std::string_view text);

// Whether `record` is in the deleted table (the status line's "삭제").
bool IsMarkedDeleted(std::uint32_t record);

}  // namespace tables
