// The handler the DOS layer calls when an operation meets a drive that is
// not ready (door open, no disk). It tells the user and answers retry after
// ESC, or fail after F10, so that a drive the user cannot fix never traps
// them: the operation then fails and its command reports it.
#pragma once

namespace shell {

// The answer for one critical error: platform::dos::kRetry or kFail.
int HandleCriticalError(int drive);

void InstallCriticalErrorHandler();
// Puts the handler back that was there before the install.
void RemoveCriticalErrorHandler();

}  // namespace shell
