// The menu's rows for the commands that change a table's records or
// structure: they run the command and then put the menus and the status
// line in step with the work file it leaves.
#pragma once

namespace shell {

// 자료틀 만들기: the structure editor on a new structure.
int CreateStructureRow();
// 자료틀 수정: the structure editor on the work file's structure.
int ModifyStructureRow();
// 완전히 삭제 (pack).
int PackRow();

}  // namespace shell
