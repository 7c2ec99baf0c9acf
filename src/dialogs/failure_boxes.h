// The message boxes several commands share for the same failure.
#pragma once

namespace dialogs {

// A write to the disk failed (a full disk, a bad disk): "쓰기 실패".
void ShowWriteFailure();
// A file could not be opened or created: "화일열기 에러", ending in the
// line `what_is_cancelled` when one is given.
void ShowOpenFailure(const char* what_is_cancelled = nullptr);

}  // namespace dialogs
