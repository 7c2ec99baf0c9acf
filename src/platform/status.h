// The small status values every command and dialog returns. Cancelled is the
// ESC key's code, which also ends the stored formula and condition lists.
#pragma once

namespace status {

inline constexpr int kDone = 1;
inline constexpr int kFailed = 0;
inline constexpr int kCancelled = 27;
// A choice list left with ESC; from the main dispatcher: leave the program.
inline constexpr int kNoChoice = -1;
inline constexpr int kLeave = -1;
// The end mark of formula operand and operator lists, condition lists and
// field pick orders.
inline constexpr int kListEnd = 27;

}  // namespace status
