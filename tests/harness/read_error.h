// Makes the disk fail the reads of one file: while a ReadErrorIn lives,
// every read(2) or pread(2) of that file (the same file, under any name or
// handle) that starts at or beyond byte `from` fails with EIO, as a bad
// sector would. Other files and the bytes before `from` read as usual, so
// a header can still be read when the records cannot.
#pragma once

#include <cstdint>
#include <string>

namespace harness {

class ReadErrorIn {
 public:
  ReadErrorIn(const std::string& path, std::int64_t from);
  ~ReadErrorIn();
  ReadErrorIn(const ReadErrorIn&) = delete;
  ReadErrorIn& operator=(const ReadErrorIn&) = delete;

  // The reads refused so far.
  int refused() const;
};

}  // namespace harness
