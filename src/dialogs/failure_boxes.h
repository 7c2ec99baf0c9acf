// The message boxes several commands share for the same failure.
#pragma once

namespace dialogs {

// A write to the disk failed (a full disk, a bad disk): "쓰기 실패".
void ShowWriteFailure();
// Reading a file being worked on failed (an input error, a file cut short):
// "화일읽기 에러".
void ShowReadFailure();
// A file could not be opened or created: "화일열기 에러", ending in the
// line `what_is_cancelled` when one is given.
void ShowOpenFailure(const char* what_is_cancelled = nullptr);
// The new file that takes the work file's place cannot be created (a full
// or read-only directory): "화일 열기실패".
void ShowNewFileFailure();
// A data file of a chosen or typed name could not be opened: "화일을 열기
// 에러", asking to check the disk and the name.
void ShowFileNameFailure();
// Reading a data file being loaded failed: "불러오기 에러".
void ShowLoadReadFailure();
// Too little memory for the work: "메모리 부족".
void ShowMemoryShortage();
// A typed file name refused, "화일이름이 잘못되었음": it holds an extension,
// or it is no plain name of the current directory (a path, a drive, a
// device name).
void ShowNameWithExtension();
void ShowNameNotPlain();
// ... or it holds * ? | " < > : or a control character.
void ShowNameWithRefusedCharacter();

}  // namespace dialogs
