#include "csv_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace moxtool {

bool CsvReader::Next(std::vector<std::string>& row, std::size_t& count, std::size_t& line,
                     std::string& error) {
  count = 0;
  if (pos_ >= text_.size()) return false;
  row_start_ = pos_;
  line = line_;
  auto field = [&]() -> std::string& {
    if (count == row.size()) row.emplace_back();
    row[count].clear();
    return row[count];
  };
  std::string* current = &field();
  bool quoted = false;
  for (;;) {
    if (pos_ >= text_.size()) {
      if (quoted) error = "a quoted value is not closed";
      ++count;
      return true;
    }
    const char c = text_[pos_++];
    if (quoted) {
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          *current += '"';
          ++pos_;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line_;
        *current += c;
      }
    } else if (c == '"' && current->empty()) {
      quoted = true;
    } else if (c == ',') {
      ++count;
      current = &field();
    } else if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
      continue;
    } else if (c == '\n') {
      ++line_;
      ++count;
      return true;
    } else {
      *current += c;
    }
  }
}

bool CsvReader::Blank() const {
  const std::string_view row = text_.substr(row_start_, pos_ - row_start_);
  return row.empty() || row == "\n" || row == "\r\n";
}

bool CsvPieces::Next(std::string& piece) {
  overlong_ = false;
  while (!ended_ && (pending_.size() < piece_bytes_ || row_end_ == 0)) {
    if (row_end_ == 0 && pending_.size() > row_limit_) return SkipRow(piece);
    Fill();
    Scan();
  }
  if (failed_) return false;
  const std::size_t cut = ended_ ? pending_.size() : row_end_;
  if (cut == 0) return false;
  offset_ = next_offset_;
  next_offset_ += cut;
  // The piece takes the buffer; the rest of the last row moves to the
  // piece's old one.
  piece.swap(pending_);
  pending_.assign(piece, cut);
  piece.resize(cut);
  scanned_ -= std::min(scanned_, cut);
  row_end_ = first_end_ = 0;
  return true;
}

bool CsvPieces::SkipRow(std::string& piece) {
  overlong_ = true;
  overlong_lines_ = 0;
  offset_ = next_offset_;
  // What is scanned goes, but for its last byte: a quote after it opens a
  // value or not by what comes before.
  while (first_end_ == 0 && !ended_) {
    Drop(scanned_ > 0 ? scanned_ - 1 : 0);
    Fill();
    Scan();
  }
  if (failed_) return false;
  Drop(first_end_ > 0 ? first_end_ : pending_.size());
  first_end_ = 0;
  piece.clear();
  return true;
}

void CsvPieces::Drop(std::size_t bytes) {
  overlong_lines_ +=
      static_cast<std::size_t>(std::count(pending_.begin(), pending_.begin() + bytes, '\n'));
  pending_.erase(0, bytes);
  next_offset_ += bytes;
  scanned_ -= std::min(scanned_, bytes);
  row_end_ -= std::min(row_end_, bytes);
  first_end_ -= std::min(first_end_, bytes);
}

void CsvPieces::Fill() {
  // The first read takes the whole mark, however small the pieces.
  const std::size_t want = std::max<std::size_t>(piece_bytes_, 3);
  const std::size_t had = pending_.size();
  pending_.resize(had + want);
  const std::size_t got = std::fread(pending_.data() + had, 1, want, file_);
  pending_.resize(had + got);
  if (got < want) {
    ended_ = true;
    failed_ = std::ferror(file_) != 0;
  }
  if (std::exchange(skip_bom_, false) && pending_.starts_with("\xEF\xBB\xBF")) {
    pending_.erase(0, 3);
    next_offset_ = 3;
  }
}

// Follows the quotes from where the last scan stopped: a quote opens a value
// only at a field's start (after a comma or a line end, or at a row's start),
// a doubled quote inside is one quote; every line end outside is a row end.
void CsvPieces::Scan() {
  const char* const text = pending_.data();
  const std::size_t size = pending_.size();
  std::size_t at = scanned_;
  // The offset just past a byte found.
  const auto past = [text](const void* found) {
    return static_cast<std::size_t>(static_cast<const char*>(found) - text) + 1;
  };
  while (at < size) {
    const void* found = std::memchr(text + at, '"', size - at);
    const std::size_t quote = found ? past(found) - 1 : size;
    if (!quoted_) {
      if (const void* end = ::memrchr(text + at, '\n', quote - at)) {
        if (first_end_ == 0) first_end_ = past(std::memchr(text + at, '\n', quote - at));
        row_end_ = past(end);
      }
      if (quote == size) {
        at = size;
        break;
      }
      quoted_ = quote == 0 || text[quote - 1] == ',' || text[quote - 1] == '\n';
      at = quote + 1;
    } else if (quote == size) {
      at = size;
    } else if (quote + 1 == size && !ended_) {
      at = quote;  // doubled or closing: the next read tells
      break;
    } else if (quote + 1 < size && text[quote + 1] == '"') {
      at = quote + 2;
    } else {
      quoted_ = false;
      at = quote + 1;
    }
  }
  scanned_ = at;
}

}  // namespace moxtool
