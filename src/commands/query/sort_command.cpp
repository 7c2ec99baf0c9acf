/*
 * Sorts the work file into a new file by the fields the user picks. SortWorkFile checks the
 * resources, collects the keys and the new name, and lets SortTable read through DosReader and
 * write through the OutputFile, which Finish puts in place after success. The pick also overwrites
 * the include flags that the record listing uses. SortResourcesSuffice serves the merge command as
 * well.
 */
#include "commands/query/sort_command.h"

#include <algorithm>
#include <string>

#include "commands/query/reorganise_files.h"
#include "dialogs/colour_scheme.h"
#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/help_line.h"
#include "dialogs/new_file_name.h"
#include "dialogs/progress_window.h"
#include "hangul/screen/screen.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/memory.h"
#include "platform/status.h"
#include "tables/conditions.h"
#include "tables/sort_engine.h"
#include "tables/workfile.h"

namespace commands {
namespace {

namespace dos = platform::dos;

constexpr std::uint32_t kSortMemoryBytes = 102400;
constexpr std::uint32_t kProgressWindowRecords = 1000;

}  // namespace

void DrawSortBar(std::uint32_t written, std::uint32_t record_count) {
  // Fewer than ten records would make this 0 and the division below impossible, so no bar is drawn
  // for them.
  const std::uint32_t tenth = record_count / 10;
  if (tenth == 0) return;
  const int q = static_cast<int>(written / tenth);
  // Each tenth adds 32 pixels, four characters of the scale in the window. With 2500 records and
  // 1000 written, q is 4 and the bar runs from x = 176 to 312; at q = 0 it is 8 pixels wide.
  hangul::FillBox(176, dialogs::BottomY(253), 176 + 8 * (4 * q + 1), dialogs::BottomY(269),
                  dialogs::Colours().message_text);
}

bool SortResourcesSuffice() {
  if (platform::FreeMemoryBytes() < kSortMemoryBytes) {
    dialogs::MessageBox("메모리 부족"_jb,
                        {"메모리가 부족해서 정렬작업을"_jb, "할 수 없습니다.(최소 10k필요)"_jb,
                         "<ESC>키를 누르세요"_jb});
    return false;
  }
  const long long free_bytes = dos::FreeDiskSpace(dos::GetCurrentDrive());
  // Tested before the space is compared, or a disk error would be reported as a full disk.
  if (free_bytes < 0) {
    dialogs::MessageBox("디스크에 에러 발생"_jb,
                        {"디스크에 에러가 발생해서"_jb, "정렬 작업을 할 수 없습니다."_jb,
                         "<ESC>키를 누르세요."_jb});
    return false;
  }
  const tables::WorkFile& w = tables::Work();
  // Computed in 64 bits so that doubling a large file's length does not overflow. A file of 3 MB
  // needs 6 MB free on the current drive, and exactly that much is enough.
  if (2 * static_cast<long long>(w.file_length) > free_bytes) {
    dialogs::MessageBox("디스크 여유공간 부족"_jb,
                        {"디스크에 사용가능한 공간이 부족해서"_jb, "정렬 작업을 할 수 없습니다."_jb,
                         "(최소 작업화일의 2배) <ESC>키를 누르세요."_jb});
    return false;
  }
  return true;
}

int SortWorkFile() {
  const tables::WorkFile& w = tables::Work();
  if (w.dbase) {
    dialogs::MessageBox("모다온 화일이 아님"_jb,
                        {"dBASE화일은 정렬을 할 수 없습니다."_jb,
                         "모다온화일로 변환후에 실행해 주세요."_jb, "<ESC>키를 누르세요."_jb});
    return status::kFailed;
  }
  if (!SortResourcesSuffice()) return status::kCancelled;
  dialogs::ShowHelpLine("기준이 되는 필드를 선택하세요.선택을 끝내시려면 ->키를 누르세요."_jb);
  const dialogs::FieldPick pick = dialogs::PickFields(30, 4, w.structure.count, "선 택"_jb);
  // One pick table served the sort and the listing: the listing's fields
  // left out are those the sort picked (also when ESC ended the pick).
  std::copy(pick.flags.begin(), pick.flags.end(), tables::IncludeFlags().begin());
  // A pick ended before any field was picked gives no key: as ESC.
  if (pick.cancelled || pick.order.empty()) return status::kCancelled;
  const std::optional<std::string> asked = dialogs::AskNewDataFileName(
      "정렬해서 저장할 화일 이름은 ?"_jb,
      [](std::string_view name) { return RefuseOutputOverInput(name); });
  if (!asked) return status::kCancelled;
  const std::string& name = *asked;
  std::optional<OutputFile> output = OutputFile::Begin(name, nullptr);
  if (!output) return status::kFailed;

  const tables::TableLayout layout = WorkTableLayout();
  // The keys come from the order of picking, which the flags alone do not keep.
  const std::vector<tables::SortKey> keys = SortKeysFor(w.structure, pick.order);
  tables::SortOptions options;
  options.memory_budget = tables::MachineSortMemory();
  // Scratch files go to the host directory behind the current DOS directory, or to the process's
  // own when no host path is found.
  options.scratch_dir = dos::HostPath(".").value_or(".");
  // Optional because a short sort shows no window, and declared out here because it must stay up
  // while SortTable runs.
  std::optional<dialogs::ProgressWindow> window;
  if (layout.record_count > kProgressWindowRecords) {
    window.emplace(160, 200, "정렬(SORT) 중입니다."_jb,
                   "0   10  20  30  40  50  60  70  80  90  100",
                   "                                           ");
    // The callback refers to `layout` by reference, so it must not be used after this function
    // returns. With 1000 records or fewer it stays unset.
    options.progress = [&](std::uint32_t written) { DrawSortBar(written, layout.record_count); };
  }
  const tables::SortResult result =
      SortTable(layout, keys, DosReader(w.file), output->Writer(), options);
  // Closed before a failure box or Finish can put something on the screen.
  window.reset();
  if (result != tables::SortResult::kDone) {
    // Scratch space running out is a write that failed too.
    if (result == tables::SortResult::kReadFailed)
      dialogs::ShowReadFailure();
    else
      dialogs::ShowWriteFailure();
    return status::kFailed;
  }
  // Sorting changes the order and not the number of records, so the work file's count is stored
  // again.
  return output->Finish(layout.record_count) ? status::kDone : status::kFailed;
}

}  // namespace commands
