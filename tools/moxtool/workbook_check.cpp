#include "workbook_check.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"
#include "xml_scan.h"

namespace moxtool {
namespace {

// The zip records read here, offsets from each record's start:
//   end of central directory  0 signature 0x06054b50, 10 entries (2),
//                             12 directory size (4), 16 directory offset (4),
//                             22 bytes in all
//   central directory entry   0 signature 0x02014b50, 10 method (2), 16 CRC (4),
//                             20 compressed size (4), 24 size (4), 28 name
//                             length (2), 30 extra length (2), 32 comment
//                             length (2), 42 local header offset (4), 46 name
//   local header              0 signature 0x04034b50, 26 name length (2),
//                             28 extra length (2), 30 name, then the data
constexpr std::uint32_t kEndSignature = 0x06054b50, kEntrySignature = 0x02014b50,
                        kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22, kEntrySize = 46, kLocalSize = 30;
// A workbook's directory lists a dozen parts: a longer one is not the
// library's.
constexpr std::uint32_t kLongestDirectory = 1 << 20;
constexpr const char *kSheet = "xl/worksheets/sheet1.xml", *kStrings = "xl/sharedStrings.xml";
// The pieces an entry is read and inflated in.
constexpr std::size_t kPiece = 1 << 20;

// A little-endian number at `at` (zeros past the end, which no signature
// matches and every bounds check below refuses).
struct Bytes {
  std::span<const std::uint8_t> all;
  bool Has(std::size_t at, std::size_t n) const { return at <= all.size() && n <= all.size() - at; }
  std::uint16_t U16(std::size_t at) const { return platform::ByteReader(all, at).U16(); }
  std::uint32_t U32(std::size_t at) const { return platform::ByteReader(all, at).U32(); }
};

struct Entry {
  std::string name;
  std::uint16_t method = 0;
  std::uint32_t crc = 0, packed = 0, size = 0;
  std::uint64_t data = 0;  // where the packed bytes start
};

// The entries the directory lists, each with its data found within the
// file; nullopt when the zip is not whole.
std::optional<std::vector<Entry>> Directory(const tables::ReadAt& read, std::uint64_t size) {
  std::vector<std::uint8_t> end(kEndSize);
  // The library writes no archive comment: the end record closes the file.
  if (size < kEndSize || !read(size - kEndSize, end)) return std::nullopt;
  const Bytes e{end};
  if (e.U32(0) != kEndSignature) return std::nullopt;
  const std::uint16_t count = e.U16(10);
  const std::uint32_t length = e.U32(12), offset = e.U32(16);
  if (length > kLongestDirectory || offset > size - kEndSize || length > size - kEndSize - offset)
    return std::nullopt;
  std::vector<std::uint8_t> directory(length);
  if (!read(offset, directory)) return std::nullopt;
  const Bytes z{directory};
  std::vector<Entry> entries;
  std::size_t at = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!z.Has(at, kEntrySize) || z.U32(at) != kEntrySignature) return std::nullopt;
    const std::uint16_t name_length = z.U16(at + 28);
    if (!z.Has(at + kEntrySize, name_length)) return std::nullopt;
    Entry entry{
        std::string(reinterpret_cast<const char*>(directory.data() + at + kEntrySize), name_length),
        z.U16(at + 10), z.U32(at + 16), z.U32(at + 20), z.U32(at + 24)};
    const std::uint64_t local = z.U32(at + 42);
    std::vector<std::uint8_t> head(kLocalSize);
    if (local + kLocalSize > size || !read(local, head)) return std::nullopt;
    const Bytes h{head};
    if (h.U32(0) != kLocalSignature) return std::nullopt;
    entry.data = local + kLocalSize + h.U16(26) + h.U16(28);
    if (entry.data > size || entry.packed > size - entry.data) return std::nullopt;
    entries.push_back(std::move(entry));
    at += kEntrySize + name_length + z.U16(at + 30) + z.U16(at + 32);
  }
  return entries;
}

// The entry's data read and inflated a piece at a time, each piece of text
// handed to `take` → false when it is not what its entry says.
template <typename Take>
bool Inflate(const tables::ReadAt& read, const Entry& entry, Take take) {
  if (entry.method != 0 && entry.method != 8) return false;
  std::vector<std::uint8_t> in(std::min<std::size_t>(kPiece, entry.packed));
  std::vector<std::uint8_t> out(entry.method == 8 ? kPiece : 0);
  z_stream z{};
  if (entry.method == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  uLong sum = ::crc32(0, nullptr, 0);
  std::uint64_t total = 0;
  const auto give = [&](const std::uint8_t* text, std::size_t n) {
    sum = ::crc32(sum, text, static_cast<uInt>(n));
    total += n;
    take(std::string_view(reinterpret_cast<const char*>(text), n));
  };
  bool ended = entry.method == 0;
  bool sound = true;
  for (std::uint64_t done = 0; sound && done < entry.packed;) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(in.size(), entry.packed - done));
    const std::span<std::uint8_t> piece(in.data(), n);
    if (!read(entry.data + done, piece)) {
      sound = false;
      break;
    }
    done += n;
    if (entry.method == 0) {
      give(piece.data(), n);
      continue;
    }
    z.next_in = piece.data();
    z.avail_in = static_cast<uInt>(n);
    // Inflated until the piece is taken and its text given; the data ends
    // where its stream ends.
    while (true) {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      const int result = inflate(&z, Z_NO_FLUSH);
      give(out.data(), out.size() - z.avail_out);
      if (result == Z_STREAM_END) {
        ended = true;
        break;
      }
      if (result == Z_BUF_ERROR) break;  // it wants the next piece
      if (result != Z_OK) {
        sound = false;
        break;
      }
      if (z.avail_in == 0 && z.avail_out > 0) break;
    }
    if (ended && (z.avail_in > 0 || done < entry.packed)) sound = false;
  }
  if (entry.method == 8) inflateEnd(&z);
  return sound && ended && total == entry.size && sum == entry.crc;
}

// What the sheet and the shared strings hold, counted as their tags go by.
struct Counts {
  std::uint64_t cells = 0, texts = 0, strings = 0;
  std::optional<std::uint64_t> unique;  // the shared strings' uniqueCount
  void Take(std::string_view name, std::string_view tag) {
    if (name == "c") {
      ++cells;
      // A cell whose text is the shared string of that number.
      if (tag.find(" t=\"s\"") != std::string_view::npos) ++texts;
    } else if (name == "is") {
      ++texts;  // a text held in its cell
    } else if (name == "si") {
      ++strings;
    } else if (name == "sst") {
      unique = TagNumber(tag, "uniqueCount");
    }
  }
};

}  // namespace

std::string WorkbookFault(const tables::ReadAt& read, std::uint64_t size,
                          const SheetWritten& written) {
  const auto entries = Directory(read, size);
  if (!entries) return "the zip archive is not whole";
  std::set<std::string> names;
  Counts sheet, strings;
  for (const Entry& entry : *entries) {
    const bool xml = entry.name.ends_with(".xml") || entry.name.ends_with(".rels");
    Counts others;
    Counts& counts = entry.name == kSheet ? sheet : entry.name == kStrings ? strings : others;
    XmlScan scan(
        [&counts](std::string_view name, std::string_view tag) { counts.Take(name, tag); });
    if (!Inflate(read, entry, [&](std::string_view text) {
          if (xml) scan.Feed(text);
        }))
      return "the zip archive is not whole";
    if (xml && !scan.Finish()) return entry.name + " is cut short";
    names.insert(entry.name);
  }
  for (const char* part : {"[Content_Types].xml", "xl/workbook.xml", kSheet})
    if (!names.contains(part)) return std::string(part) + " is missing";
  if (sheet.cells != written.cells) return "the worksheet does not hold every cell";
  if (sheet.texts != written.texts) return "the worksheet does not hold every text";
  if (names.contains(kStrings) && strings.unique != strings.strings)
    return "the shared strings are not all there";
  return {};
}

}  // namespace moxtool
