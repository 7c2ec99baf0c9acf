#include "tables/conversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "tables/dbase_records.h"
#include "tables/mox_format.h"
#include "tables/pieces_ahead.h"
#include "tables/rebuild.h"
#include "tables/workfile.h"

namespace tables {

namespace {

namespace dos = platform::dos;

// Records [begin, end) of a piece of the dBASE work file, read as their
// flag and value bytes (`in`), as .MOX records: each its mark and the first
// L - 1 bytes of its buffer (`out`, L bytes a record).
void ConvertRecords(const WorkFile& w, const DbaseTable& table, std::size_t begin, std::size_t end,
                    const char* in, char* out) {
  const std::size_t stride = w.stride, length = w.record_length;
  std::vector<char> buffer(length);
  for (std::size_t r = begin; r < end; ++r) {
    const char* slot = in + r * stride;
    char* record = out + r * length;
    DecodeDbaseRecord(table.header, table.encoding, {slot + 1, stride - 1}, buffer);
    record[0] = slot[0] == kDeletedMark ? kDeletedMark : '\0';
    std::memcpy(record + 1, buffer.data(), length - 1);
  }
}

// Whether a dBASE date "YYYYMMDD" has a year outside 1950-2049 (a blank
// or malformed one has no year to lose).
bool LosesCentury(const char* date) {
  int year = 0;
  for (int i = 0; i < 4; ++i) {
    if (date[i] < '0' || date[i] > '9') return false;
    year = year * 10 + (date[i] - '0');
  }
  return year < 1950 || year > 2049;
}

// The dBASE work file's records in pieces of about kCopyChunkBytes, each
// read into `piece` and worked on a slice per core (its flag and value
// bytes, from the first of the piece), then handed to done(n) → false when
// a read failed or done said stop.
bool ForEachPiece(const WorkFile& w, std::vector<char>& piece,
                  const std::function<void(std::size_t, std::size_t)>& work,
                  const std::function<bool(std::size_t n)>& done) {
  const std::size_t per_piece = std::max<std::size_t>(1, kCopyChunkBytes / w.stride);
  piece.resize(std::min<std::size_t>(per_piece, w.record_count) * w.stride);
  for (std::uint32_t first = 1; first <= w.record_count;) {
    const std::size_t n = std::min<std::size_t>(per_piece, w.record_count - first + 1);
    if (!ReadAndWorkSlices(w.file, RecordPosition(w.data_start, w.stride, first) - 1, w.stride, n,
                           piece.data(), work) ||
        !done(n))
      return false;
    first += static_cast<std::uint32_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::uint32_t> CountCenturyLosses() {
  const WorkFile& w = Work();
  const DbaseHeader& header = TheDbaseTable().header;
  std::vector<std::uint16_t> dates;
  for (const DbaseField& f : header.fields)
    if (f.type == 'D') dates.push_back(f.offset);
  std::uint32_t lost = 0;
  if (dates.empty()) return lost;
  const std::size_t stride = w.stride;
  std::vector<char> piece;
  std::mutex adding;
  const bool read = ForEachPiece(
      w, piece,
      [&](std::size_t begin, std::size_t end) {
        std::uint32_t part = 0;
        for (std::size_t r = begin; r < end; ++r)
          for (const std::uint16_t offset : dates)
            part += LosesCentury(piece.data() + r * stride + 1 + offset) ? 1 : 0;
        const std::lock_guard hold(adding);
        lost += part;
      },
      [](std::size_t) { return true; });
  if (!read) return std::nullopt;
  return lost;
}

ConversionFailure ConvertToMox(std::string_view name, const HeaderQuestion& ask_texts,
                               const CenturyQuestion& ask_centuries) {
  const WorkFile& w = Work();
  if (!DbaseWorkFile()) return ConversionFailure::kNotDbase;
  if (ask_centuries) {
    const std::optional<std::uint32_t> lost = CountCenturyLosses();
    if (!lost) return ConversionFailure::kWrite;
    if (*lost > 0 && !ask_centuries(*lost)) return ConversionFailure::kCancelled;
  }
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(name);
  if (!file) return ConversionFailure::kOpen;
  const std::optional<HeaderTexts> texts = ask_texts();
  if (!texts) return ConversionFailure::kCancelled;

  // The header without its last byte, which is record 1's mark: each record
  // goes out as its mark and then its L - 1 value bytes; a clear mark ends
  // the file.
  const std::vector<std::uint8_t> header =
      EncodeHeader(w.structure, w.record_length, 0, w.record_count, texts->title, texts->password);
  if (!file->Write(std::span(header).first(header.size() - 1))) return ConversionFailure::kWrite;
  const std::size_t length = w.record_length;
  const std::size_t per_piece = std::max<std::size_t>(1, kCopyChunkBytes / w.stride);
  // Two output pieces: one is written while the next is converted.
  std::array<std::vector<char>, 2> out = {std::vector<char>(per_piece * length),
                                          std::vector<char>(per_piece * length)};
  std::future<bool> writing;
  const auto written = [&writing] { return !writing.valid() || writing.get(); };
  std::vector<char> in;
  int k = 0;
  bool ok = ForEachPiece(
      w, in,
      [&](std::size_t begin, std::size_t end) {
        ConvertRecords(w, TheDbaseTable(), begin, end, in.data(), out[k].data());
      },
      [&](std::size_t n) {
        if (!written()) return false;
        writing = std::async(std::launch::async, [&file, &chunk = out[k], n, length] {
          return file->Write(platform::AsBytes(std::span(chunk.data(), n * length)));
        });
        k ^= 1;
        return true;
      });
  ok = written() && ok;
  const std::uint8_t end_mark = 0;
  if (!ok || !file->Write(std::span(&end_mark, 1)) || !file->Commit())
    return ConversionFailure::kWrite;
  return ConversionFailure::kNone;
}

}  // namespace tables
