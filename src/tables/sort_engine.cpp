#include "tables/sort_engine.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "platform/large_pages.h"
#include "platform/scratch_file.h"
#include "platform/worker_pool.h"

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
    return key_size_ > 16 && std::memcmp(keys_ + static_cast<std::size_t>(a.index) * key_size_ + 16,
                                         keys_ + static_cast<std::size_t>(b.index) * key_size_ + 16,
                                         key_size_ - 16) < 0;
  }

 private:
  const std::uint8_t* keys_;
  std::size_t key_size_;
};

// The threads asked for, else the machine's for a piece large enough to
// repay starting them.
unsigned ThreadCount(const SortOptions& options, std::size_t n) {
  if (options.threads != 0) return std::clamp(options.threads, 1u, 8u);
  if (n < 100000) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Calls work(lo, hi) for consecutive parts of [0, n), one a thread of the
// pool (all of it on this thread when the pool has none).
template <class Work>
void InParts(std::size_t n, platform::WorkerPool& pool, const Work& work) {
  const unsigned parts = std::max(1u, pool.size());
  pool.Run(parts, [&](unsigned i) { work(n * i / parts, n * (i + 1) / parts); });
}

template <class T>
using LargeArray = std::vector<T, platform::LargePageAllocator<T>>;

// Sorts the entries, in pieces on the pool's threads merged pairwise;
// `spare` is the room for the merges (kept by the caller, so the pieces of
// a large sort reuse it).
void SortEntries(LargeArray<Entry>& entries, LargeArray<Entry>& spare, const EntrySorter& less,
                 platform::WorkerPool& pool) {
  if (pool.size() <= 1) {
    std::sort(entries.begin(), entries.end(), less);
    return;
  }
  const std::size_t n = entries.size();
  const unsigned parts = pool.size();
  std::vector<std::size_t> bounds;
  for (unsigned i = 0; i <= parts; ++i) bounds.push_back(n * i / parts);
  InParts(n, pool, [&](std::size_t lo, std::size_t hi) {
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(lo),
              entries.begin() + static_cast<std::ptrdiff_t>(hi), less);
  });
  spare.resize(n);
  while (bounds.size() > 2) {
    std::vector<std::size_t> next{0};
    for (std::size_t i = 2; i < bounds.size(); i += 2) next.push_back(bounds[i]);
    if (bounds.size() % 2 == 0) next.push_back(bounds.back());
    // Pair i merges [bounds[2i], bounds[2i+1]) with [bounds[2i+1], bounds[2i+2]),
    // or copies a last part that has no partner.
    pool.Run(static_cast<unsigned>(next.size() - 1), [&](unsigned pair) {
      const std::size_t lo = bounds[2 * pair];
      const std::size_t mid = bounds[2 * pair + 1];
      const std::size_t hi = 2 * pair + 2 < bounds.size() ? bounds[2 * pair + 2] : mid;
      std::merge(entries.begin() + static_cast<std::ptrdiff_t>(lo),
                 entries.begin() + static_cast<std::ptrdiff_t>(mid),
                 entries.begin() + static_cast<std::ptrdiff_t>(mid),
                 entries.begin() + static_cast<std::ptrdiff_t>(hi),
                 spare.begin() + static_cast<std::ptrdiff_t>(lo), less);
    });
    entries.swap(spare);
    bounds = std::move(next);
  }
}

// A piece of the table: its records read, keyed and sorted in memory. One
// piece's buffers serve every piece of a large sort in turn, so their pages
// are set up once.
struct SortedPiece {
  LargeArray<std::uint8_t> slots;
  LargeArray<std::uint8_t> keys;
  LargeArray<Entry> order;
  LargeArray<Entry> spare;
  LargeArray<std::uint8_t> gathered[2];  // the blocks of the output (OrderedOutput)
};

// The most bytes one read asks for.
constexpr std::size_t kReadChunk = std::size_t{64} << 20;

// Reads the slots [first, first + count) straight into the piece, makes
// their keys and entries on the threads, and sorts them.
bool ReadPiece(const ReadAt& input, const TableLayout& layout, const CompositeKeys& composite,
               std::uint32_t first, std::uint32_t count, platform::WorkerPool& pool,
               SortedPiece& piece) {
  const std::size_t slot_size = layout.slot_size;
  const std::size_t key_size = composite.size();
  piece.slots.resize(count * slot_size);
  piece.keys.resize(count * key_size);
  piece.order.resize(count);
  const std::uint64_t start = SlotPosition(layout, first);
  for (std::size_t at = 0; at < piece.slots.size(); at += kReadChunk) {
    const std::size_t n = std::min(kReadChunk, piece.slots.size() - at);
    if (!input(start + at, std::span(piece.slots.data() + at, n))) return false;
  }
  InParts(count, pool, [&](std::size_t lo, std::size_t hi) {
    for (std::size_t i = lo; i < hi; ++i) {
      std::uint8_t* key = piece.keys.data() + i * key_size;
      composite.Make(piece.slots.data() + i * slot_size, first + static_cast<std::uint32_t>(i),
                     key);
      piece.order[i] = EntryOf(key, key_size, static_cast<std::uint32_t>(i));
    }
  });
  SortEntries(piece.order, piece.spare, EntrySorter(piece.keys.data(), key_size), pool);
  return true;
}

void Report(const SortOptions& options, std::uint32_t written) {
  if (options.progress) options.progress(written);
}

// What a sorted piece keeps in its scratch file for each record: the slot
// and its position in the table (4 bytes, in this machine's order). The
// merge makes the composite key again from the two, so the keys are never
// written.
constexpr std::size_t kPositionSize = sizeof(std::uint32_t);

// The size of one gathering block of the output; every thread has two.
std::size_t BlockBytes(std::uint64_t budget, unsigned threads) {
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(
      budget / 16 / std::max(1u, threads), std::uint64_t{64} << 10, std::uint64_t{1} << 20));
}

// Hands a sorted piece's slots on in their order, in blocks: while this
// thread hands on one round of blocks, the threads gather the next round
// from the piece's slots (random reads, the slow part of the output).
class OrderedOutput {
 public:
  OrderedOutput(SortedPiece& piece, std::uint32_t slot_size, platform::WorkerPool& pool,
                std::uint64_t budget)
      : piece_(piece),
        slot_size_(slot_size),
        record_size_(slot_size),
        pool_(pool),
        threads_(std::max(1u, pool.size())) {
    const std::size_t block_bytes = BlockBytes(budget, threads_);
    per_block_ = std::max<std::size_t>(1, block_bytes / std::max<std::size_t>(1, record_size_));
    for (auto& set : piece.gathered) set.resize(threads_ * per_block_ * record_size_);
    sizes_[0].resize(threads_);
    sizes_[1].resize(threads_);
  }

  // → false as soon as `put` does.
  template <class Put>
  bool Write(const Put& put) {
    const std::size_t n = piece_.order.size();
    const std::size_t per_round = threads_ * per_block_;
    const std::size_t rounds = (n + per_round - 1) / per_round;
    if (rounds == 0) return true;
    std::size_t round = 0;
    const std::function<void(unsigned)> gather = [&](unsigned b) {
      Gather(round * threads_ + b, static_cast<int>(round % 2), b);
    };
    pool_.Run(threads_, gather);
    for (std::size_t r = 0; r < rounds; ++r) {
      round = r + 1;
      if (round < rounds) pool_.Start(threads_, gather);
      bool ok = true;
      for (unsigned b = 0; b < threads_ && ok; ++b) {
        const std::size_t bytes = sizes_[r % 2][b];
        if (bytes == 0) break;
        ok = put(std::span<const std::uint8_t>(
                     piece_.gathered[r % 2].data() + b * per_block_ * record_size_, bytes),
                 bytes / record_size_);
      }
      if (round < rounds) pool_.Wait();
      if (!ok) return false;
    }
    return true;
  }

 private:
  void Gather(std::size_t block, int set, std::size_t b) {
    const std::size_t n = piece_.order.size();
    const std::size_t lo = std::min(n, block * per_block_);
    const std::size_t hi = std::min(n, lo + per_block_);
    std::uint8_t* out = piece_.gathered[set].data() + b * per_block_ * record_size_;
    for (std::size_t i = lo; i < hi; ++i, out += record_size_) {
      const std::uint32_t index = piece_.order[i].index;
      std::memcpy(out, piece_.slots.data() + static_cast<std::size_t>(index) * slot_size_,
                  slot_size_);
    }
    sizes_[set][b] = (hi - lo) * record_size_;
  }

  SortedPiece& piece_;
  std::uint32_t slot_size_;
  std::size_t record_size_;
  platform::WorkerPool& pool_;
  unsigned threads_;
  std::size_t per_block_ = 1;
  std::vector<std::size_t> sizes_[2];
};

SortResult SortInMemory(const TableLayout& layout, const CompositeKeys& composite,
                        const ReadAt& input, BufferedWriter& out, const SortOptions& options,
                        platform::WorkerPool& pool) {
  SortedPiece piece;
  if (!ReadPiece(input, layout, composite, 0, layout.record_count, pool, piece))
    return SortResult::kReadFailed;
  std::uint32_t written = 0;
  const bool ok = OrderedOutput(piece, layout.slot_size, pool, options.memory_budget)
                      .Write([&](std::span<const std::uint8_t> block, std::size_t records) {
                        if (!out.Put(block)) return false;
                        written += static_cast<std::uint32_t>(records);
                        Report(options, written);
                        return true;
                      });
  return ok ? SortResult::kDone : SortResult::kWriteFailed;
}

// Every how many records of a sorted piece its composite key is kept, to
// find where a key falls in the piece without reading it.
constexpr std::uint32_t kSampleEvery = 64;

// A sorted piece in the scratch files: `count` records of the slot and the
// position, cut into consecutive segments, and the composite keys of its
// records 0, 64, 128, ...
struct ScratchPiece {
  // Records [first, first + count) of the piece, at `offset` in scratch file `file`.
  struct Segment {
    std::size_t file;
    std::uint64_t offset;
    std::uint32_t first, count;
  };
  std::vector<Segment> segments;
  std::uint32_t count = 0;
  std::vector<std::uint8_t> samples;
};

// The scratch files of a sort, one a thread: each thread writes its segment
// of every piece into its own file, so the system takes the pieces' pages
// on all the threads at once instead of one file's at a time.
class ScratchFiles {
 public:
  // nullopt when a file cannot be made.
  static std::optional<ScratchFiles> Create(const std::string& dir, unsigned count,
                                            std::size_t chunk_bytes) {
    ScratchFiles s;
    for (unsigned i = 0; i < count; ++i) {
      std::optional<platform::ScratchFile> file = platform::ScratchFile::Create(dir);
      if (!file) return std::nullopt;
      s.files_.push_back(std::move(*file));
      s.chunks_.emplace_back(chunk_bytes);
    }
    return s;
  }

  // Writes the sorted piece's records, each followed by its table position,
  // a segment a file on the pool's threads → false when a write fails.
  bool Write(const SortedPiece& piece, std::uint32_t first, std::uint32_t slot_size,
             platform::WorkerPool& pool, ScratchPiece& out) {
    const std::size_t record_size = slot_size + kPositionSize;
    const std::size_t parts = files_.size();
    const std::size_t n = piece.order.size();
    out.segments.resize(parts);
    std::atomic<bool> failed{false};
    pool.Run(static_cast<unsigned>(parts), [&](unsigned t) {
      const std::size_t lo = n * t / parts, hi = n * (t + 1) / parts;
      out.segments[t] = {t, files_[t].size(), static_cast<std::uint32_t>(lo),
                         static_cast<std::uint32_t>(hi - lo)};
      std::vector<std::uint8_t>& chunk = chunks_[t];
      const std::size_t per_chunk = std::max<std::size_t>(1, chunk.size() / record_size);
      chunk.resize(std::max(chunk.size(), record_size));
      for (std::size_t from = lo; from < hi && !failed; from += per_chunk) {
        const std::size_t to = std::min(hi, from + per_chunk);
        std::uint8_t* at = chunk.data();
        for (std::size_t i = from; i < to; ++i, at += record_size) {
          const std::uint32_t index = piece.order[i].index;
          std::memcpy(at, piece.slots.data() + static_cast<std::size_t>(index) * slot_size,
                      slot_size);
          const std::uint32_t position = first + index;
          std::memcpy(at + slot_size, &position, kPositionSize);
        }
        if (!files_[t].Append(std::span(chunk.data(), (to - from) * record_size))) failed = true;
      }
    });
    return !failed;
  }

  // Reads the piece's records [from, from + n) into `into` → false when
  // they cannot be read.
  bool Read(const ScratchPiece& piece, std::uint32_t from, std::uint32_t n, std::size_t record_size,
            std::uint8_t* into) const {
    for (const ScratchPiece::Segment& s : piece.segments) {
      const std::uint32_t lo = std::max(from, s.first);
      const std::uint32_t hi = std::min(from + n, s.first + s.count);
      if (lo >= hi) continue;
      if (!files_[s.file].ReadAt(s.offset + std::uint64_t{lo - s.first} * record_size,
                                 std::span(into + std::size_t{lo - from} * record_size,
                                           std::size_t{hi - lo} * record_size)))
        return false;
    }
    return true;
  }

 private:
  ScratchFiles() = default;
  std::vector<platform::ScratchFile> files_;
  std::vector<std::vector<std::uint8_t>> chunks_;
};

// The merge of sorted pieces, cut into ranges of the composite key that
// are merged on the pool's threads a round at a time: each range's records
// are read from every piece (a read a segment they lie in), sorted in
// memory and handed on in order, while this thread writes the round before.
class RangeMerge {
 public:
  RangeMerge(const ScratchFiles& files, std::vector<ScratchPiece>& pieces,
             const CompositeKeys& composite, std::uint32_t slot_size, platform::WorkerPool& pool,
             std::uint64_t budget)
      : files_(files),
        pieces_(pieces),
        composite_(composite),
        slot_size_(slot_size),
        record_size_(slot_size + kPositionSize),
        key_size_(composite.size()),
        pool_(pool),
        threads_(std::max(1u, pool.size())),
        work_(threads_) {
    // A range's records, keys, entries and output take about six times its
    // slots; the threads' ranges share the budget.
    range_records_ = std::max<std::uint64_t>(
        kSampleEvery, budget / 6 / threads_ / std::max<std::uint32_t>(1, slot_size));
  }

  // Finds the ranges → false when a scratch file cannot be read.
  bool Plan() {
    // Every sample, in key order; each range ends at a sample about
    // range_records_ records further on.
    std::vector<const std::uint8_t*> order;
    for (const ScratchPiece& p : pieces_)
      for (std::size_t at = 0; at < p.samples.size(); at += key_size_)
        order.push_back(p.samples.data() + at);
    std::sort(order.begin(), order.end(), [&](const std::uint8_t* a, const std::uint8_t* b) {
      return std::memcmp(a, b, key_size_) < 0;
    });
    // A range of `step` samples has at most (step + pieces) * 64 records;
    // it is kept at half the size asked for or more, so that many pieces
    // do not make many small ranges.
    const std::uint64_t slack = std::uint64_t{kSampleEvery} * pieces_.size();
    const std::size_t step = static_cast<std::size_t>(std::max<std::uint64_t>(
        {1, range_records_ / 2 / kSampleEvery,
         (range_records_ - std::min(range_records_, slack)) / kSampleEvery}));
    std::vector<const std::uint8_t*> ends;
    for (std::size_t i = step; i < order.size(); i += step) ends.push_back(order[i]);
    const std::size_t k = pieces_.size();
    bounds_.assign((ends.size() + 2) * k, 0);
    for (std::size_t p = 0; p < k; ++p) bounds_[(ends.size() + 1) * k + p] = pieces_[p].count;
    std::atomic<bool> failed{false};
    std::vector<std::uint8_t> none;
    pool_.Run(threads_, [&](unsigned t) {
      std::vector<std::uint8_t> record, key(key_size_);
      for (std::size_t e = t; e < ends.size(); e += threads_)
        for (std::size_t p = 0; p < k; ++p) {
          const std::optional<std::uint32_t> b = Below(pieces_[p], ends[e], record, key);
          if (!b) failed = true;
          bounds_[(e + 1) * k + p] = b.value_or(0);
        }
    });
    ranges_ = ends.size() + 1;
    // Room for the largest range, taken once.
    std::size_t most = 0;
    for (std::size_t r = 0; r < ranges_; ++r) most = std::max(most, RangeSize(r));
    for (Work& w : work_) {
      w.records.reserve(most * record_size_);
      w.keys.reserve(most * key_size_);
      w.order.reserve(most);
      for (auto& out : w.out) out.reserve(most * slot_size_);
    }
    return !failed;
  }

  // → kDone, or why it stopped.
  template <class Put>
  SortResult Write(const Put& put) {
    std::size_t round = 0;
    const std::function<void(unsigned)> merge = [&](unsigned t) {
      const std::size_t r = round * threads_ + t;
      Work& w = work_[t];
      w.out[round % 2].clear();
      if (r < ranges_ && !Merge(r, w, w.out[round % 2])) failed_ = true;
    };
    const std::size_t rounds = (ranges_ + threads_ - 1) / threads_;
    pool_.Run(threads_, merge);
    for (std::size_t r = 0; r < rounds; ++r) {
      round = r + 1;
      if (round < rounds) pool_.Start(threads_, merge);
      bool ok = !failed_;
      for (unsigned t = 0; t < threads_ && ok; ++t) {
        const LargeArray<std::uint8_t>& out = work_[t].out[r % 2];
        if (!out.empty()) ok = put(std::span<const std::uint8_t>(out), out.size() / slot_size_);
      }
      if (round < rounds) pool_.Wait();
      if (failed_) return SortResult::kNoScratchSpace;
      if (!ok) return SortResult::kWriteFailed;
    }
    return SortResult::kDone;
  }

 private:
  // One thread's room, kept from range to range.
  struct Work {
    LargeArray<std::uint8_t> records, keys;
    LargeArray<Entry> order;
    LargeArray<std::uint8_t> out[2];
  };

  void KeyOfRecord(const std::uint8_t* record, std::uint8_t* key) const {
    std::uint32_t position;
    std::memcpy(&position, record + slot_size_, kPositionSize);
    composite_.Make(record, position, key);
  }

  // How many of the piece's records have a composite key below `end`,
  // from its samples and a search of the records between two of them.
  std::optional<std::uint32_t> Below(const ScratchPiece& p, const std::uint8_t* end,
                                     std::vector<std::uint8_t>& record,
                                     std::vector<std::uint8_t>& key) const {
    std::size_t lo = 0, hi = p.samples.size() / key_size_;  // samples below: lo ... hi
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (std::memcmp(p.samples.data() + mid * key_size_, end, key_size_) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == 0) return 0;
    // Sample lo - 1 is below the end, sample lo (if any) is not: the records
    // between them are searched, a record a read.
    std::uint32_t below = static_cast<std::uint32_t>((lo - 1) * kSampleEvery + 1);
    std::uint32_t above =
        std::min<std::uint32_t>(p.count, static_cast<std::uint32_t>(lo * kSampleEvery));
    record.resize(record_size_);
    while (below < above) {
      const std::uint32_t mid = below + (above - below) / 2;
      if (!files_.Read(p, mid, 1, record_size_, record.data())) return std::nullopt;
      KeyOfRecord(record.data(), key.data());
      if (std::memcmp(key.data(), end, key_size_) < 0)
        below = mid + 1;
      else
        above = mid;
    }
    return below;
  }

  std::size_t RangeSize(std::size_t r) const {
    const std::size_t k = pieces_.size();
    std::size_t n = 0;
    for (std::size_t p = 0; p < k; ++p) n += bounds_[(r + 1) * k + p] - bounds_[r * k + p];
    return n;
  }

  bool Merge(std::size_t r, Work& w, LargeArray<std::uint8_t>& out) {
    const std::size_t k = pieces_.size();
    const std::size_t n = RangeSize(r);
    w.records.resize(n * record_size_);
    std::size_t at = 0;
    for (std::size_t p = 0; p < k; ++p) {
      const std::uint32_t from = bounds_[r * k + p];
      const std::uint32_t count = bounds_[(r + 1) * k + p] - from;
      if (!files_.Read(pieces_[p], from, count, record_size_, w.records.data() + at)) return false;
      at += std::size_t{count} * record_size_;
    }
    w.keys.resize(n * key_size_);
    w.order.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t* key = w.keys.data() + i * key_size_;
      KeyOfRecord(w.records.data() + i * record_size_, key);
      w.order[i] = EntryOf(key, key_size_, static_cast<std::uint32_t>(i));
    }
    std::sort(w.order.begin(), w.order.end(), EntrySorter(w.keys.data(), key_size_));
    out.resize(n * slot_size_);
    for (std::size_t i = 0; i < n; ++i)
      std::memcpy(out.data() + i * slot_size_,
                  w.records.data() + static_cast<std::size_t>(w.order[i].index) * record_size_,
                  slot_size_);
    return true;
  }

  const ScratchFiles& files_;
  std::vector<ScratchPiece>& pieces_;
  const CompositeKeys& composite_;
  std::uint32_t slot_size_;
  std::size_t record_size_;
  std::size_t key_size_;
  platform::WorkerPool& pool_;
  unsigned threads_;
  std::vector<Work> work_;
  std::uint64_t range_records_ = kSampleEvery;
  // Range r takes the records [bounds_[r * k + p], bounds_[(r + 1) * k + p])
  // of piece p.
  std::vector<std::uint32_t> bounds_;
  std::size_t ranges_ = 0;
  std::atomic<bool> failed_{false};
};

SortResult SortThroughScratch(const TableLayout& layout, const CompositeKeys& composite,
                              const ReadAt& input, BufferedWriter& out, const SortOptions& options,
                              std::uint32_t piece_records, platform::WorkerPool& pool) {
  const std::size_t key_size = composite.size();
  std::vector<ScratchPiece> pieces;
  const unsigned parts = std::max(1u, pool.size());
  std::optional<ScratchFiles> files =
      ScratchFiles::Create(options.scratch_dir, parts, BlockBytes(options.memory_budget, parts));
  if (!files) return SortResult::kNoScratchSpace;
  {
    SortedPiece piece;
    for (std::uint32_t first = 0; first < layout.record_count; first += piece_records) {
      const std::uint32_t count = std::min(piece_records, layout.record_count - first);
      if (!ReadPiece(input, layout, composite, first, count, pool, piece))
        return SortResult::kReadFailed;
      ScratchPiece& p = pieces.emplace_back(ScratchPiece{{}, count, {}});
      if (!files->Write(piece, first, layout.slot_size, pool, p))
        return SortResult::kNoScratchSpace;
      for (std::uint32_t rank = 0; rank < count; rank += kSampleEvery) {
        const std::uint8_t* key =
            piece.keys.data() + static_cast<std::size_t>(piece.order[rank].index) * key_size;
        p.samples.insert(p.samples.end(), key, key + key_size);
      }
    }
  }
  RangeMerge merge(*files, pieces, composite, layout.slot_size, pool, options.memory_budget);
  if (!merge.Plan()) return SortResult::kNoScratchSpace;
  std::uint32_t written = 0;
  const SortResult result =
      merge.Write([&](std::span<const std::uint8_t> block, std::size_t records) {
        if (!out.Put(block)) return false;
        written += static_cast<std::uint32_t>(records);
        Report(options, written);
        return true;
      });
  if (result != SortResult::kDone) return result;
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
      {"", 0},    {"B", 0},    {"K", 10}, {"KB", 10}, {"KIB", 10}, {"M", 20},
      {"MB", 20}, {"MIB", 20}, {"G", 30}, {"GB", 30}, {"GIB", 30}};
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
  // What one record takes while it is sorted: its slot, its key, its entry;
  // the budget less the gathering blocks of the output and a 64th for the
  // rest of the program is for the records.
  const std::uint64_t per_record = layout.slot_size + composite.size() + 2 * sizeof(Entry);
  const std::uint64_t blocks =
      2 * std::uint64_t{ThreadCount(options, layout.record_count)} *
      BlockBytes(options.memory_budget, ThreadCount(options, layout.record_count));
  const std::uint64_t fitting = std::max<std::uint64_t>(
      1, (options.memory_budget - std::min(blocks, options.memory_budget / 2) -
          options.memory_budget / 64) /
             per_record);
  const unsigned threads = ThreadCount(
      options, static_cast<std::size_t>(std::min<std::uint64_t>(layout.record_count, fitting)));
  platform::WorkerPool pool(threads > 1 ? threads : 0);
  SortResult result;
  if (layout.record_count <= fitting)
    result = SortInMemory(layout, composite, input, out, options, pool);
  else
    result = SortThroughScratch(layout, composite, input, out, options,
                                static_cast<std::uint32_t>(fitting), pool);
  if (result != SortResult::kDone) return result;
  if (!PutEndMark(out) || !out.Flush()) return SortResult::kWriteFailed;
  Report(options, layout.record_count);
  return SortResult::kDone;
}

}  // namespace tables
