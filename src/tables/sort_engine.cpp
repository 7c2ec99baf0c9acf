#include "tables/sort_engine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <queue>
#include <thread>

#include "platform/scratch_file.h"

namespace tables {
namespace {

// Every record's composite key: the key texts, each NUL-padded to its size,
// then the run rank and the position counted from the back, both as
// big-endian 32-bit numbers. Comparing two of them with memcmp is the sort's
// order, and no two records have the same one.
class CompositeKeys {
 public:
  CompositeKeys(std::span<const SortKey> keys, std::uint32_t slot_size, std::uint32_t run_length)
      : keys_(keys.begin(), keys.end()), slot_size_(slot_size), run_length_(run_length) {
    for (const SortKey& k : keys_) text_size_ += k.size;
  }
  std::size_t size() const { return text_size_ + 8; }

  void Make(std::span<const std::uint8_t> slot, std::uint32_t position, std::uint8_t* out) const {
    const std::uint8_t* values = slot.data() + 1;
    const std::size_t value_size = slot_size_ > 0 ? slot_size_ - 1 : 0;
    for (const SortKey& k : keys_) {
      std::size_t n = 0;
      if (k.offset < value_size) {
        const std::size_t room = std::min<std::size_t>(k.size, value_size - k.offset);
        const void* end = std::memchr(values + k.offset, 0, room);
        n = end != nullptr ? static_cast<const std::uint8_t*>(end) - (values + k.offset) : room;
        std::memcpy(out, values + k.offset, n);
      }
      std::memset(out + n, 0, k.size - n);
      out += k.size;
    }
    const std::uint32_t run = position / run_length_;
    // The first merge puts run 2 before run 1; every later run comes after.
    const std::uint32_t rank = run == 0 ? 1 : run == 1 ? 0 : run;
    PutBigEndian(out, rank);
    PutBigEndian(out + 4, ~position);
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

// One entry a record: the first eight key bytes as a number, so most
// comparisons need no memcmp, and where its key and slot are.
struct Entry {
  std::uint64_t prefix;
  std::uint32_t index;
};

std::uint64_t PrefixOf(const std::uint8_t* key) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | key[i];
  return v;
}

// Sorts entries whose keys lie at keys + index * key_size.
class EntrySorter {
 public:
  EntrySorter(const std::uint8_t* keys, std::size_t key_size) : keys_(keys), key_size_(key_size) {}
  bool operator()(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return std::memcmp(keys_ + static_cast<std::size_t>(a.index) * key_size_ + 8,
                       keys_ + static_cast<std::size_t>(b.index) * key_size_ + 8,
                       key_size_ - 8) < 0;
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
// table is large.
void SortEntries(std::vector<Entry>& entries, const EntrySorter& less, unsigned threads) {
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
  std::vector<Entry> other(n);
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
                   other.begin() + static_cast<std::ptrdiff_t>(lo), less);
      });
      next.push_back(hi);
    }
    JoinAll(workers);
    entries.swap(other);
    bounds = std::move(next);
  }
}

// A piece of the table: its records read, keyed and sorted in memory.
struct SortedPiece {
  std::vector<std::uint8_t> slots;
  std::vector<std::uint8_t> keys;
  std::vector<Entry> order;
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
    std::memcpy(piece.slots.data() + static_cast<std::size_t>(i) * slot_size, slot.data(),
                slot_size);
    std::uint8_t* key = piece.keys.data() + static_cast<std::size_t>(i) * key_size;
    composite.Make(slot, first + i, key);
    piece.order[i] = Entry{PrefixOf(key), i};
  }
  SortEntries(piece.order, EntrySorter(piece.keys.data(), key_size), threads);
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

// One sorted piece in a scratch file, read back entry by entry (key, then
// slot) through a buffer.
class PieceReader {
 public:
  PieceReader(platform::ScratchFile file, std::size_t entry_size, std::size_t buffer_bytes)
      : file_(std::move(file)),
        entry_size_(entry_size),
        per_fill_(std::max<std::size_t>(1, buffer_bytes / entry_size)) {}

  // The current entry, or nullptr at the end (or on a read error: failed()).
  const std::uint8_t* Current() {
    if (at_ >= filled_) {
      const std::uint64_t remaining = file_.size() - next_offset_;
      const std::size_t entries =
          static_cast<std::size_t>(std::min<std::uint64_t>(per_fill_, remaining / entry_size_));
      if (entries == 0) return nullptr;
      buffer_.resize(entries * entry_size_);
      if (!file_.ReadAt(next_offset_, buffer_)) {
        failed_ = true;
        return nullptr;
      }
      next_offset_ += buffer_.size();
      filled_ = entries;
      at_ = 0;
    }
    return buffer_.data() + at_ * entry_size_;
  }
  void Advance() { ++at_; }
  bool failed() const { return failed_; }

 private:
  platform::ScratchFile file_;
  std::size_t entry_size_;
  std::size_t per_fill_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t next_offset_ = 0;
  std::size_t filled_ = 0, at_ = 0;
  bool failed_ = false;
};

SortResult SortThroughScratch(const TableLayout& layout, const CompositeKeys& composite,
                              SlotReader& reader, BufferedWriter& out, const SortOptions& options,
                              std::uint32_t piece_records) {
  const std::size_t key_size = composite.size();
  const std::size_t entry_size = key_size + layout.slot_size;
  std::vector<platform::ScratchFile> files;
  for (std::uint32_t first = 0; first < layout.record_count; first += piece_records) {
    const std::uint32_t count = std::min(piece_records, layout.record_count - first);
    SortedPiece piece;
    if (!ReadPiece(reader, composite, first, count, layout.slot_size, ThreadCount(options, count),
                   piece))
      return SortResult::kReadFailed;
    std::optional<platform::ScratchFile> file = platform::ScratchFile::Create(options.scratch_dir);
    if (!file) return SortResult::kNoScratchSpace;
    std::vector<std::uint8_t> chunk;
    chunk.reserve(std::min<std::size_t>(std::size_t{1} << 20, count * entry_size) + entry_size);
    for (const Entry& e : piece.order) {
      const std::uint8_t* key = piece.keys.data() + static_cast<std::size_t>(e.index) * key_size;
      const std::uint8_t* slot =
          piece.slots.data() + static_cast<std::size_t>(e.index) * layout.slot_size;
      chunk.insert(chunk.end(), key, key + key_size);
      chunk.insert(chunk.end(), slot, slot + layout.slot_size);
      if (chunk.size() >= (std::size_t{1} << 20)) {
        if (!file->Append(chunk)) return SortResult::kNoScratchSpace;
        chunk.clear();
      }
    }
    if (!file->Append(chunk)) return SortResult::kNoScratchSpace;
    files.push_back(std::move(*file));
  }

  // One k-way pass over the pieces, smallest composite key first.
  const std::size_t buffer_bytes = std::max<std::size_t>(
      entry_size, options.memory_budget / 2 / std::max<std::size_t>(1, files.size()));
  std::vector<PieceReader> pieces;
  pieces.reserve(files.size());
  for (auto& f : files)
    pieces.emplace_back(std::move(f), entry_size, std::min<std::size_t>(buffer_bytes, 4 << 20));
  auto greater = [&](std::size_t a, std::size_t b) {
    return std::memcmp(pieces[a].Current(), pieces[b].Current(), key_size) > 0;
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(greater)> heap(greater);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].Current() != nullptr) heap.push(i);
    if (pieces[i].failed()) return SortResult::kNoScratchSpace;
  }
  std::uint32_t written = 0;
  while (!heap.empty()) {
    const std::size_t i = heap.top();
    heap.pop();
    if (!out.Put(std::span(pieces[i].Current() + key_size, layout.slot_size)))
      return SortResult::kWriteFailed;
    if (++written % 65536 == 0) Report(options, written);
    pieces[i].Advance();
    if (pieces[i].Current() != nullptr) heap.push(i);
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
                           static_cast<std::uint32_t>(std::max<std::uint64_t>(1, fitting / 2)));
  if (result != SortResult::kDone) return result;
  if (!PutEndMark(out) || !out.Flush()) return SortResult::kWriteFailed;
  Report(options, layout.record_count);
  return SortResult::kDone;
}

}  // namespace tables
