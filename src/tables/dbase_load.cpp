#include "tables/dbase_load.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/parallel.h"
#include "tables/dbase_encoding.h"
#include "tables/dbase_records.h"
#include "tables/file_names.h"
#include "tables/pieces_ahead.h"

namespace tables {

namespace {

namespace dos = platform::dos;
namespace codec = platform::text_codec;

constexpr std::size_t kScanChunk = std::size_t{1} << 22;
constexpr long kMaxCodePageFile = 64;

std::string_view NameText(const DbaseField& field) {
  const auto end = std::find(field.name.begin(), field.name.end(), '\0');
  return {field.name.data(), static_cast<std::size_t>(end - field.name.begin())};
}

// The text of NAME.CPG beside the table, when there is one.
std::optional<std::string> CodePageFile(std::string_view name) {
  const std::string cpg = WithExtension(name, "CPG");
  if (!dos::Exists(cpg)) return std::nullopt;
  const int handle = dos::Open(cpg, dos::kReadOnly);
  if (handle < 0) return std::nullopt;
  std::string text(kMaxCodePageFile, '\0');
  const long got = dos::Read(handle, text.data(), kMaxCodePageFile);
  dos::Close(handle);
  if (got <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::optional<TextEncoding> DeclaredEncoding(std::string_view name, const DbaseHeader& header) {
  if (const std::optional<std::string> text = CodePageFile(name))
    if (const std::optional<TextEncoding> said = EncodingOfCodePageFile(*text)) return said;
  return EncodingOfLanguageDriver(header.language_driver);
}

// Every field name and every value of every record, in large pieces,
// until the text has ruled out every candidate → false when a read fails.
// Each of the machine's cores reads and scans a slice of a piece.
bool ScanText(int handle, const DbaseHeader& header, EncodingScan& scan) {
  for (const DbaseField& f : header.fields) scan.Add(NameText(f));
  const std::size_t stride = header.record_length;
  const std::size_t per_piece = std::max<std::size_t>(1, kScanChunk / stride);
  std::vector<char> piece(std::min<std::size_t>(per_piece, header.record_count) * stride);
  std::mutex merging;
  for (std::uint32_t done = 0; done < header.record_count && !scan.Decided();) {
    const std::size_t records = std::min<std::size_t>(per_piece, header.record_count - done);
    const EncodingScan known = scan;  // each slice starts from what is known
    const bool read = ReadAndWorkSlices(
        handle, header.header_length + std::uint64_t{done} * stride, stride, records, piece.data(),
        [&](std::size_t begin, std::size_t end) {
          const std::string_view bytes(piece.data() + begin * stride, (end - begin) * stride);
          // Most tables are ASCII: a slice without a high byte says nothing.
          if (codec::IsValid(TextEncoding::kAscii, bytes)) return;
          EncodingScan part = known;
          for (std::size_t r = 0; r < end - begin && !part.Decided(); ++r)
            for (const DbaseField& f : header.fields)
              part.Add(bytes.substr(r * stride + 1 + f.offset, f.width));
          const std::lock_guard<std::mutex> lock(merging);
          scan.Merge(part);
        });
    if (!read) return false;
    done += static_cast<std::uint32_t>(records);
  }
  return true;
}

// A refused field's name for the message: in the declared encoding, else
// UTF-8 when it is valid UTF-8, else CP949.
std::string RefusedFieldName(const DbaseField& field, std::optional<TextEncoding> declared) {
  const std::string_view name = NameText(field);
  TextEncoding encoding = TextEncoding::kCp949;
  if (TrustedDeclaration(declared))
    encoding = *declared;
  else if (codec::IsValid(TextEncoding::kUtf8, name))
    encoding = TextEncoding::kUtf8;
  return codec::ToJohab(encoding, name);
}

DbaseLoadFailure FailureOf(DbaseRefusal refusal) {
  switch (refusal) {
    case DbaseRefusal::kNone:
      return DbaseLoadFailure::kNone;
    case DbaseRefusal::kRead:
      return DbaseLoadFailure::kRead;
    case DbaseRefusal::kMemo:
      return DbaseLoadFailure::kMemo;
    case DbaseRefusal::kTooManyFields:
      return DbaseLoadFailure::kTooManyFields;
    case DbaseRefusal::kTooWide:
      return DbaseLoadFailure::kTooWide;
    case DbaseRefusal::kFieldType:
      return DbaseLoadFailure::kFieldType;
  }
  return DbaseLoadFailure::kRead;
}

// The header's bytes: the first 32, then up to its stated length.
bool ReadHeaderBytes(int handle, long length, std::vector<std::uint8_t>& bytes) {
  bytes.assign(static_cast<std::size_t>(std::min<long>(length, kDbaseHeadSize)), 0);
  if (dos::Seek(handle, 0, dos::kSeekSet) != 0) return false;
  const long head = static_cast<long>(bytes.size());
  if (dos::Read(handle, bytes.data(), head) != head) return false;
  if (bytes.size() < kDbaseHeadSize) return true;
  const long stated = platform::ByteReader(bytes, 8).U16();  // H
  const long size = std::min(length, std::max<long>(stated, kDbaseHeadSize));
  bytes.resize(static_cast<std::size_t>(size));
  return dos::Read(handle, bytes.data() + head, size - head) == size - head;
}

}  // namespace

DbaseLoadResult LoadDbaseFile(std::string_view name) {
  ResetWorkFile();
  DbaseLoadResult result;
  // A table that may not be written, or that another instance holds, is
  // still shown.
  const WorkHandle opened = OpenWorkHandle(name);
  const int handle = opened.handle;
  if (handle < 0) {
    result.failure = DbaseLoadFailure::kOpen;
    return result;
  }
  const auto fail = [&](DbaseLoadFailure failure) {
    dos::Close(handle);
    result.failure = failure;
    return result;
  };
  const long length = dos::FileLength(handle);
  std::vector<std::uint8_t> bytes;
  if (length < 0 || !ReadHeaderBytes(handle, length, bytes)) return fail(DbaseLoadFailure::kRead);
  DbaseHeader header;
  const DbaseVerdict verdict = ParseDbaseHeader(bytes, static_cast<std::uint64_t>(length), header);
  const std::optional<TextEncoding> declared = DeclaredEncoding(name, header);
  if (verdict.refusal != DbaseRefusal::kNone) {
    if (verdict.field >= 0) {
      const DbaseField& f = header.fields[static_cast<std::size_t>(verdict.field)];
      result.field_name = RefusedFieldName(f, declared);
      result.field_type = f.type;
    }
    return fail(FailureOf(verdict.refusal));
  }
  EncodingScan scan(declared);
  if (!ScanText(handle, header, scan)) return fail(DbaseLoadFailure::kRead);
  const std::optional<TextEncoding> encoding = scan.Result();
  if (!encoding) return fail(DbaseLoadFailure::kText);

  WorkFile& w = Work();
  w.structure = DbaseStructure(header, *encoding);
  w.record_length = static_cast<std::uint16_t>(RecordLengthOf(w.structure));
  w.stride = header.record_length;
  w.reserved_word = 0;
  w.record_count = header.record_count;
  w.count_offset = kDbaseCountOffset;
  w.data_start = static_cast<std::uint32_t>(header.header_length) + 1;
  // The table ends after its last whole record's bytes, with the end byte.
  w.file_length = w.data_start + header.record_count * static_cast<std::uint32_t>(w.stride);
  w.name.assign(name);
  w.file = handle;
  w.read_only = opened.read_only;
  w.held_elsewhere = opened.held_elsewhere;
  w.dbase = true;
  w.format = &kDbaseRecords;
  w.current_record = 1;
  w.open = true;
  TheDbaseTable() = DbaseTable{std::move(header), *encoding};
  return result;
}

}  // namespace tables
