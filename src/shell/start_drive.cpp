/*
 * Keeps the drive number read at start-up in one variable, where -1 means not yet read.
 */
#include "shell/start_drive.h"

#include "platform/dos.h"

namespace shell {

namespace {
int start_drive = -1;
}

int StartDrive() {
  return start_drive;
}

void RememberStartDrive() {
  start_drive = platform::dos::GetCurrentDrive();
}

void SelectStartDrive() {
  if (start_drive >= 0) platform::dos::SelectDrive(start_drive);
}

void ResetStartDrive() {
  start_drive = -1;
}

}  // namespace shell
