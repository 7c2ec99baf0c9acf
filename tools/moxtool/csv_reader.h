// Reading CSV text as RFC 4180 writes it: a file cut into pieces that end
// where rows end, and the rows of one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace moxtool {

// Reads CSV rows (quotes doubled inside quoted fields, CRLF or LF line ends)
// from a piece of the text, keeping the line each row starts on. The row's
// strings keep their room from row to row.
class CsvReader {
 public:
  CsvReader(std::string_view text, std::size_t first_line) : text_(text), line_(first_line) {}
  // → false at the end; `error` set for an unclosed quote. The row's values
  // are row[0 .. count).
  bool Next(std::vector<std::string>& row, std::size_t& count, std::size_t& line,
            std::string& error);
  // Whether the row read last was a line with nothing on it ("" is a value).
  bool Blank() const;
  // The line the next row starts on.
  std::size_t line() const { return line_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0, row_start_ = 0;
  std::size_t line_;
};

// A CSV file read a piece at a time: each piece is about `piece_bytes` long
// (longer when one row is) and ends where a row ends, at a line end outside
// quotes as CsvReader reads them, or at the end of the file. The bytes are
// as the file holds them: the quotes, commas and line ends the cuts depend
// on are never part of a character in UTF-8 or CP949. A row that runs on
// past `row_limit` bytes (a quote never closed, or no line end) is passed
// over without being held.
class CsvPieces {
 public:
  // `skip_bom`: a UTF-8 byte order mark at the start is left out.
  CsvPieces(std::FILE* file, std::size_t piece_bytes, std::size_t row_limit, bool skip_bom)
      : file_(file), piece_bytes_(piece_bytes), row_limit_(row_limit), skip_bom_(skip_bom) {}
  // The next piece into `piece` (its room reused) → false at the end of the
  // file or when reading fails (failed()).
  bool Next(std::string& piece);
  bool failed() const { return failed_; }
  // The file offset of the piece Next gave last.
  std::uint64_t offset() const { return offset_; }
  // Whether that piece was a row passed over for its length (the piece is
  // then empty), and the line ends the row held.
  bool overlong() const { return overlong_; }
  std::size_t overlong_lines() const { return overlong_lines_; }

 private:
  void Fill();
  void Scan();
  bool SkipRow(std::string& piece);
  // Leaves out the first `bytes` of pending_, counting their line ends.
  void Drop(std::size_t bytes);
  std::FILE* file_;
  std::size_t piece_bytes_, row_limit_;
  bool skip_bom_;
  bool overlong_ = false;
  std::size_t overlong_lines_ = 0;
  bool ended_ = false, failed_ = false;
  std::string pending_;  // read, not yet given out; starts where a row starts
  // How far pending_ is scanned, whether that point is inside quotes, and
  // where the last and the first row end seen lie (just past them; 0 for
  // none).
  std::size_t scanned_ = 0, row_end_ = 0, first_end_ = 0;
  bool quoted_ = false;
  std::uint64_t offset_ = 0, next_offset_ = 0;
};

}  // namespace moxtool
