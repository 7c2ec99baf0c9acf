/*
 * Supplies the sort, merge and split commands with their input and output. WorkTableLayout and
 * DosReader describe and read an open table, the name comparison keeps an output from landing on
 * an input, and OutputFile collects the new table. Its order of use is fixed: Begin, then writing
 * through Writer, then Finish, which needs the final record count.
 */
#include "commands/query/reorganise_files.h"

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/help_line.h"
#include "platform/dos.h"
#include "platform/host_names.h"
#include "platform/johab.h"
#include "tables/mox_format.h"
#include "tables/workfile.h"

namespace commands {
namespace {

namespace dos = platform::dos;

// A name's drive (its prefix, else the current drive) and the rest of it.
struct DriveAndName {
  int drive;
  std::string_view name;
};
// The name returned is a view into the caller's string and must not outlive it.
DriveAndName Split(std::string_view name) {
  int drive = dos::GetCurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    // Clearing bit 0x20 makes the letter a capital: 'b' (0x62) becomes 'B' (0x42), which is drive
    // 1.
    const char letter = static_cast<char>(name[0] & ~0x20);
    drive = letter - 'A';
    name.remove_prefix(2);
  }
  while (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  return {drive, name};
}

}  // namespace

tables::TableLayout WorkTableLayout() {
  const tables::WorkFile& w = tables::Work();
  // data_start counts from 1, so a value of 201 means a header of 200 bytes; 0 stays 0 instead of
  // wrapping.
  return tables::TableLayout{.header_size = w.data_start > 0 ? w.data_start - 1 : 0,
                             .slot_size = w.record_length,
                             .record_count = w.record_count};
}

tables::ReadAt DosReader(int handle) {
  // The handle is copied, not owned: the file must stay open as long as the reader is used.
  return [handle](std::uint64_t position, std::span<std::uint8_t> out) {
    return dos::ReadAt(handle, position, out.data(), out.size());
  };
}

bool SameDataFileName(std::string_view a, std::string_view b) {
  const DriveAndName x = Split(a), y = Split(b);
  return x.drive == y.drive && dos::DosNamesEqual(x.name, y.name);
}

bool RefuseOutputOverInput(std::string_view name, std::string_view other) {
  // An empty `other` means there is no second input to compare with.
  if (!SameDataFileName(name, tables::Work().name) &&
      (other.empty() || !SameDataFileName(name, other)))
    return false;
  dialogs::MessageBox("화일이름이 같음"_jb,
                      {"읽고 있는 화일과 같은 이름으로는"_jb,
                       "저장할 수 없습니다. 작업은 취소됩니다."_jb, "<ESC>키를 누르세요."_jb});
  return true;
}

std::optional<OutputFile> OutputFile::Begin(std::string_view name, const char* cancelled_line) {
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(name);
  if (!file) {
    dialogs::ShowOpenFailure(cancelled_line);
    return std::nullopt;
  }
  return OutputFile(std::move(*file));
}

tables::WriteBytes OutputFile::Writer() {
  // The writer holds this object's address, so the OutputFile must be neither moved nor destroyed
  // while the writer is in use.
  return [this](std::span<const std::uint8_t> bytes) { return file_.Write(bytes); };
}

bool OutputFile::Finish(std::uint32_t record_count) {
  const std::uint32_t offset = tables::Work().count_offset;
  const std::vector<std::uint8_t> count = tables::EncodeRecordCount(offset, record_count);
  // The count is known only after the records are written, so it is put over the header's bytes
  // afterwards. A failure here skips Commit.
  if (!file_.WriteAt(offset, count) || !file_.Commit()) {
    dialogs::ShowWriteFailure();
    return false;
  }
  return true;
}

}  // namespace commands
