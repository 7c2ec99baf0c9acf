/*
 * Joins the work file with a second data file, or copies the work file's matching records, into a
 * new file. Both commands refuse a dBASE work file, gather the user's choices, begin an
 * OutputFile, stream records from DosReader to its Writer under a progress window and hand the
 * number written to FinishOutput. The work file and the condition list are shared state rather
 * than arguments, so the conditions must be settled before ConditionListTest makes a test of them.
 * An early return before Finish abandons the new file.
 */
#include "commands/query/merge_command.h"

#include <algorithm>
#include <optional>
#include <string>

#include "commands/query/reorganise_files.h"
#include "commands/query/sort_command.h"
#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/help_line.h"
#include "dialogs/new_file_name.h"
#include "dialogs/progress_window.h"
#include "hangul/widgets/file_chooser.h"
#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conditions.h"
#include "tables/file_names.h"
#include "tables/merge_split.h"
#include "tables/mox_format.h"
#include "tables/workfile.h"

namespace commands {
namespace {

namespace dos = platform::dos;

constexpr int kMergeCountEnd = 259;
constexpr int kSplitCountEnd = 260;

void ShowNoMatch() {
  dialogs::MessageBox("해당되는 레코드 없음"_jb,
                      {"조건에 해당되는 레코드가 없습니다."_jb, "<ESC>키를 누르세요."_jb});
}

// The other file of a merge, chosen with the file chooser: its name with
// the drive prefix, or nullopt for ESC.
std::optional<std::string> ChooseOtherFile() {
  dialogs::ShowHelpLine("      현재 작업중인 화일과 병합할 화일을 선택하세요."_jb);
  std::string chosen;
  hangul::ChooseFile(100, 100, "*.MOX", chosen);
  // An empty name and a name of one character both count as ESC.
  if (chosen.size() < 2) return std::nullopt;
  // A name beginning with two backslashes is cut to what FromLastBackslash gives before the
  // current drive goes in front.
  if (chosen.starts_with("\\\\")) chosen = std::string(tables::FromLastBackslash(chosen));
  return tables::WithDrivePrefix(chosen, dos::GetCurrentDrive());
}

// The other file's table: same header size and record length as the work
// file (its record length and field count were compared), its own count,
// never more records than the file holds; nullopt when its count cannot be
// read.
std::optional<tables::TableLayout> OtherTableLayout(int handle) {
  const tables::WorkFile& w = tables::Work();
  // Starting from the work file's layout is right because SameLayout is checked first; the count
  // is the one member replaced below.
  tables::TableLayout layout = WorkTableLayout();
  std::uint8_t count[4] = {};
  // Where the count sits also tells its size: beyond kOlderCountOffset it is four bytes unsigned,
  // otherwise two bytes signed, a negative value being taken as 0.
  const bool wide = w.count_offset > tables::kOlderCountOffset;
  const long size = wide ? 4 : 2;
  if (dos::Seek(handle, static_cast<long>(w.count_offset), dos::kSeekSet) < 0 ||
      dos::Read(handle, count, size) != size)
    return std::nullopt;
  layout.record_count = wide ? platform::ByteReader(count).U32()
                             : static_cast<std::uint32_t>(
                                   std::max<std::int16_t>(0, platform::ByteReader(count).I16()));
  const long length = dos::FileLength(handle);
  // Whole records that fit behind the header. A file of 1000 bytes with a header of 200 and slots
  // of 50 has room for 16, so a stored count of 20 is lowered to 16. The test in front keeps the
  // subtraction from wrapping and the division from meeting a slot size of 0; those cases give 0.
  const std::uint64_t room =
      length > static_cast<long>(layout.header_size) && layout.slot_size > 0
          ? (static_cast<std::uint64_t>(length) - layout.header_size) / layout.slot_size
          : 0;
  if (layout.record_count > room) layout.record_count = static_cast<std::uint32_t>(room);
  return layout;
}

// Whether the other file has the work file's record length and field count.
bool SameLayout(int handle) {
  const tables::WorkFile& w = tables::Work();
  std::uint8_t words[4] = {};
  // The two words begin six bytes before the count. A smaller count offset would put the seek
  // before the start of the file, so it is answered as a different layout, like a failed seek or a
  // short read.
  if (w.count_offset < 6 ||
      dos::Seek(handle, static_cast<long>(w.count_offset - 6), dos::kSeekSet) < 0 ||
      dos::Read(handle, words, 4) != 4)
    return false;
  platform::ByteReader read(words);
  // The length is taken into a variable first because the two words are read in file order.
  const std::uint16_t record_length = read.U16();
  return record_length == w.record_length && read.I16() == w.structure.count;
}

// The merge's mode: every record, or those meeting a condition → false for ESC.
bool ChooseMergeCondition() {
  const int chosen =
      dialogs::ChooseFromMenu(300, dialogs::BottomY(130), 0, {"무조건 병합"_jb, "조건   병합"_jb});
  if (chosen < 0) return false;
  if (chosen == 0) {
    // Emptied so that conditions entered for another command do not filter this merge.
    tables::SetEmptyCondition();
    return true;
  }
  return dialogs::BuildConditions("병합할 조건을 입력하세요."_jb) != status::kCancelled;
}

// Stores the count and puts the output in place, or says that nothing matched.
int FinishOutput(OutputFile& output, tables::RecordsWritten written) {
  // Nothing written is not an error of the disk, but it still returns without Finish, so no file
  // without records is put in place.
  if (written == 0) {
    ShowNoMatch();
    return status::kFailed;
  }
  // Picked out ahead of the general test below, which reports the remaining negative values as
  // failed writes.
  if (written == tables::kInputReadFailed) {
    dialogs::ShowReadFailure();
    return status::kFailed;
  }
  if (written < 0) {
    dialogs::ShowWriteFailure();
    return status::kFailed;
  }
  return output.Finish(static_cast<std::uint32_t>(written)) ? status::kDone : status::kFailed;
}

}  // namespace

int MergeFiles() {
  const tables::WorkFile& w = tables::Work();
  if (w.dbase) {
    dialogs::MessageBox("모다온 화일이 아닙니다."_jb,
                        {"dBASE화일은 병합을 할 수 없습니다."_jb,
                         "모다온화일로 변환후에 실행해 주세요."_jb, "<ESC>키를 누르세요."_jb});
    return status::kFailed;
  }
  // The same memory and disk test as the sort's, made before the user is asked for anything.
  if (!SortResourcesSuffice()) return status::kCancelled;
  const std::optional<std::string> other = ChooseOtherFile();
  if (!other) return status::kCancelled;
  if (SameDataFileName(*other, w.name)) {
    dialogs::MessageBox("화일이름이 같음"_jb,
                        {"병합할 두화일 이름이 동일합니다."_jb, "화일병합 작업은 취소됩니다."_jb,
                         "<ESC>키를 누르세요."_jb});
    return status::kFailed;
  }
  dos::File other_file(dos::Open(*other, dos::kReadOnly));
  if (!other_file.valid()) {
    dialogs::ShowOpenFailure("화일병합 작업은 취소됩니다."_jb);
    return status::kFailed;
  }
  // The handle is used again for the count and for the merge itself, so other_file has to live
  // until the records are written.
  if (!SameLayout(other_file.get())) {
    dialogs::MessageBox("화일구조가 다름"_jb,
                        {"병합할 두화일 구조가 동일하지 않습니다."_jb,
                         "화일병합 작업은 취소됩니다."_jb, "<ESC>키를 누르세요."_jb});
    return status::kFailed;
  }
  // The new name may match neither input, as both are still open for reading when the output is
  // put in place.
  const std::optional<std::string> asked = dialogs::AskNewDataFileName(
      "병합해서 저장할 화일 이름은 ?"_jb,
      [&other](std::string_view name) { return RefuseOutputOverInput(name, *other); });
  if (!asked) return status::kCancelled;
  const std::string& name = *asked;
  std::optional<OutputFile> output = OutputFile::Begin(name, "화일병합 작업은 취소됩니다."_jb);
  if (!output) return status::kFailed;
  // The output has already been begun here, but ESC needs no clean-up: leaving the function drops
  // it unfinished.
  if (!ChooseMergeCondition()) return status::kCancelled;
  const std::optional<tables::TableLayout> other_layout = OtherTableLayout(other_file.get());
  if (!other_layout) {
    dialogs::ShowReadFailure();
    return status::kFailed;
  }

  tables::RecordsWritten written;
  {
    // The inner block ends the window's life before FinishOutput can put up a message box.
    const dialogs::ProgressWindow window(180, 200, "화일을 병합하고 있습니다."_jb,
                                         "       개의 레코드를 병합했습니다."_jb, "");
    // The first field of the work file's structure is the merge key. Each layout goes with the
    // reader of its own file, since header size and count describe that file's positions.
    written = MergeTables(WorkTableLayout(), DosReader(w.file), *other_layout,
                          DosReader(other_file.get()), KeyOf(w.structure.fields[0]),
                          ConditionListTest(w.structure), output->Writer(),
                          [](std::uint32_t n) { dialogs::ShowCount(n, kMergeCountEnd); });
  }
  return FinishOutput(*output, written);
}

int SplitFile() {
  const tables::WorkFile& w = tables::Work();
  if (w.dbase) {
    dialogs::MessageBox("모다온 화일이 아님"_jb,
                        {"모다온화일로 변환후에 실행해 주세요."_jb, "<ESC>키를 누르세요."_jb});
    return status::kFailed;
  }
  // The conditions are asked first, so ESC here leaves before a name is entered or a file begun.
  if (dialogs::BuildConditions("분리할 조건을 입력하세요."_jb) == status::kCancelled)
    return status::kCancelled;
  // With a single input the name is held against the work file alone.
  const std::optional<std::string> asked = dialogs::AskNewDataFileName(
      "분리해서 저장할 화일 이름은 ?"_jb,
      [](std::string_view name) { return RefuseOutputOverInput(name); });
  if (!asked) return status::kCancelled;
  const std::string& name = *asked;
  std::optional<OutputFile> output = OutputFile::Begin(name, nullptr);
  if (!output) return status::kFailed;
  tables::RecordsWritten written;
  {
    const dialogs::ProgressWindow window(180, 200, "화일을 분리하고 있습니다."_jb,
                                "        개의 레코드를 분리했습니다."_jb, "");
    // The split gets a reader but no writer for the work file, so the records copied out also stay
    // in it.
    written =
        tables::SplitTable(WorkTableLayout(), DosReader(w.file), ConditionListTest(w.structure),
                           output->Writer(), [](std::uint32_t n) { dialogs::ShowCount(n, kSplitCountEnd); });
  }
  return FinishOutput(*output, written);
}

}  // namespace commands
