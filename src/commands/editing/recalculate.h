// 재계산: every computed field of the work file worked out again.
#pragma once

namespace commands {

// Recomputes every computed field of every record of the work file (deleted
// ones included) from the first to the last and rewrites each record whose
// computed text changed. With no computed field, shows "계산형 없음" and
// does nothing. A record that cannot be written stops the walk with a
// message. Leaves the record window on the last records walked and the
// current record number as it found it; returns the current field index it
// found at entry (Work().current_field, which it leaves unchanged).
int RecalculateAll();

}  // namespace commands
