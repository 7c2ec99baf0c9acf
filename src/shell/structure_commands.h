// The menu's rows for the commands that change a table's records or
// structure: they run the command and then put the menus and the status
// line in step with the work file it leaves.
#pragma once

namespace shell {

// 완전히 삭제 (pack).
int PackRow();

}  // namespace shell
