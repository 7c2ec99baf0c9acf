#include "datafile/conversion.h"

#include <cstring>
#include <vector>

#include "datafile/dbase_records.h"
#include "datafile/rebuild.h"
#include "datafile/workfile.h"
#include "platform/file_replacement.h"

namespace datafile {

namespace {

// Converted records gathered before each write.
constexpr std::size_t kOutputChunk = std::size_t{1} << 22;

std::span<const std::uint8_t> AsBytes(const std::vector<char>& chars) {
  return {reinterpret_cast<const std::uint8_t*>(chars.data()), chars.size()};
}

}  // namespace

ConversionFailure ConvertToMox(std::string_view name, const HeaderQuestion& ask_texts) {
  const WorkFile& w = Work();
  if (!DbaseWorkFile()) return ConversionFailure::kNotDbase;
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(name);
  if (!file) return ConversionFailure::kOpen;
  const std::optional<HeaderTexts> texts = ask_texts();
  if (!texts) return ConversionFailure::kCancelled;

  // The header without its last byte, which is record 1's mark: each record
  // goes out as its mark and then its L - 1 value bytes.
  const std::vector<std::uint8_t> header = EncodeHeader(
      w.structure, w.record_length, 0, w.record_count, texts->title, texts->password);
  if (!file->Write(std::span(header).first(header.size() - 1))) return ConversionFailure::kWrite;
  const DbaseTable& table = TheDbaseTable();
  const std::size_t length = w.record_length;
  std::vector<char> out;
  out.reserve(kOutputChunk + length + 1);
  bool written = true;
  std::uint32_t converted = 0;
  const bool read = ScanRecords([&](std::uint32_t, bool deleted, std::span<const char> values) {
    if (!written) return;
    // The record's mark, then its buffer; the buffer's last byte (NUL) is
    // where the next record's mark goes.
    if (!out.empty()) out.pop_back();
    const std::size_t at = out.size();
    out.resize(at + 1 + length);
    out[at] = deleted ? kDeletedMark : '\0';
    DecodeDbaseRecord(table.header, table.encoding, values, std::span(out).subspan(at + 1, length));
    ++converted;
    if (out.size() >= kOutputChunk) {
      // Everything but the pending last byte.
      const char last = out.back();
      out.pop_back();
      written = file->Write(AsBytes(out));
      out.assign(1, last);
    }
  });
  // The clear mark of the slot after the last record.
  if (out.empty()) out.push_back('\0');
  if (!read || !written || converted != w.record_count || !file->Write(AsBytes(out)) ||
      !file->Commit())
    return ConversionFailure::kWrite;
  return ConversionFailure::kNone;
}

}  // namespace datafile
