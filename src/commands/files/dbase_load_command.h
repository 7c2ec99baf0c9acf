// dBASE화일 부르기: the dialog steps over LoadDbaseFile.
#pragma once

namespace commands {

// The command's interactive form: the drive's readiness, the chooser over
// "*.DBF", the load and its boxes → 1 loaded (the name with its drive
// prefix), 0 failed (no work file remains), 27 cancelled in the chooser
// (the previous work file stays as it was).
int LoadDbaseInteractive();

}  // namespace commands
