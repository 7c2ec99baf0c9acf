/*
 * Keeps a file of table structures: a 16-bit count, then entries laid end to end, each a fixed
 * head followed by its field definitions. ParseDictionary walks the entries and stops at the first
 * bad one, leaving `length` at the end of the last good one. DictionaryWith cuts the old bytes
 * there and appends a new entry, and RegisterEntry writes the result through a file replacement.
 * EntryOfFile takes an entry from an existing table's header, and CreateFromEntry turns an entry
 * back into a table without records.
 */
#include "tables/dictionary.h"

#include <algorithm>
#include <limits>

#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "tables/mox_format.h"

namespace tables {

namespace {

namespace dos = platform::dos;

// A structure is usable when a .MOX header made of it reads back whole.
bool UsableStructure(const DictionaryEntry& entry) {
  // A trial header with no records, title or password. Comparing the counts as well turns down a
  // header that parses but yields a different number of fields.
  const std::vector<std::uint8_t> header =
      EncodeHeader(entry.structure, entry.record_length, entry.reserved_word, 0, "", "");
  MoxHeader parsed;
  return ParseHeader(header, header.size(), parsed) == HeaderStatus::kOk &&
         parsed.structure.count == entry.structure.count;
}

// Stops at the first NUL, or takes the whole span when there is none: a name that fills its field
// is stored without a terminator.
std::string NameText(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), 0);
  return std::string(bytes.begin(), end);
}

}  // namespace

Dictionary ParseDictionary(std::span<const std::uint8_t> bytes) {
  Dictionary d;
  // Too short to hold an entry: a dictionary yet to be written.
  if (bytes.size() <= 4) {
    // Length 0 makes DictionaryWith start afresh, with a new count word and the entry right after
    // it.
    d.length = 0;
    return d;
  }
  platform::ByteReader in(bytes);
  const std::int16_t count = in.I16();
  d.length = in.Position();
  for (int i = 0; i < count; ++i) {
    const std::size_t at = d.length;
    if (!in.Has(kEntryHeadSize)) {
      d.damaged = true;
      break;
    }
    DictionaryEntry entry;
    entry.name = NameText(bytes.subspan(at, kEntryNameSize));
    in.Skip(kEntryNameSize);
    const std::uint32_t next = in.U32();
    entry.record_length = in.U16();
    const std::int16_t n = in.I16();
    entry.reserved_word = in.I16();
    entry.record_count = in.U32();
    // A negative n counts as 0 here, as the cast to size_t would otherwise give a huge offset; the
    // test below then refuses it.
    const std::size_t end =
        at + kEntryHeadSize + kFieldDefSize * static_cast<std::size_t>(std::max<int>(n, 0));
    // The stored offset of the next entry must be exactly where this one's definitions end, so
    // gaps and overlaps count as damage. Checking `end` against the file size also keeps the
    // subspans below within bounds.
    if (n < 1 || n > kMaxFields || next != end || end > bytes.size()) {
      d.damaged = true;
      break;
    }
    entry.structure.count = n;
    for (int f = 0; f < n; ++f)
      entry.structure.fields[static_cast<std::size_t>(f)] = DecodeFieldDef(
          bytes.subspan(at + kEntryHeadSize + kFieldDefSize * f).first<kFieldDefSize>());
    if (!UsableStructure(entry)) {
      d.damaged = true;
      break;
    }
    // The definitions were taken from `bytes` directly, so the reader still stands just after the
    // head and has to be moved on.
    in.Seek(end);
    d.length = end;
    d.entries.push_back(std::move(entry));
  }
  return d;
}

// `at` must be the offset the entry will have in the file: the next-entry offset is worked out
// from it, and ParseDictionary rejects an entry where the two disagree. Longer names are cut to
// the field and shorter ones filled with NULs.
std::vector<std::uint8_t> EncodeEntry(const DictionaryEntry& entry, std::uint32_t at) {
  const int n = std::clamp<int>(entry.structure.count, 0, kMaxFields);
  std::vector<std::uint8_t> bytes;
  platform::ByteWriter out(bytes);
  const std::size_t name = std::min(entry.name.size(), kEntryNameSize);
  for (std::size_t i = 0; i < name; ++i) out.U8(static_cast<std::uint8_t>(entry.name[i]));
  out.Zeros(kEntryNameSize - name);
  out.U32(at + static_cast<std::uint32_t>(kEntryHeadSize + kFieldDefSize * n));
  out.U16(entry.record_length);
  out.I16(static_cast<std::int16_t>(n));
  out.I16(entry.reserved_word);
  out.U32(entry.record_count);
  for (int f = 0; f < n; ++f)
    out.Bytes(EncodeFieldDef(entry.structure.fields[static_cast<std::size_t>(f)]));
  return bytes;
}

std::vector<std::uint8_t> DictionaryWith(std::span<const std::uint8_t> bytes,
                                         const Dictionary& dictionary,
                                         const DictionaryEntry& entry) {
  // Whatever follows the last parsed entry is dropped, so the new one joins on without a gap.
  std::vector<std::uint8_t> out(
      bytes.begin(), bytes.begin() + static_cast<long>(std::min(dictionary.length, bytes.size())));
  // Makes room for the count word when the dictionary is new.
  out.resize(std::max<std::size_t>(out.size(), 2));
  const auto count = static_cast<std::uint16_t>(dictionary.entries.size() + 1);
  // Low byte first: 300 entries (0x012C) are stored as 0x2C, 0x01.
  out[0] = static_cast<std::uint8_t>(count & 0xFF);
  out[1] = static_cast<std::uint8_t>(count >> 8);
  const std::vector<std::uint8_t> added =
      EncodeEntry(entry, static_cast<std::uint32_t>(out.size()));
  out.insert(out.end(), added.begin(), added.end());
  return out;
}

DictionaryFailure ReadDictionaryFile(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!dos::Exists(kDictionaryName)) return DictionaryFailure::kMissing;
  const int handle = dos::Open(kDictionaryName, dos::kReadOnly);
  if (handle < 0) return DictionaryFailure::kMissing;
  const long length = dos::FileLength(handle);
  bool read = length >= 0;
  if (read) {
    bytes.resize(static_cast<std::size_t>(length));
    read = dos::Read(handle, bytes.data(), length) == length;
  }
  dos::Close(handle);
  return read ? DictionaryFailure::kNone : DictionaryFailure::kMissing;
}

DictionaryFailure RegisterEntry(const DictionaryEntry& entry) {
  std::vector<std::uint8_t> bytes;
  const DictionaryFailure read = ReadDictionaryFile(bytes);
  // The read reports kMissing both for an absent file and for one that cannot be read. Only the
  // absent one may go on, with `bytes` empty; otherwise an unreadable dictionary would be replaced
  // by one holding just the new entry.
  if (read != DictionaryFailure::kNone && dos::Exists(kDictionaryName))
    return DictionaryFailure::kOpen;
  const Dictionary dictionary = ParseDictionary(bytes);
  // Appending to a damaged dictionary would cut off everything from the bad entry on. The count is
  // read back as a signed 16-bit value, so 32767 entries is the limit; one more would read as
  // negative.
  if (dictionary.damaged || dictionary.entries.size() >=
                                static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
    return DictionaryFailure::kRead;
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(kDictionaryName);
  if (!file) return DictionaryFailure::kOpen;
  if (!file->Write(DictionaryWith(bytes, dictionary, entry)) || !file->Commit())
    return DictionaryFailure::kWrite;
  return DictionaryFailure::kNone;
}

DictionaryFailure EntryOfFile(std::string_view name, DictionaryEntry& entry) {
  const int handle = dos::Open(name, dos::kReadOnly);
  if (handle < 0) return DictionaryFailure::kOpen;
  MoxHeader header;
  const HeaderStatus status = ReadHeader(handle, header);
  dos::Close(handle);
  if (status != HeaderStatus::kOk) return DictionaryFailure::kRead;
  // `entry` is filled only once the header has parsed, so a failure leaves the caller's entry
  // unchanged.
  entry.name = header.title;
  entry.record_length = header.record_length;
  entry.reserved_word = header.reserved_word;
  entry.record_count = header.record_count;
  entry.structure = header.structure;
  return DictionaryFailure::kNone;
}

DictionaryFailure CreateFromEntry(std::string_view name, const DictionaryEntry& entry,
                                  std::string_view password) {
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(name);
  if (!file) return DictionaryFailure::kOpen;
  // The record count is written as 0, whatever the entry's own count says, since the new file
  // consists of the header alone. The entry's name becomes the table's title, the field
  // EntryOfFile reads it from.
  const std::vector<std::uint8_t> header = EncodeHeader(
      entry.structure, entry.record_length, entry.reserved_word, 0, entry.name, password);
  if (!file->Write(header) || !file->Commit()) return DictionaryFailure::kWrite;
  return DictionaryFailure::kNone;
}

}  // namespace tables
