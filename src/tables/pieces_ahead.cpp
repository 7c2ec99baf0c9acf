/*
 * Runs a reader thread that fills two buffers in turn while the caller consumes them through Next.
 * The two sides meet in read_pieces_ and taken_, both guarded by mutex_, and wake each other
 * through changed_. ReadAndWorkSlices is separate from this and shares none of its state.
 */
#include "tables/pieces_ahead.h"

#include <algorithm>
#include <atomic>

#include "platform/dos.h"
#include "platform/parallel.h"

namespace tables {

// With 10 records of 100 bytes and pieces of 400 bytes, a piece holds 4 records and there are 3
// pieces, the last with 2.
PiecesAhead::PiecesAhead(std::uint64_t count, std::size_t record_size, std::size_t piece_bytes,
                         ReadRecords read)
    : count_(count),
      record_size_(record_size),
      per_piece_(std::max<std::size_t>(1, piece_bytes / std::max<std::size_t>(1, record_size))),
      pieces_((count + per_piece_ - 1) / per_piece_),
      read_(std::move(read)) {
  if (pieces_ == 0) return;
  // The first piece is never smaller than a later one, so its size fits them all; the buffers must
  // be sized before the thread starts.
  for (std::vector<char>& buffer : buffers_) buffer.resize(CountOf(0) * record_size_);
  reader_ = std::thread([this] { ReadAll(); });
}

PiecesAhead::~PiecesAhead() {
  if (!reader_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

std::size_t PiecesAhead::CountOf(std::uint64_t piece) const {
  return static_cast<std::size_t>(std::min<std::uint64_t>(per_piece_, count_ - FirstOf(piece)));
}

// Piece p may go into its buffer once piece p - 2, which was there, is
// given back: that is when the caller asks for piece p - 1.
void PiecesAhead::ReadAll() {
  for (std::uint64_t p = 0; p < pieces_; ++p) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Piece 2 shares buffer 0 with piece 0, so it waits until taken_ is 2, when the caller has
      // moved on to piece 1.
      changed_.wait(lock, [&] { return stopping_ || p < 2 || taken_ >= p; });
      if (stopping_) return;
    }
    // The read runs without the lock, so Next can hand out a finished piece meanwhile.
    const bool ok = read_(FirstOf(p), CountOf(p), buffers_[p % 2].data());
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (ok)
        read_pieces_ = p + 1;
      else
        failed_ = true;
    }
    changed_.notify_all();
    if (!ok) return;
  }
}

std::optional<PiecesAhead::Piece> PiecesAhead::Next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (taken_ >= pieces_) return Piece{count_, 0, nullptr};
  changed_.wait(lock, [&] { return read_pieces_ > taken_ || failed_; });
  // Pieces read before a failure are still handed out; nullopt comes only once they are used up.
  if (read_pieces_ <= taken_) return std::nullopt;
  const std::uint64_t p = taken_++;
  lock.unlock();
  changed_.notify_all();
  return Piece{FirstOf(p), CountOf(p), buffers_[p % 2].data()};
}

bool ReadAndWorkSlices(int handle, std::uint64_t position, std::size_t record_size, std::size_t n,
                       char* into, const std::function<void(std::size_t, std::size_t)>& work) {
  // Slices may fail on different threads, hence the atomic; one failure does not stop the others.
  std::atomic<bool> read{true};
  platform::ForEachSlice(n, [&](std::size_t begin, std::size_t end) {
    if (!platform::dos::ReadAtShared(handle, position + begin * record_size,
                                     into + begin * record_size, (end - begin) * record_size)) {
      read = false;
      return;
    }
    work(begin, end);
  });
  return read;
}

}  // namespace tables
