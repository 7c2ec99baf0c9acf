// 자료 삭제 and 되살리기: every record that meets a condition built by the
// user is marked deleted, or has its mark cleared, and a box tells how many.
#pragma once

namespace commands {

// → 1; 27 when the condition was left with ESC.
int DeleteByCondition();
int RecallByCondition();

}  // namespace commands
