// 정렬: the sort command and the resource check it shares with the merge.
#pragma once

#include <cstdint>

namespace commands {

// The memory and disk checks before a sort or merge → false (after the box
// that says why) when the command must not go on.
bool SortResourcesSuffice();

// The sort's progress bar after `written` of `record_count` records: a tenth
// of the records adds 32 pixels, so the whole reaches 41 character cells.
void DrawSortBar(std::uint32_t written, std::uint32_t record_count);

// The command: picks the keys, asks the new file's name and writes the
// sorted copy of the work file.
int SortWorkFile();

}  // namespace commands
