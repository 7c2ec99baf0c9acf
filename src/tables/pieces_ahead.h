// Going through a run of fixed-size records in order, a large piece at a
// time, so that memory holds a piece or two whatever the number of records:
// with the next piece read on a thread of its own while the caller works on
// the one it has, or with each piece read and worked on a slice per core.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tables {

class PiecesAhead {
 public:
  // Reads records [first, first + n) into `into` (n x the record size
  // bytes) → false when that fails.
  using ReadRecords = std::function<bool(std::uint64_t first, std::size_t n, char* into)>;

  // `count` records of `record_size` bytes, pieces of about `piece_bytes`
  // (at least one record).
  PiecesAhead(std::uint64_t count, std::size_t record_size, std::size_t piece_bytes,
              ReadRecords read);
  PiecesAhead(const PiecesAhead&) = delete;
  PiecesAhead& operator=(const PiecesAhead&) = delete;
  // Stops the reading thread (after a read under way).
  ~PiecesAhead();

  struct Piece {
    std::uint64_t first = 0;  // the index of its first record
    std::size_t count = 0;    // 0: there are no more records
    const char* bytes = nullptr;
  };
  // The most records a piece holds.
  std::size_t records_per_piece() const { return per_piece_; }
  // The next piece, valid until the call after this one; nullopt when its
  // read failed (and from then on).
  std::optional<Piece> Next();

 private:
  void ReadAll();
  std::uint64_t FirstOf(std::uint64_t piece) const { return piece * per_piece_; }
  std::size_t CountOf(std::uint64_t piece) const;

  std::uint64_t count_;
  std::size_t record_size_, per_piece_;
  std::uint64_t pieces_;
  ReadRecords read_;
  std::vector<char> buffers_[2];  // piece p goes into buffer p % 2
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t read_pieces_ = 0;  // pieces read so far
  std::uint64_t taken_ = 0;        // pieces handed out so far
  bool failed_ = false, stopping_ = false;
  std::thread reader_;
};

// Records [0, n) of a run of `record_size`-byte records that starts at byte
// `position` of the open DOS file `handle`, read into `into` and worked on
// a slice per thread (platform::ForEachSlice): each slice reads its own
// records and then calls work(begin, end) on them → false when a read
// failed (that slice's work is not done).
bool ReadAndWorkSlices(int handle, std::uint64_t position, std::size_t record_size, std::size_t n,
                       char* into, const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace tables
