#include "tables/sort_engine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <queue>
#include <thread>

#include "platform/scratch_file.h"

namespace tables {
namespace {

// Every record's composite key: the key texts packed end to end, each
// followed by a 0 byte, zeros up to the room of the longest texts, then the
// run rank and the position counted from the back, both as big-endian
// 32-bit numbers. A text ends at its first NUL, so comparing "text, 0" with
// memcmp decides as the NUL-padded texts do (a shorter text meets the 0
// where the longer has a character), and packing moves the second key's
// first bytes into the first eight when the first key is short. Comparing
// two composite keys with memcmp is the sort's order, and no two records
// have the same one.
class CompositeKeys {
 public:
  CompositeKeys(std::span<const SortKey> keys, std::uint32_t slot_size, std::uint32_t run_length)
      : keys_(keys.begin(), keys.end()), slot_size_(slot_size), run_length_(run_length) {
    for (const SortKey& k : keys_) text_size_ += k.size + 1;
  }
  std::size_t size() const { return text_size_ + 8; }

  void Make(const std::uint8_t* slot, std::uint32_t position, std::uint8_t* out) const {
    const std::uint8_t* values = slot + 1;
    const std::size_t value_size = slot_size_ > 0 ? slot_size_ - 1 : 0;
    std::uint8_t* at = out;
    for (const SortKey& k : keys_) {
      if (k.offset < value_size) {
        const std::size_t room = std::min<std::size_t>(k.size, value_size - k.offset);
        const void* end = std::memchr(values + k.offset, 0, room);
        const std::size_t n =
            end != nullptr ? static_cast<const std::uint8_t*>(end) - (values + k.offset) : room;
        std::memcpy(at, values + k.offset, n);
        at += n;
      }
      *at++ = 0;
    }
    std::memset(at, 0, static_cast<std::size_t>(out + text_size_ - at));
    const std::uint32_t run = position / run_length_;
    // The first merge puts run 2 before run 1; every later run comes after.
    const std::uint32_t rank = run == 0 ? 1 : run == 1 ? 0 : run;
    PutBigEndian(out + text_size_, rank);
    PutBigEndian(out + text_size_ + 4, ~position);
  }

 private:
  static void PutBigEndian(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
  }
  std::vector<SortKey> keys_;
  std::uint32_t slot_size_;
  std::uint32_t run_length_;
  std::size_t text_size_ = 0;
};

// The key bytes [at, at + 8) as a big-endian number (zeros past the key's
// end), so comparing numbers compares the bytes.
std::uint64_t WordOf(const std::uint8_t* key, std::size_t key_size, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = at; i < at + 8; ++i) v = v << 8 | (i < key_size ? key[i] : 0);
  return v;
}

// One entry a record: the first sixteen key bytes as two numbers, so most
// comparisons need no look at the key itself (whose reading is a cache
// miss), and where its key and slot are.
struct Entry {
  std::uint64_t prefix;
  std::uint64_t next;
  std::uint32_t index;
};

Entry EntryOf(const std::uint8_t* key, std::size_t key_size, std::uint32_t index) {
  return Entry{WordOf(key, key_size, 0), WordOf(key, key_size, 8), index};
}

// Sorts entries whose keys lie at keys + index * key_size.
class EntrySorter {
 public:
  EntrySorter(const std::uint8_t* keys, std::size_t key_size) : keys_(keys), key_size_(key_size) {}
  bool operator()(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.next != b.next) return a.next < b.next;
    return key_size_ > 16 &&
           std::memcmp(keys_ + static_cast<std::size_t>(a.index) * key_size_ + 16,
                       keys_ + static_cast<std::size_t>(b.index) * key_size_ + 16,
                       key_size_ - 16) < 0;
  }

 private:
  const std::uint8_t* keys_;
  std::size_t key_size_;
};

unsigned ThreadCount(const SortOptions& options, std::size_t n) {
  if (n < 200000) return 1;
  unsigned t = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
  return std::clamp(t, 1u, 8u);
}

void JoinAll(std::vector<std::thread>& workers) {
  for (std::thread& worker : workers) worker.join();
  workers.clear();
}

// Sorts the entries, in pieces on several threads merged pairwise when the
// table is large; `spare` is the room for the merges (kept by the caller,
// so the pieces of a large sort reuse it).
void SortEntries(std::vector<Entry>& entries, std::vector<Entry>& spare, const EntrySorter& less,
                 unsigned threads) {
  if (threads <= 1) {
    std::sort(entries.begin(), entries.end(), less);
    return;
  }
  const std::size_t n = entries.size();
  std::vector<std::size_t> bounds;
  for (unsigned i = 0; i <= threads; ++i) bounds.push_back(n * i / threads);
  {
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i)
      workers.emplace_back([&, i] {
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                  entries.begin() + static_cast<std::ptrdiff_t>(bounds[i + 1]), less);
      });
    JoinAll(workers);
  }
  spare.resize(n);
  while (bounds.size() > 2) {
    std::vector<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i + 1 < bounds.size(); i += 2) {
      const std::size_t lo = bounds[i];
      const std::size_t mid = bounds[i + 1];
      const std::size_t hi = i + 2 < bounds.size() ? bounds[i + 2] : mid;
      workers.emplace_back([&, lo, mid, hi] {
        std::merge(entries.begin() + static_cast<std::ptrdiff_t>(lo),
                   entries.begin() + static_cast<std::ptrdiff_t>(mid),
                   entries.begin() + static_cast<std::ptrdiff_t>(mid),
                   entries.begin() + static_cast<std::ptrdiff_t>(hi),
                   spare.begin() + static_cast<std::ptrdiff_t>(lo), less);
      });
      next.push_back(hi);
    }
    JoinAll(workers);
    entries.swap(spare);
    bounds = std::move(next);
  }
}

// A piece of the table: its records read, keyed and sorted in memory. One
// piece's buffers serve every piece of a large sort in turn, so their pages
// are set up once.
struct SortedPiece {
  std::vector<std::uint8_t> slots;
  std::vector<std::uint8_t> keys;
  std::vector<Entry> order;
  std::vector<Entry> spare;
};

bool ReadPiece(SlotReader& reader, const CompositeKeys& composite, std::uint32_t first,
               std::uint32_t count, std::uint32_t slot_size, unsigned threads, SortedPiece& piece) {
  const std::size_t key_size = composite.size();
  piece.slots.resize(static_cast<std::size_t>(count) * slot_size);
  piece.keys.resize(static_cast<std::size_t>(count) * key_size);
  piece.order.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> slot = reader.Next();
    if (slot.empty()) return false;
    std::uint8_t* copy = piece.slots.data() + static_cast<std::size_t>(i) * slot_size;
    std::memcpy(copy, slot.data(), slot_size);
    std::uint8_t* key = piece.keys.data() + static_cast<std::size_t>(i) * key_size;
    composite.Make(copy, first + i, key);
    piece.order[i] = EntryOf(key, key_size, i);
  }
  SortEntries(piece.order, piece.spare, EntrySorter(piece.keys.data(), key_size), threads);
  return true;
}

void Report(const SortOptions& options, std::uint32_t written) {
  if (options.progress) options.progress(written);
}

SortResult SortInMemory(const TableLayout& layout, const CompositeKeys& composite,
                        SlotReader& reader, BufferedWriter& out, const SortOptions& options) {
  SortedPiece piece;
  if (!ReadPiece(reader, composite, 0, layout.record_count, layout.slot_size,
                 ThreadCount(options, layout.record_count), piece))
    return SortResult::kReadFailed;
  std::uint32_t written = 0;
  for (const Entry& e : piece.order) {
    const std::span<const std::uint8_t> slot(
        piece.slots.data() + static_cast<std::size_t>(e.index) * layout.slot_size,
        layout.slot_size);
    if (!out.Put(slot)) return SortResult::kWriteFailed;
    if (++written % 65536 == 0) Report(options, written);
  }
  return SortResult::kDone;
}

// What a sorted piece keeps in its scratch file for each record: the slot
// and its position in the table (4 bytes, in this machine's order). The
// merge makes the composite key again from the two, so the keys are never
// written.
constexpr std::size_t kPositionSize = sizeof(std::uint32_t);

// Writes a sorted piece into a new scratch file.
std::optional<platform::ScratchFile> WritePiece(const SortedPiece& piece, std::uint32_t first,
                                                std::uint32_t slot_size,
                                                const std::string& scratch_dir) {
  std::optional<platform::ScratchFile> file = platform::ScratchFile::Create(scratch_dir);
  if (!file) return std::nullopt;
  constexpr std::size_t kChunk = std::size_t{4} << 20;
  const std::size_t entry_size = slot_size + kPositionSize;
  std::vector<std::uint8_t> chunk(std::max(kChunk, entry_size));
  std::size_t used = 0;
  for (const Entry& e : piece.order) {
    if (used + entry_size > chunk.size()) {
      if (!file->Append(std::span(chunk.data(), used))) return std::nullopt;
      used = 0;
    }
    std::memcpy(chunk.data() + used,
                piece.slots.data() + static_cast<std::size_t>(e.index) * slot_size, slot_size);
    const std::uint32_t position = first + e.index;
    std::memcpy(chunk.data() + used + slot_size, &position, kPositionSize);
    used += entry_size;
  }
  if (!file->Append(std::span(chunk.data(), used))) return std::nullopt;
  return file;
}

// One sorted piece in a scratch file, read back in large sequential reads;
// the current record's composite key is made as it comes up.
class PieceReader {
 public:
  PieceReader(platform::ScratchFile file, const CompositeKeys& composite, std::uint32_t slot_size,
              std::size_t buffer_bytes)
      : file_(std::move(file)),
        composite_(&composite),
        slot_size_(slot_size),
        entry_size_(slot_size + kPositionSize),
        per_fill_(std::max<std::size_t>(1, buffer_bytes / entry_size_)),
        key_(composite.size()) {}

  // Moves to the first or next record → false at the end or on a read
  // error (failed()).
  bool Next() {
    if (started_) ++at_;
    started_ = true;
    if (at_ >= filled_) {
      const std::uint64_t remaining = file_.size() - next_offset_;
      const std::size_t entries =
          static_cast<std::size_t>(std::min<std::uint64_t>(per_fill_, remaining / entry_size_));
      if (entries == 0) return false;
      buffer_.resize(entries * entry_size_);
      if (!file_.ReadAt(next_offset_, buffer_)) {
        failed_ = true;
        return false;
      }
      next_offset_ += buffer_.size();
      filled_ = entries;
      at_ = 0;
    }
    std::uint32_t position;
    std::memcpy(&position, Slot() + slot_size_, kPositionSize);
    composite_->Make(Slot(), position, key_.data());
    prefix_ = WordOf(key_.data(), key_.size(), 0);
    return true;
  }
  const std::uint8_t* Slot() const { return buffer_.data() + at_ * entry_size_; }
  const std::uint8_t* Key() const { return key_.data(); }
  std::uint64_t prefix() const { return prefix_; }
  bool failed() const { return failed_; }

 private:
  platform::ScratchFile file_;
  const CompositeKeys* composite_;
  std::uint32_t slot_size_;
  std::size_t entry_size_;
  std::size_t per_fill_;
  std::vector<std::uint8_t> buffer_;
  std::vector<std::uint8_t> key_;
  std::uint64_t prefix_ = 0;
  std::uint64_t next_offset_ = 0;
  std::size_t filled_ = 0, at_ = 0;
  bool started_ = false;
  bool failed_ = false;
};

SortResult SortThroughScratch(const TableLayout& layout, const CompositeKeys& composite,
                              SlotReader& reader, BufferedWriter& out, const SortOptions& options,
                              std::uint32_t piece_records) {
  const std::size_t key_size = composite.size();
  std::vector<platform::ScratchFile> files;
  {
    SortedPiece piece;
    for (std::uint32_t first = 0; first < layout.record_count; first += piece_records) {
      const std::uint32_t count = std::min(piece_records, layout.record_count - first);
      if (!ReadPiece(reader, composite, first, count, layout.slot_size,
                     ThreadCount(options, count), piece))
        return SortResult::kReadFailed;
      std::optional<platform::ScratchFile> file =
          WritePiece(piece, first, layout.slot_size, options.scratch_dir);
      if (!file) return SortResult::kNoScratchSpace;
      files.push_back(std::move(*file));
    }
  }

  // One k-way pass over the pieces, smallest composite key first; half the
  // budget is shared by the pieces' read buffers.
  const std::size_t buffer_bytes = std::clamp<std::size_t>(
      options.memory_budget / 2 / std::max<std::size_t>(1, files.size()), 64 << 10, 8 << 20);
  std::vector<PieceReader> pieces;
  pieces.reserve(files.size());
  for (auto& f : files) pieces.emplace_back(std::move(f), composite, layout.slot_size, buffer_bytes);
  auto greater = [&](std::size_t a, std::size_t b) {
    if (pieces[a].prefix() != pieces[b].prefix()) return pieces[a].prefix() > pieces[b].prefix();
    return std::memcmp(pieces[a].Key() + 8, pieces[b].Key() + 8, key_size - 8) > 0;
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(greater)> heap(greater);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].Next()) heap.push(i);
    if (pieces[i].failed()) return SortResult::kNoScratchSpace;
  }
  std::uint32_t written = 0;
  while (!heap.empty()) {
    const std::size_t i = heap.top();
    heap.pop();
    if (!out.Put(std::span(pieces[i].Slot(), layout.slot_size))) return SortResult::kWriteFailed;
    if (++written % 65536 == 0) Report(options, written);
    if (pieces[i].Next()) heap.push(i);
    if (pieces[i].failed()) return SortResult::kNoScratchSpace;
  }
  return written == layout.record_count ? SortResult::kDone : SortResult::kReadFailed;
}

}  // namespace

std::vector<SortKey> SortKeysFor(const Structure& structure, std::span<const int> fields) {
  std::vector<SortKey> keys;
  for (const int field : fields) {
    if (field < 0 || field >= structure.count) continue;
    keys.push_back(KeyOf(structure.fields[static_cast<std::size_t>(field)]));
  }
  return keys;
}

SortKey KeyOf(const FieldDef& field) {
  return SortKey{field.offset, static_cast<std::uint32_t>(std::max(0, field.width + kFieldPad))};
}

std::optional<std::uint64_t> ParseMemorySize(std::string_view text) {
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > (std::uint64_t{1} << 50)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (i == 0) return std::nullopt;
  std::string unit;
  for (; i < text.size(); ++i)
    unit += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  static constexpr std::pair<const char*, int> kUnits[] = {
      {"", 0},     {"B", 0},     {"K", 10},    {"KB", 10}, {"KIB", 10}, {"M", 20},
      {"MB", 20},  {"MIB", 20},  {"G", 30},    {"GB", 30}, {"GIB", 30}};
  for (const auto& [name, shift] : kUnits) {
    if (unit != name) continue;
    if (value > (std::uint64_t{1} << (62 - shift))) return std::nullopt;
    value <<= shift;
    return value >= (std::uint64_t{64} << 10) ? std::optional(value) : std::nullopt;
  }
  return std::nullopt;
}

std::uint64_t MachineSortMemory() {
  const char* setting = std::getenv("MODAON_SORT_MEMORY");
  const std::optional<std::uint64_t> budget =
      setting != nullptr ? ParseMemorySize(setting) : std::nullopt;
  return budget.value_or(SortOptions{}.memory_budget);
}

std::uint32_t RunLength(std::uint32_t slot_size) {
  std::uint32_t r = 102400 / (slot_size + 36);
  if (r < 700) r = 200000 / (slot_size + 36);
  return r + 2;
}

SortResult SortTable(const TableLayout& layout, std::span<const SortKey> keys, const ReadAt& input,
                     const WriteBytes& output, const SortOptions& options) {
  const CompositeKeys composite(keys, layout.slot_size, RunLength(layout.slot_size));
  BufferedWriter out(output);
  if (!CopyHeader(input, layout, out)) return SortResult::kReadFailed;
  SlotReader reader(input, layout);
  // What one record takes while it is sorted: its slot, its key, its entry.
  const std::uint64_t per_record = layout.slot_size + composite.size() + 2 * sizeof(Entry);
  const std::uint64_t fitting = std::max<std::uint64_t>(1, options.memory_budget / per_record);
  SortResult result;
  if (layout.record_count <= fitting)
    result = SortInMemory(layout, composite, reader, out, options);
  else
    result =
        SortThroughScratch(layout, composite, reader, out, options,
                           static_cast<std::uint32_t>(fitting));
  if (result != SortResult::kDone) return result;
  if (!PutEndMark(out) || !out.Flush()) return SortResult::kWriteFailed;
  Report(options, layout.record_count);
  return SortResult::kDone;
}

}  // namespace tables
