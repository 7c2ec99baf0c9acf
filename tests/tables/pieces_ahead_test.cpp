/*
 * Checks that records handed out in pieces keep their order, and that reading stops after a
 * failure or when the caller leaves early. The tests supply the read function and call Next()
 * repeatedly: a piece with count 0 is the end, an empty optional a failed read. ReadLetters
 * derives each byte from the record number, so a skipped record shows in the data.
 */
#include "tables/pieces_ahead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tables {
namespace {

// Records of 3 bytes, record i holding "xyz" with x = 'a' + i % 26.
bool ReadLetters(std::uint64_t first, std::size_t n, char* into) {
  for (std::size_t r = 0; r < n; ++r) std::memset(into + 3 * r, 'a' + (first + r) % 26, 3);
  return true;
}

TEST(PiecesAhead, HandsOutEveryRecordOnceInOrder) {
  // A piece of 31 bytes has room for 10 whole records of 3 and one of 1 byte for none, yet every
  // record must come out.
  const struct {
    std::uint64_t count;
    std::size_t piece_bytes;
  } cases[] = {{0, 30}, {1, 30}, {10, 30}, {11, 30}, {1000, 31}, {5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " records, pieces of " + std::to_string(c.piece_bytes));
    PiecesAhead pieces(c.count, 3, c.piece_bytes, &ReadLetters);
    std::uint64_t next = 0;
    for (;;) {
      const std::optional<PiecesAhead::Piece> piece = pieces.Next();
      ASSERT_TRUE(piece);
      if (piece->count == 0) break;
      EXPECT_EQ(piece->first, next);
      EXPECT_LE(piece->count, pieces.records_per_piece());
      for (std::size_t r = 0; r < piece->count; ++r)
        ASSERT_EQ(piece->bytes[3 * r + 2], static_cast<char>('a' + (next + r) % 26));
      next += piece->count;
    }
    EXPECT_EQ(next, c.count);
  }
}

TEST(PiecesAhead, AFailedReadEndsTheRunAfterThePiecesReadBeforeIt) {
  PiecesAhead pieces(100, 3, 30, [](std::uint64_t first, std::size_t n, char* into) {
    return first < 40 && ReadLetters(first, n, into);
  });
  for (std::uint64_t first = 0; first < 40; first += 10) {
    const std::optional<PiecesAhead::Piece> piece = pieces.Next();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->first, first);
  }
  EXPECT_FALSE(pieces.Next());
  // Asked a second time because the failure has to last.
  EXPECT_FALSE(pieces.Next());
}

TEST(PiecesAhead, StopsReadingWhenLeftPartWay) {
  int reads = 0;
  {
    // The inner scope destroys the reader before the count is checked; reads is captured by
    // reference and has to outlive it.
    PiecesAhead pieces(1000, 3, 30, [&reads](std::uint64_t first, std::size_t n, char* into) {
      ++reads;
      return ReadLetters(first, n, into);
    });
    ASSERT_TRUE(pieces.Next());
  }
  // The piece handed out and at most the two read ahead of the caller.
  EXPECT_LE(reads, 3);
}

}  // namespace
}  // namespace tables
