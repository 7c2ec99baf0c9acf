// convert: a dBASE table into a new data file (the program's own 자료 변환),
// or a data file into a new dBASE III table in CP949 or UTF-8.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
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
#include "tables/dbase_records.h"
#include "tables/file_names.h"
#include "tables/pieces_ahead.h"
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

// A dBASE name of 11 bytes keeps its first 10 in the data file: told field
// by field, and when it then names another field as well.
void WarnOfCutNames(const tables::DbaseTable& dbase, const tables::Structure& s) {
  namespace jb = platform::johab;
  for (int i = 0; i < s.count; ++i) {
    const tables::DbaseField& f = dbase.header.fields[static_cast<std::size_t>(i)];
    const std::string whole = platform::text_codec::ToJohab(
        dbase.encoding, std::string_view(f.name.data(), strnlen(f.name.data(), f.name.size())));
    const std::string_view kept = tables::FieldName(s.fields[static_cast<std::size_t>(i)]);
    if (whole == kept) continue;
    std::cerr << "moxtool: warning: field " << (i + 1) << ": the dBASE name '" << jb::ToUtf8(whole)
              << "' is '" << jb::ToUtf8(kept) << "' in the data file, whose names hold 10 bytes";
    for (int j = 0; j < s.count; ++j)
      if (j != i && tables::FieldName(s.fields[static_cast<std::size_t>(j)]) == kept) {
        std::cerr << "; field " << (j + 1) << " has that name too";
        break;
      }
    std::cerr << "\n";
  }
}

int DbaseToMox(const ConvertArgs& a) {
  const std::optional<std::string> title = HeaderTitle(a.title);
  if (!title) return 1;
  if (InUseElsewhere(a.output) || !OpenAsWorkFile(a.input, "")) return 1;
  WarnOfCutNames(tables::TheDbaseTable(), tables::Work().structure);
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

// NAME.CPG beside a new table, naming its code page as other dBASE software
// reads it ("949" for CP949, "UTF-8"): written before the table is put in
// place, so that a disk too full for it leaves neither file, and put in
// place after it → nullopt after a message.
std::optional<OutputFile> CodePageFile(const ConvertArgs& a, TextEncoding encoding) {
  const std::filesystem::path dbf(a.output);
  const std::string cpg =
      (dbf.parent_path() / dbf.stem()).string() + (dbf.extension() == ".DBF" ? ".CPG" : ".cpg");
  const std::string_view text = encoding == TextEncoding::kUtf8 ? "UTF-8" : "949";
  std::optional<OutputFile> out = OutputFile::Begin(cpg, {a.input});
  if (!out ||
      !out->Writer()(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
    return std::nullopt;
  return out;
}

// What the records tell the dBASE header, found while they are encoded:
// the decimals each numeric field's values carry, the bytes each character
// field's longest text takes in the encoding (nullopt for a field whose
// texts the encoding cannot hold), and the first record with another value
// (a number, a date, a truth value) that does not fit its field.
struct ColumnNeeds {
  std::array<std::size_t, tables::kMaxFields> decimals{};
  tables::DbaseFieldSizes widths;
  std::uint32_t first_bad = UINT32_MAX;

  explicit ColumnNeeds(const tables::Structure& s) {
    for (int i = 0; i < s.count; ++i) widths[static_cast<std::size_t>(i)] = 0;
  }
  // Record `record`'s values and the sizes its fields took.
  void Note(const tables::Structure& s, const tables::DbaseHeader& h,
            std::span<const std::uint8_t> values, const tables::DbaseFieldSizes& sizes,
            std::uint32_t record) {
    NoteDecimals(s, values, decimals);
    for (int i = 0; i < s.count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (s.fields[k].type == tables::FieldType::kCharacter)
        widths[k] =
            widths[k] && sizes[k] ? std::optional(std::max(*widths[k], *sizes[k])) : std::nullopt;
      else if (!sizes[k] || *sizes[k] > h.fields[k].width)
        first_bad = std::min(first_bad, record);
    }
  }
  void Merge(const ColumnNeeds& other) {
    for (std::size_t k = 0; k < tables::kMaxFields; ++k) {
      decimals[k] = std::max(decimals[k], other.decimals[k]);
      widths[k] = widths[k] && other.widths[k]
                      ? std::optional(std::max(*widths[k], *other.widths[k]))
                      : std::nullopt;
    }
    first_bad = std::min(first_bad, other.first_bad);
  }
};

enum class PassEnd { kDone, kUnreadable, kUnwritten };

// The records of the data file as dBASE records (flag and value bytes) on
// the output, a piece at a time: the next piece is read while one is
// encoded on the machine's cores straight into the output piece, and that
// is written while the next one is encoded. The pass measures the records
// as it goes (`needs`); from the first record that does not fit on nothing
// more is written, but every record is still measured.
// With `widen` each record's texts are first laid out for the new widths.
PassEnd WriteDbaseRecords(const Table& t, const tables::DbaseHeader& h, TextEncoding encoding,
                          bool widen, std::size_t widened_size, const tables::WriteBytes& write,
                          ColumnNeeds& needs) {
  const tables::TableLayout layout = t.Layout();
  const tables::ReadAt read = t.Reader();
  const tables::NewDbaseRecordEncoder encoder(h, encoding);
  const tables::Structure& s = t.header.structure;
  const std::size_t L = layout.slot_size, S = h.record_length;
  tables::PiecesAhead ins(layout.record_count, L, std::size_t{4} << 20,
                          [&read, &layout, L](std::uint64_t first, std::size_t n, char* into) {
                            return read(tables::SlotPosition(layout, first),
                                        std::span(reinterpret_cast<std::uint8_t*>(into), n * L));
                          });
  // Two output pieces: one is written while the next is encoded.
  const std::size_t per_piece = ins.records_per_piece();
  std::array<std::vector<char>, 2> pieces = {std::vector<char>(per_piece * S),
                                             std::vector<char>(per_piece * S)};
  std::future<bool> writing;
  const auto written = [&writing] { return !writing.valid() || writing.get(); };
  bool all_fit = true;
  for (int k = 0;; k ^= 1) {
    const std::optional<tables::PiecesAhead::Piece> in = ins.Next();
    if (!in) {
      written();
      return PassEnd::kUnreadable;
    }
    if (in->count == 0) break;
    const std::size_t n = in->count;
    const auto first = static_cast<std::uint32_t>(in->first);
    std::mutex lock;
    std::vector<char>& piece = pieces[k];
    platform::ForEachSlice(n, [&](std::size_t begin, std::size_t end) {
      // The value bytes and the NUL behind the last field, or the widened layout.
      std::vector<char> buffer(widen ? widened_size : L);
      ColumnNeeds part(s);
      tables::DbaseFieldSizes sizes;
      bool fit = true;
      for (std::size_t r = begin; r < end; ++r) {
        const auto* slot = reinterpret_cast<const std::uint8_t*>(in->bytes + r * L);
        const std::span<const std::uint8_t> values(slot + 1, L - 1);
        char* record = piece.data() + r * S;
        if (widen) {
          std::fill(buffer.begin(), buffer.end(), '\0');
          for (int i = 0; i < s.count; ++i) {
            const std::string_view text = FieldView(s, i, values);
            std::copy(text.begin(), text.end(),
                      buffer.begin() + h.fields[static_cast<std::size_t>(i)].buffer_offset);
          }
        } else {
          std::memcpy(buffer.data(), values.data(), values.size());
          buffer[L - 1] = '\0';
        }
        record[0] = slot[0] == '*' ? '*' : ' ';
        fit = encoder.Encode(buffer, std::span(record + 1, S - 1), sizes) ==
                  tables::FieldStore::kFits &&
              fit;
        part.Note(s, h, values, sizes, static_cast<std::uint32_t>(first + r));
      }
      const std::lock_guard hold(lock);
      needs.Merge(part);
      all_fit = all_fit && fit;
    });
    if (!written()) return PassEnd::kUnwritten;
    if (all_fit)
      writing = std::async(std::launch::async, [&write, &piece, n, S] {
        return write(platform::AsBytes(std::span(piece.data(), n * S)));
      });
  }
  return written() ? PassEnd::kDone : PassEnd::kUnwritten;
}

// The output begun with the header (its decimals not yet known) and the
// records written after it, laid out for widened fields when
// `widened_size` (the widened buffer's) is not 0 → false after a message.
bool BeginWithRecords(const ConvertArgs& a, const Table& t, const tables::DbaseHeader& h,
                      TextEncoding encoding, std::size_t widened_size,
                      std::optional<OutputFile>& out, ColumnNeeds& needs) {
  out.reset();
  out = OutputFile::Begin(a.output, {a.input});
  if (!out || !out->Writer()(DbaseHeaderBytes(h, needs.decimals))) return false;
  const PassEnd end =
      WriteDbaseRecords(t, h, encoding, widened_size > 0, widened_size, out->Writer(), needs);
  if (end == PassEnd::kUnreadable)
    std::cerr << "moxtool: " << a.input << ": the records cannot be read\n";
  return end == PassEnd::kDone;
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
  // The fields as the data file has them: the records are written as they
  // are measured, and written again only when a field has to be widened.
  std::array<bool, tables::kMaxFields> name_fits{};
  std::uint16_t offset = 0;
  for (int i = 0; i < s.count; ++i) {
    const tables::FieldDef& f = s.fields[static_cast<std::size_t>(i)];
    tables::DbaseField d;
    const std::optional<std::string> name =
        platform::text_codec::FromJohab(encoding, tables::FieldName(f));
    name_fits[static_cast<std::size_t>(i)] = name && name->size() <= tables::kDbaseNameSize - 1;
    if (name_fits[static_cast<std::size_t>(i)])
      std::copy(name->begin(), name->end(), d.name.begin());
    d.type = DbaseType(f.type);
    d.width = static_cast<std::uint8_t>(f.width);
    d.offset = offset;
    d.buffer_offset = f.offset;
    offset = static_cast<std::uint16_t>(offset + d.width);
    h.fields.push_back(d);
  }
  h.record_length = static_cast<std::uint16_t>(1 + offset);
  h.header_length = static_cast<std::uint16_t>(tables::kDbaseHeadSize +
                                               tables::kDbaseDescriptorSize * h.fields.size() + 1);
  std::optional<OutputFile> out;
  ColumnNeeds needs(s);
  if (!BeginWithRecords(a, *t, h, encoding, 0, out, needs)) return 1;

  // With --widen the record's texts are copied into a buffer laid out for
  // the new widths (each width + 4), where a widened field has its room.
  bool widened = false;
  offset = 0;
  std::uint16_t widened_offset = 0;
  for (int i = 0; i < s.count; ++i) {
    const tables::FieldDef& f = s.fields[static_cast<std::size_t>(i)];
    tables::DbaseField& d = h.fields[static_cast<std::size_t>(i)];
    if (!name_fits[static_cast<std::size_t>(i)]) {
      std::cerr << "moxtool: field " << (i + 1) << ": its name does not fit a dBASE name\n";
      return 1;
    }
    const std::string shown = "field " + std::to_string(i + 1) + " (" +
                              platform::johab::ToUtf8(tables::FieldName(f)) + ")";
    const std::optional<std::size_t>& width = needs.widths[static_cast<std::size_t>(i)];
    if (f.type == tables::FieldType::kCharacter && !width) {
      std::cerr << "moxtool: " << shown << ": a text holds a character " << a.encoding
                << " cannot hold; nothing was written\n";
      return 1;
    }
    if (const std::size_t need = width.value_or(0);
        f.type == tables::FieldType::kCharacter && need > d.width) {
      if (!a.widen || need > 254) {
        std::cerr << "moxtool: " << shown << ": its longest text needs " << need << " bytes in "
                  << a.encoding << ", the field is " << f.width
                  << (a.widen ? " (more than a dBASE field holds)" : " (give --widen to widen it)")
                  << "; nothing was written\n";
        return 1;
      }
      std::cout << shown << ": widened from " << f.width << " to " << need << "\n";
      d.width = static_cast<std::uint8_t>(need);
      widened = true;
    }
    d.offset = offset;
    d.buffer_offset = widened_offset;
    widened_offset = static_cast<std::uint16_t>(widened_offset + d.width + tables::kFieldPad);
    offset = static_cast<std::uint16_t>(offset + d.width);
  }
  if (widened) {
    h.record_length = static_cast<std::uint16_t>(1 + offset);
    needs = ColumnNeeds(s);
    if (!BeginWithRecords(a, *t, h, encoding, widened_offset, out, needs)) return 1;
  }
  if (needs.first_bad != UINT32_MAX) {
    std::cerr << "moxtool: record " << (needs.first_bad + 1)
              << ": a text does not fit its dBASE field in this encoding; nothing was written\n";
    return 1;
  }
  const std::uint8_t end = tables::kDbaseEndByte;
  std::optional<OutputFile> code_page = CodePageFile(a, encoding);
  if (!code_page || !out->WriteAt(0, DbaseHeaderBytes(h, needs.decimals)) ||
      !out->Writer()(std::span(&end, 1)) || !out->Commit())
    return 1;
  if (!code_page->Commit()) {
    // The rename of the code page file alone failed: the table is in place.
    std::cerr << "moxtool: " << a.output
              << " is written, but not the code page file beside it (an older one there may "
                 "name another code page)\n";
    return 1;
  }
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
