// info, check and repair: what a data file holds, whether it is sound, and
// a sound copy of what can be saved from a damaged one.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "platform/johab.h"
#include "table.h"
#include "tables/dbase_records.h"
#include "tables/mox_format.h"
#include "tables/rebuild.h"
#include "tables/table_stream.h"
#include "tables/workfile.h"
#include "value_check.h"
#include "workfile.h"

namespace moxtool {
namespace {

namespace jb = platform::johab;

const char* TypeName(tables::FieldType type) {
  switch (type) {
    case tables::FieldType::kCharacter:
      return "character";
    case tables::FieldType::kNumeric:
      return "numeric";
    case tables::FieldType::kLogical:
      return "logical";
    case tables::FieldType::kDate:
      return "date";
    case tables::FieldType::kComputed:
      return "computed";
  }
  return "?";
}

// Only puts into words the fault already recorded in the header; it tests nothing itself.
std::string HeaderFaultText(const tables::MoxHeader& h) {
  switch (h.fault) {
    case tables::HeaderFault::kNone:
      return "";
    case tables::HeaderFault::kShortHeader:
      return "the file ends inside its header (truncated header)";
    case tables::HeaderFault::kFieldCount:
      return "the field count " + std::to_string(h.structure.count) + " is not 1 to 14";
    case tables::HeaderFault::kField: {
      // fault_field counts from 0 and indexes the array, while the message counts from 1:
      // fault_field 2 is reported as field 3. The type is printed as a number because a faulty
      // descriptor may hold one that has no name.
      const tables::FieldDef& f = h.structure.fields[static_cast<std::size_t>(h.fault_field)];
      return "field " + std::to_string(h.fault_field + 1) +
             ": its descriptor is not valid (offset " + std::to_string(f.offset) + ", width " +
             std::to_string(f.width) + ", type " + std::to_string(static_cast<int>(f.type)) + ")";
    }
    case tables::HeaderFault::kRecordLength:
      return "the record length " + std::to_string(h.record_length) +
             " is not the sum of the field widths + 4";
    case tables::HeaderFault::kShortFile:
      return "the file is shorter than its " + std::to_string(h.record_count) +
             " counted records (wrong count, or a cut-off file)";
    case tables::HeaderFault::kTooLarge:
      return "the counted records would reach past 4 GiB";
  }
  return "";
}

// A dBASE table, as the program loads it.
int RunDbaseInfo(const std::string& path) {
  // The table is loaded into the program's shared work file, so w and d below are references to
  // shared state and not copies. CloseWorkFile must therefore come after the last use of either.
  if (!OpenAsWorkFile(path, "")) return 1;
  const tables::WorkFile& w = tables::Work();
  const tables::DbaseTable& d = tables::TheDbaseTable();
  std::uint32_t deleted = 0;
  // The result tells whether the scan succeeded. After a failure deleted may hold just a part of
  // the count, which is why it is printed only when read is true.
  const bool read = tables::ScanRecords(
      [&](std::uint32_t, bool marked, std::span<const char>) { deleted += marked ? 1 : 0; });
  // Indexed by the numeric value of d.encoding, so the order of the names must follow the order of
  // that enumeration, and a new encoding needs its entry here.
  static const char* const kEncodings[] = {"Johab", "CP949", "UTF-8", "ASCII"};
  // std::hex stays in force on the stream until changed: without std::dec a table of 16 records
  // would be shown with the count 10. The int braces make the version print as a number, not as a
  // character.
  std::cout << "file:      " << path << "\n"
            << "layout:    dBASE (version byte 0x" << std::hex << int{d.header.version} << std::dec
            << ")\n"
            << "text:      " << kEncodings[static_cast<int>(d.encoding)] << "\n"
            << "records:   " << w.record_count;
  if (read) std::cout << " (" << deleted << " marked deleted)";
  std::cout << "\nrecord length: " << d.header.record_length << "\nfields:\n";
  for (int i = 0; i < w.structure.count; ++i) {
    const tables::FieldDef& f = w.structure.fields[static_cast<std::size_t>(i)];
    std::cout << "  " << (i + 1) << "  " << jb::ToUtf8(tables::FieldName(f)) << "  "
              << TypeName(f.type) << "  " << f.width << "\n";
  }
  CloseWorkFile();
  return 0;
}

int RunInfo(const std::string& path) {
  if (IsDbasePath(path)) return RunDbaseInfo(path);
  const std::optional<Table> t = OpenTable(path);
  if (!t) return 1;
  const tables::MoxHeader& h = t->header;
  if (t->status != tables::HeaderStatus::kOk) {
    std::cerr << "moxtool: " << path << ": " << HeaderFaultText(h) << "\n";
    return 1;
  }
  std::cout << "file:      " << path << "\n"
            << "layout:    " << (h.older_layout ? "older (no title, no password)" : "current")
            << "\n";
  if (!h.older_layout) {
    std::cout << "title:     " << jb::ToUtf8(h.title) << "\n"
              << "password:  " << (h.password.empty() ? "no" : "yes") << "\n";
  }
  // The marks counted a piece of the table at a time.
  std::uint32_t deleted = 0;
  const tables::ReadAt read = t->Reader();
  tables::SlotReader slots(read, t->Layout());
  // Next hands back an empty slot when there is no more to read, which ends the loop. The first
  // byte of a slot is its deletion mark, '*' when the record is marked.
  for (auto slot = slots.Next(); !slot.empty(); slot = slots.Next())
    if (slot[0] == '*') ++deleted;
  std::cout << "records:   " << h.record_count << " (" << deleted << " marked deleted)\n"
            << "record length: " << h.record_length << "\n"
            << "fields:\n";
  for (int i = 0; i < h.structure.count; ++i) {
    const tables::FieldDef& f = h.structure.fields[static_cast<std::size_t>(i)];
    std::cout << "  " << (i + 1) << "  " << jb::ToUtf8(tables::FieldName(f)) << "  "
              << TypeName(f.type) << "  " << f.width << (f.attribute != 0 ? "  hidden" : "")
              << "\n";
  }
  return 0;
}

// A dBASE table: the program's load checks, then every value.
int RunDbaseCheck(const std::string& path) {
  const std::optional<Table> t = OpenReadableTable(path, "");
  if (!t) return 1;
  std::vector<std::string> faults;
  const tables::ReadAt read = t->Reader();
  tables::SlotReader slots(read, t->Layout());
  std::uint32_t record = 0;
  // An empty slot also ends the loop when reading fails, so failed() is asked afterwards; without
  // that, a table cut short by a read error could be reported as sound.
  for (auto slot = slots.Next(); !slot.empty(); slot = slots.Next()) {
    ++record;
    for (const std::string& fault : DbaseRecordFaults(*t, slot))
      faults.push_back("record " + std::to_string(record) + ": " + fault);
  }
  if (slots.failed()) faults.push_back("the records cannot be read");
  for (const std::string& f : faults) std::cout << path << ": " << f << "\n";
  if (faults.empty()) std::cout << path << ": sound, " << t->header.record_count << " records\n";
  return faults.empty() ? 0 : 1;
}

int RunCheck(const std::string& path) {
  if (IsDbasePath(path)) return RunDbaseCheck(path);
  const std::optional<Table> t = OpenTable(path);
  if (!t) return 1;
  const tables::MoxHeader& h = t->header;
  if (t->status != tables::HeaderStatus::kOk) {
    std::cout << path << ": " << HeaderFaultText(h) << "\n";
    return 1;
  }
  std::vector<std::string> faults;
  // data_start is one more than the header's length, which leaves room in this sum for the one end
  // mark byte after the records. With data_start 101 and 3 records of 20 bytes the header takes
  // 100 bytes, the records 60 and the mark 1, so end is 161; a file of 175 bytes has 14 left over.
  // The cast keeps the product in 64 bits.
  const std::uint64_t end =
      h.data_start + static_cast<std::uint64_t>(h.record_count) * h.record_length;
  if (t->file_length > end)
    faults.push_back(std::to_string(t->file_length - end) +
                     " bytes after the last counted record: an append cut off before its count "
                     "was written (torn append)");
  // The records checked a piece of the table at a time.
  const tables::ReadAt read = t->Reader();
  tables::SlotReader slots(read, t->Layout());
  std::uint32_t record = 0;
  for (auto slot = slots.Next(); !slot.empty(); slot = slots.Next()) {
    ++record;
    for (const std::string& fault : RecordFaults(h.structure, slot))
      faults.push_back("record " + std::to_string(record) + ": " + fault);
  }
  if (slots.failed()) faults.push_back("the records cannot be read");
  for (const std::string& f : faults) std::cout << path << ": " << f << "\n";
  if (faults.empty()) std::cout << path << ": sound, " << h.record_count << " records\n";
  return faults.empty() ? 0 : 1;
}

// What can be saved: the header's structure when it is sound (or only its
// count or length is wrong), and every complete record slot in the file.
int RunRepair(const std::string& path, const std::string& output) {
  const std::optional<Table> t = OpenTable(path);
  if (!t) return 1;
  tables::MoxHeader h = t->header;
  // Both accepted faults concern the counted records against a size limit and leave the fields and
  // the record length usable. kRecordLength is refused along with the descriptor faults, because
  // record_length is the divisor and the slot size below.
  const bool structure_known = t->status == tables::HeaderStatus::kOk ||
                               h.fault == tables::HeaderFault::kShortFile ||
                               h.fault == tables::HeaderFault::kTooLarge;
  if (!structure_known) {
    std::cerr << "moxtool: " << path << ": " << HeaderFaultText(h)
              << "; without a sound structure nothing can be saved\n";
    return 1;
  }
  // The whole slots that fit behind the header of data_start - 1 bytes. With a file of 1000 bytes,
  // data_start 101 and records of 50 bytes that is 900 / 50 = 18. The comparison comes first
  // because the unsigned subtraction would wrap for a file shorter than its header.
  const std::uint64_t room = t->file_length > h.data_start - 1
                                 ? (t->file_length - (h.data_start - 1)) / h.record_length
                                 : 0;
  // The least of three limits: slots present, slots counted, and the number whose total size still
  // fits in 32 bits. With room for 18 and a count of 25, 18 are kept; with room for 30 and a count
  // of 25, 25 are, so uncounted slots at the end are left out.
  const std::uint32_t complete = static_cast<std::uint32_t>(std::min<std::uint64_t>(
      {room, h.record_count, UINT32_MAX / std::max<std::uint32_t>(1, h.record_length)}));
  // Only the copy gets the lower count, so ReadSlots stops at the last complete record, while h
  // keeps the file's own count for the messages at the end.
  Table salvage = *t;
  salvage.header.record_count = complete;
  const auto slots = salvage.ReadSlots();
  if (!slots) {
    std::cerr << "moxtool: " << path << ": the records cannot be read\n";
    return 1;
  }
  std::optional<OutputFile> out = OutputFile::BeginDataFile(output, {path});
  if (!out) return 1;
  // The header is carried over byte for byte and then only its record count is overwritten, so the
  // new file counts just the records written to it.
  std::vector<std::uint8_t> header(h.data_start - 1);
  if (!salvage.Reader()(0, header)) {
    std::cerr << "moxtool: " << path << ": the header cannot be read\n";
    return 1;
  }
  const std::vector<std::uint8_t> count = tables::EncodeRecordCount(h.count_offset, complete);
  std::copy(count.begin(), count.end(), header.begin() + h.count_offset);
  const std::uint8_t end_mark = 0;
  // Header, slots and a zero end mark must go out in this order, and Commit is reached only when
  // the three writes have succeeded. OutputFile reports a failure itself, so nothing more is
  // printed here.
  if (!out->Writer()(header) || !out->Writer()(*slots) || !out->Writer()(std::span(&end_mark, 1)) ||
      !out->Commit())
    return 1;
  if (complete < h.record_count)
    std::cout << "dropped " << (h.record_count - complete)
              << " counted records that the file does not hold\n";
  const std::uint64_t tail =
      t->file_length - (h.data_start + static_cast<std::uint64_t>(complete) * h.record_length);
  if (complete == h.record_count && tail > 0)
    std::cout << "dropped " << tail << " bytes of an append cut off before its count\n";
  std::cout << complete << " records written to " << output << "\n";
  return 0;
}

}  // namespace

// The callback runs inside app.parse, after this function has returned. The path is therefore held
// by a shared pointer that the callback keeps alive, and status must be a variable that outlives
// the parse.
void AddInfo(CLI::App& app, int& status) {
  auto path = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("info", "Show a data file's layout, title, fields and counts");
  sub->add_option("FILE", *path, "the data file")->required();
  sub->callback([path, &status] { status = RunInfo(*path); });
}

void AddCheck(CLI::App& app, int& status) {
  auto path = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand(
      "check", "Report every fault of a data file; exit status 0 only for a sound file");
  sub->add_option("FILE", *path, "the data file")->required();
  sub->callback([path, &status] { status = RunCheck(*path); });
}

void AddRepair(CLI::App& app, int& status) {
  auto path = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand(
      "repair", "Write the complete records of a damaged data file into a sound new one");
  sub->add_option("FILE", *path, "the damaged data file")->required();
  sub->add_option("-o,--output", *output, "the new file")->required();
  sub->callback([path, output, &status] { status = RunRepair(*path, *output); });
}

}  // namespace moxtool
