#include "workbook_check.h"

#include <zlib.h>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"

namespace moxtool {
namespace {

// The zip records read here, offsets from each record's start:
//   end of central directory  0 signature 0x06054b50, 10 entries (2),
//                             16 directory offset (4), 22 bytes in all
//   central directory entry   0 signature 0x02014b50, 10 method (2), 16 CRC (4),
//                             20 compressed size (4), 24 size (4), 28 name
//                             length (2), 30 extra length (2), 32 comment
//                             length (2), 42 local header offset (4), 46 name
//   local header              0 signature 0x04034b50, 26 name length (2),
//                             28 extra length (2), 30 name, then the data
constexpr std::uint32_t kEndSignature = 0x06054b50, kEntrySignature = 0x02014b50,
                        kLocalSignature = 0x04034b50;

// A little-endian number at `at` (zeros past the end, which no signature
// matches and every bounds check below refuses).
struct Bytes {
  std::span<const std::uint8_t> all;
  bool Has(std::size_t at, std::size_t n) const { return at <= all.size() && n <= all.size() - at; }
  std::uint16_t U16(std::size_t at) const { return platform::ByteReader(all, at).U16(); }
  std::uint32_t U32(std::size_t at) const { return platform::ByteReader(all, at).U32(); }
};

// The entry's data inflated, or nullopt when it is not what its entry says.
std::optional<std::string> Inflate(std::span<const std::uint8_t> data, std::uint16_t method,
                                   std::uint32_t size, std::uint32_t crc) {
  std::string out(size, '\0');
  if (method == 0) {
    if (data.size() != size) return std::nullopt;
    out.assign(data.begin(), data.end());
  } else if (method == 8) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
  } else {
    return std::nullopt;
  }
  const auto sum = ::crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(size));
  if (sum != crc) return std::nullopt;
  return out;
}

// The entries by name, each inflated; nullopt when the zip is not whole.
std::optional<std::map<std::string, std::string>> Entries(Bytes z) {
  std::size_t end = z.all.size() >= 22 ? z.all.size() - 22 : std::string::npos;
  // The library writes no archive comment: the end record closes the file.
  if (end == std::string::npos || z.U32(end) != kEndSignature) return std::nullopt;
  const std::uint16_t count = z.U16(end + 10);
  std::size_t at = z.U32(end + 16);
  std::map<std::string, std::string> entries;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!z.Has(at, 46) || z.U32(at) != kEntrySignature) return std::nullopt;
    const std::uint16_t method = z.U16(at + 10), name_length = z.U16(at + 28);
    const std::uint32_t crc = z.U32(at + 16), packed = z.U32(at + 20), size = z.U32(at + 24);
    const std::size_t local = z.U32(at + 42);
    if (!z.Has(at + 46, name_length) || !z.Has(local, 30) || z.U32(local) != kLocalSignature)
      return std::nullopt;
    const std::string name(reinterpret_cast<const char*>(z.all.data() + at + 46), name_length);
    const std::size_t data = local + 30 + z.U16(local + 26) + z.U16(local + 28);
    if (!z.Has(data, packed)) return std::nullopt;
    auto text = Inflate(z.all.subspan(data, packed), method, size, crc);
    if (!text) return std::nullopt;
    entries[name] = std::move(*text);
    at += 46 + name_length + z.U16(at + 30) + z.U16(at + 32);
  }
  return entries;
}

// True when `xml` is one element, its tags nested and closed by name, with
// nothing but white space, declarations and comments around it.
bool WellFormed(std::string_view xml) {
  std::vector<std::string_view> open;
  bool root_seen = false;
  std::size_t i = 0;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto skip_to = [&](std::string_view end) {
    const std::size_t found = xml.find(end, i);
    if (found == std::string_view::npos) return false;
    i = found + end.size();
    return true;
  };
  while (i < xml.size()) {
    if (xml[i] != '<') {
      if (open.empty() && !space(xml[i])) return false;
      ++i;
      continue;
    }
    if (xml.substr(i, 2) == "<?") {
      if (!skip_to("?>")) return false;
    } else if (xml.substr(i, 4) == "<!--") {
      if (!skip_to("-->")) return false;
    } else if (xml.substr(i, 9) == "<![CDATA[") {
      if (open.empty() || !skip_to("]]>")) return false;
    } else if (xml.substr(i, 2) == "</") {
      const std::size_t close = xml.find('>', i);
      if (close == std::string_view::npos || open.empty()) return false;
      std::string_view name = xml.substr(i + 2, close - i - 2);
      while (!name.empty() && space(name.back())) name.remove_suffix(1);
      if (name != open.back()) return false;
      open.pop_back();
      i = close + 1;
    } else {
      if (open.empty() && root_seen) return false;
      std::size_t j = i + 1;
      while (j < xml.size() && !space(xml[j]) && xml[j] != '>' && xml[j] != '/') ++j;
      const std::string_view name = xml.substr(i + 1, j - i - 1);
      if (name.empty()) return false;
      char quote = 0;
      for (; j < xml.size() && (quote != 0 || xml[j] != '>'); ++j) {
        if (quote != 0 && xml[j] == quote)
          quote = 0;
        else if (quote == 0 && (xml[j] == '"' || xml[j] == '\''))
          quote = xml[j];
        else if (quote == 0 && xml[j] == '<')
          return false;
      }
      if (j >= xml.size()) return false;
      root_seen = true;
      if (xml[j - 1] != '/') open.push_back(name);
      i = j + 1;
    }
  }
  return root_seen && open.empty();
}

std::uint64_t Occurrences(std::string_view text, std::string_view what) {
  std::uint64_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++n;
  return n;
}

// The number in `attribute="N"` of the first tag named `tag`.
std::optional<std::uint64_t> Attribute(std::string_view xml, std::string_view tag,
                                       std::string_view attribute) {
  const std::size_t start = xml.find("<" + std::string(tag) + " ");
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view head = xml.substr(start, xml.find('>', start) - start);
  const std::size_t at = head.find(" " + std::string(attribute) + "=\"");
  if (at == std::string_view::npos) return std::nullopt;
  return std::strtoull(head.data() + at + attribute.size() + 3, nullptr, 10);
}

}  // namespace

std::string WorkbookFault(std::span<const std::uint8_t> zip, std::uint64_t cells_written) {
  const auto entries = Entries(Bytes{zip});
  if (!entries) return "the zip archive is not whole";
  for (const auto& [name, text] : *entries)
    if (name.ends_with(".xml") || name.ends_with(".rels"))
      if (!WellFormed(text)) return name + " is cut short";
  for (const char* part : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml"})
    if (!entries->contains(part)) return std::string(part) + " is missing";
  if (Occurrences(entries->at("xl/worksheets/sheet1.xml"), "<c ") != cells_written)
    return "the worksheet does not hold every cell";
  if (const auto strings = entries->find("xl/sharedStrings.xml"); strings != entries->end())
    if (Attribute(strings->second, "sst", "uniqueCount") != Occurrences(strings->second, "<si>"))
      return "the shared strings are not all there";
  return {};
}

}  // namespace moxtool
