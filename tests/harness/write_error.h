// Makes the disk fail one place of a file: while a WriteErrorAt lives, every
// write(2) that would start at byte `offset` of a regular file fails with
// EIO, as a bad sector would. Writes elsewhere go through. Unlike a file
// size limit this also fails a write over bytes the file already has, such
// as a header's record count written in place.
#pragma once

#include <cstdint>

namespace harness {

class WriteErrorAt {
 public:
  explicit WriteErrorAt(std::int64_t offset);
  ~WriteErrorAt();
  WriteErrorAt(const WriteErrorAt&) = delete;
  WriteErrorAt& operator=(const WriteErrorAt&) = delete;

  // The writes refused so far.
  int refused() const;
};

}  // namespace harness
