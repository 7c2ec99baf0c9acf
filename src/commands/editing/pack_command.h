// 완전히 삭제 as the menu runs it.
#pragma once

namespace commands {

// The menu command: beeps on an empty table, asks the warning question,
// packs (a dBASE work file in its own layout) and reports the records kept
// (or the failure) in a message box. → 1; 0 when a failure has left no work file.
int PackCommand();

}  // namespace commands
