// convert: a dBASE table into a new data file (the program's own 자료 변환),
// or a data file into a new dBASE III table in CP949 or UTF-8.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/host_names.h"
#include "platform/johab.h"
#include "platform/parallel.h"
#include "platform/text_codec.h"
#include "table.h"
#include "tables/conversion.h"
#include "tables/dbase_format.h"
#include "tables/file_names.h"
#include "tables/workfile.h"
#include "value_check.h"
#include "workfile.h"

namespace moxtool {
namespace {

namespace dos = platform::dos;
using platform::text_codec::TextEncoding;

struct ConvertArgs {
  std::string input, output, title, password, encoding = "cp949";
  bool widen = false, strict = false;
};

bool EndsWith(const std::string& name, const char* extension) {
  std::string lower = std::filesystem::path(name).extension().string();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == extension;
}

int DbaseToMox(const ConvertArgs& a) {
  const std::optional<std::string> title = platform::johab::FromUtf8(a.title);
  if (!title) {
    std::cerr << "moxtool: --title: holds characters a data file cannot hold\n";
    return 1;
  }
  if (InUseElsewhere(a.output) || !OpenAsWorkFile(a.input, "")) return 1;
  // The output's directory is drive D: of the machine for the conversion.
  const std::filesystem::path out = std::filesystem::absolute(a.output);
  dos::MapDrive(dos::kDriveD, out.parent_path().string());
  const std::string name = "D:\\" + dos::HostNameToDos(out.filename().string());
  // Dates outside 1950-2049 come back in another century from the .MOX
  // file's two-digit years: counted, and with --strict refused.
  const auto go_on = [&](std::uint32_t dates) {
    std::cerr << "moxtool: " << (a.strict ? "" : "warning: ") << a.input << ": " << dates
              << " dates lie outside 1950-2049 and would read back in another century from "
                 "the two-digit years of a .MOX file"
              << (a.strict ? "; nothing was written (--strict)" : "") << "\n";
    return !a.strict;
  };
  const tables::ConversionFailure failure = tables::ConvertToMox(
      name,
      [&] {
        return std::optional<tables::HeaderTexts>({*title, ""});
      },
      go_on);
  const int error = errno;
  const std::uint32_t records = tables::Work().record_count;
  CloseWorkFile();
  if (failure == tables::ConversionFailure::kCancelled) return 1;
  if (failure != tables::ConversionFailure::kNone) {
    std::cerr << "moxtool: " << a.output << ": "
              << (failure == tables::ConversionFailure::kOpen
                      ? "cannot be created"
                      : "reading the table or writing the new file failed")
              << ": " << std::strerror(error) << "; nothing was written\n";
    return 1;
  }
  std::cout << records << " records written to " << a.output << "\n";
  return 0;
}

char DbaseType(tables::FieldType type) {
  switch (type) {
    case tables::FieldType::kLogical:
      return 'L';
    case tables::FieldType::kDate:
      return 'D';
    case tables::FieldType::kNumeric:
    case tables::FieldType::kComputed:
      return 'N';
    default:
      return 'C';
  }
}

// The dBASE header bytes: the 32-byte head, a descriptor a field (with the
// decimals its numbers carry), 0x0D.
std::vector<std::uint8_t> DbaseHeaderBytes(
    const tables::DbaseHeader& h, const std::array<std::size_t, tables::kMaxFields>& decimals) {
  std::vector<std::uint8_t> out;
  platform::ByteWriter w(out);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  w.U8(h.version);
  w.U8(static_cast<std::uint8_t>(today.tm_year % 256));
  w.U8(static_cast<std::uint8_t>(today.tm_mon + 1));
  w.U8(static_cast<std::uint8_t>(today.tm_mday));
  w.U32(h.record_count);
  w.U16(h.header_length);
  w.U16(h.record_length);
  for (int i = 0; i < 17; ++i) w.U8(0);
  w.U8(h.language_driver);
  w.U16(0);
  for (std::size_t i = 0; i < h.fields.size(); ++i) {
    const tables::DbaseField& f = h.fields[i];
    for (char c : f.name) w.U8(static_cast<std::uint8_t>(c));
    w.U8(static_cast<std::uint8_t>(f.type));
    w.U32(0);
    w.U8(f.width);
    w.U8(static_cast<std::uint8_t>(f.type == 'N' ? decimals[i] : 0));
    for (int i = 0; i < 14; ++i) w.U8(0);
  }
  w.U8(tables::kDbaseTerminator);
  return out;
}

// What the dBASE header needs to know of the records: the decimals each
// numeric field's values carry, and the bytes each character field's longest
// text takes in the encoding (nullopt for a field whose texts the encoding
// cannot hold).
struct ColumnNeeds {
  std::array<std::size_t, tables::kMaxFields> decimals{};
  std::array<std::optional<std::size_t>, tables::kMaxFields> widths;
};

// Both in one pass over the records.
ColumnNeeds MeasureColumns(const Table& t, TextEncoding encoding) {
  ColumnNeeds needs;
  const tables::Structure& s = t.header.structure;
  for (int i = 0; i < s.count; ++i)
    if (s.fields[static_cast<std::size_t>(i)].type == tables::FieldType::kCharacter)
      needs.widths[static_cast<std::size_t>(i)] = 0;
  const tables::ReadAt read = t.Reader();
  tables::SlotReader reader(read, t.Layout());
  for (std::span<const std::uint8_t> slot = reader.Next(); !slot.empty(); slot = reader.Next()) {
    const std::span<const std::uint8_t> values = slot.subspan(1);
    NoteDecimals(s, values, needs.decimals);
    for (int i = 0; i < s.count; ++i) {
      std::optional<std::size_t>& width = needs.widths[static_cast<std::size_t>(i)];
      if (!width) continue;
      const std::optional<std::string> text =
          platform::text_codec::FromJohab(encoding, FieldView(s, i, values));
      width = text ? std::optional(std::max(*width, text->size())) : std::nullopt;
    }
  }
  return needs;
}

// NAME.CPG beside a new table, naming its code page as other dBASE software
// reads it ("949" for CP949, "UTF-8").
bool WriteCodePageFile(const ConvertArgs& a, TextEncoding encoding) {
  const std::filesystem::path dbf(a.output);
  const std::string cpg =
      (dbf.parent_path() / dbf.stem()).string() + (dbf.extension() == ".DBF" ? ".CPG" : ".cpg");
  const std::string_view text = encoding == TextEncoding::kUtf8 ? "UTF-8" : "949";
  std::optional<OutputFile> out = OutputFile::Begin(cpg, {a.input});
  return out &&
         out->Writer()(
             std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) &&
         out->Commit();
}

// Why WriteDbaseRecords stopped when it was not at a record that does not fit.
constexpr std::uint32_t kUnreadable = UINT32_MAX;
constexpr std::uint32_t kUnwritten = UINT32_MAX - 1;

// The records of the data file as dBASE records (flag and value bytes) on
// the output, a piece at a time: the piece is read in one go, encoded on
// the machine's cores straight into the output piece, and written while the
// next one is encoded → nullopt, or the index of the first record that does
// not fit, or kUnreadable / kUnwritten.
// With `widen` each record's texts are first laid out for the new widths.
std::optional<std::uint32_t> WriteDbaseRecords(const Table& t, const tables::DbaseHeader& h,
                                               TextEncoding encoding, bool widen,
                                               std::size_t widened_size,
                                               const tables::WriteBytes& write) {
  const tables::TableLayout layout = t.Layout();
  const tables::ReadAt read = t.Reader();
  const tables::NewDbaseRecordEncoder encoder(h, encoding);
  const tables::Structure& s = t.header.structure;
  const std::size_t L = layout.slot_size, S = h.record_length;
  const std::size_t per_piece = std::max<std::size_t>(1, (std::size_t{4} << 20) / L);
  std::vector<std::uint8_t> in(per_piece * L);
  // Two output pieces: one is written while the next is encoded.
  std::array<std::vector<char>, 2> pieces = {std::vector<char>(per_piece * S),
                                             std::vector<char>(per_piece * S)};
  std::future<bool> writing;
  const auto written = [&writing] { return !writing.valid() || writing.get(); };
  for (std::uint32_t first = 0, k = 0; first < layout.record_count; k ^= 1) {
    const std::size_t n = std::min<std::size_t>(per_piece, layout.record_count - first);
    if (!read(tables::SlotPosition(layout, first), std::span(in.data(), n * L))) {
      written();
      return kUnreadable;
    }
    std::mutex lock;
    std::uint32_t bad = UINT32_MAX;
    std::vector<char>& piece = pieces[k];
    platform::ForEachSlice(n, [&](std::size_t begin, std::size_t end) {
      // The value bytes and the NUL behind the last field, or the widened layout.
      std::vector<char> buffer(widen ? widened_size : L);
      for (std::size_t r = begin; r < end; ++r) {
        const std::uint8_t* slot = in.data() + r * L;
        char* record = piece.data() + r * S;
        if (widen) {
          std::fill(buffer.begin(), buffer.end(), '\0');
          for (int i = 0; i < s.count; ++i) {
            const std::string_view text = FieldView(s, i, std::span(slot + 1, L - 1));
            std::copy(text.begin(), text.end(),
                      buffer.begin() + h.fields[static_cast<std::size_t>(i)].buffer_offset);
          }
        } else {
          std::memcpy(buffer.data(), slot + 1, L - 1);
          buffer[L - 1] = '\0';
        }
        record[0] = slot[0] == '*' ? '*' : ' ';
        if (encoder.Encode(buffer, std::span(record + 1, S - 1)) != tables::FieldStore::kFits) {
          const std::lock_guard hold(lock);
          bad = std::min(bad, static_cast<std::uint32_t>(first + r));
          return;
        }
      }
    });
    if (!written()) return kUnwritten;
    if (bad != UINT32_MAX) return bad;
    writing = std::async(std::launch::async, [&write, &piece, n, S] {
      return write(platform::AsBytes(std::span(piece.data(), n * S)));
    });
    first += static_cast<std::uint32_t>(n);
  }
  if (!written()) return kUnwritten;
  return std::nullopt;
}

int MoxToDbase(const ConvertArgs& a) {
  const TextEncoding encoding = a.encoding == "utf-8" ? TextEncoding::kUtf8 : TextEncoding::kCp949;
  const std::optional<Table> t = OpenSoundTable(a.input, a.password);
  if (!t) return 1;
  const tables::Structure& s = t->header.structure;
  tables::DbaseHeader h;
  h.version = 0x03;
  h.record_count = t->header.record_count;
  h.language_driver = encoding == TextEncoding::kCp949 ? 0x79 : 0x00;
  const auto [decimals, widths] = MeasureColumns(*t, encoding);
  std::uint16_t offset = 0;
  // With --widen the record's texts are copied into a buffer laid out for
  // the new widths (each width + 4), where a widened field has its room.
  std::uint16_t widened_offset = 0;
  for (int i = 0; i < s.count; ++i) {
    const tables::FieldDef& f = s.fields[static_cast<std::size_t>(i)];
    tables::DbaseField d;
    const std::optional<std::string> name =
        platform::text_codec::FromJohab(encoding, tables::FieldName(f));
    if (!name || name->size() > tables::kDbaseNameSize - 1) {
      std::cerr << "moxtool: field " << (i + 1) << ": its name does not fit a dBASE name\n";
      return 1;
    }
    std::copy(name->begin(), name->end(), d.name.begin());
    d.type = DbaseType(f.type);
    d.width = static_cast<std::uint8_t>(f.width);
    const std::string shown = "field " + std::to_string(i + 1) + " (" +
                              platform::johab::ToUtf8(tables::FieldName(f)) + ")";
    if (f.type == tables::FieldType::kCharacter && !widths[static_cast<std::size_t>(i)]) {
      std::cerr << "moxtool: " << shown << ": a text holds a character " << a.encoding
                << " cannot hold; nothing was written\n";
      return 1;
    }
    if (const std::size_t need = widths[static_cast<std::size_t>(i)].value_or(0); need > d.width) {
      if (!a.widen || need > 254) {
        std::cerr << "moxtool: " << shown << ": its longest text needs " << need << " bytes in "
                  << a.encoding << ", the field is " << f.width
                  << (a.widen ? " (more than a dBASE field holds)" : " (give --widen to widen it)")
                  << "; nothing was written\n";
        return 1;
      }
      std::cout << shown << ": widened from " << f.width << " to " << need << "\n";
      d.width = static_cast<std::uint8_t>(need);
    }
    d.offset = offset;
    d.buffer_offset = f.offset;
    if (a.widen) d.buffer_offset = widened_offset;
    widened_offset = static_cast<std::uint16_t>(widened_offset + d.width + tables::kFieldPad);
    offset = static_cast<std::uint16_t>(offset + d.width);
    h.fields.push_back(d);
  }
  h.record_length = static_cast<std::uint16_t>(1 + offset);
  h.header_length = static_cast<std::uint16_t>(tables::kDbaseHeadSize +
                                               tables::kDbaseDescriptorSize * h.fields.size() + 1);
  std::optional<OutputFile> out = OutputFile::Begin(a.output, {a.input});
  if (!out) return 1;
  if (!out->Writer()(DbaseHeaderBytes(h, decimals))) return 1;
  if (const std::optional<std::uint32_t> bad =
          WriteDbaseRecords(*t, h, encoding, a.widen, widened_offset, out->Writer())) {
    if (*bad == kUnreadable)
      std::cerr << "moxtool: " << a.input << ": the records cannot be read\n";
    else if (*bad != kUnwritten)
      std::cerr << "moxtool: record " << (*bad + 1)
                << ": a text does not fit its dBASE field in this encoding; nothing was written\n";
    return 1;
  }
  const std::uint8_t end = tables::kDbaseEndByte;
  if (!out->Writer()(std::span(&end, 1)) || !out->Commit() || !WriteCodePageFile(a, encoding))
    return 1;
  std::cout << h.record_count << " records written to " << a.output << "\n";
  return 0;
}

int RunConvert(const ConvertArgs& a) {
  if (EndsWith(a.input, ".dbf") && EndsWith(a.output, ".mox")) return DbaseToMox(a);
  if (EndsWith(a.input, ".mox") && EndsWith(a.output, ".dbf")) return MoxToDbase(a);
  std::cerr
      << "moxtool: convert: from .DBF to .MOX or from .MOX to .DBF (by the names' extensions)\n";
  return 2;
}

}  // namespace

void AddConvert(CLI::App& app, int& status) {
  auto a = std::make_shared<ConvertArgs>();
  CLI::App* sub =
      app.add_subcommand("convert", "Convert between dBASE tables (.DBF) and data files (.MOX)");
  sub->add_option("IN", a->input, "the table to convert")->required();
  sub->add_option("OUT", a->output, "the new file")->required();
  sub->add_option("--title", a->title, "the title of a new .MOX file");
  sub->add_option("--password", a->password, "the .MOX file's password, if it has one");
  sub->add_option("--encoding", a->encoding, "the text of a new .DBF: cp949 (default) or utf-8")
      ->check(CLI::IsMember({"cp949", "utf-8"}));
  sub->add_flag("--strict", a->strict,
                "refuse a .DBF whose dates lie outside 1950-2049 (else they are counted)");
  sub->add_flag("--widen", a->widen,
                "widen a character field of a new .DBF to the bytes its longest text takes\n"
                "in the encoding (else such a table is refused)");
  sub->callback([a, &status] { status = RunConvert(*a); });
}

}  // namespace moxtool
