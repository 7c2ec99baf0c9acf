// The DOS drive that was current when the program started. Loading a file
// and running a child program make it current again afterwards.
#pragma once

namespace shell {

// -1 until start-up has read it.
int StartDrive();
// Start-up: remembers the current drive.
void RememberStartDrive();
// Makes the start drive current (nothing before start-up has read it).
void SelectStartDrive();
void ResetStartDrive();

}  // namespace shell
