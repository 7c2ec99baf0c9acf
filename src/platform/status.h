// The small status values the commands and the older dialogs return.
// Cancelled is the ESC key's code.
#pragma once

namespace status {

inline constexpr int kDone = 1;
inline constexpr int kFailed = 0;
inline constexpr int kCancelled = 27;
// From a command to the main dispatcher: leave the program.
inline constexpr int kLeave = -1;

}  // namespace status
