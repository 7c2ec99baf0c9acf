// The deletion mark of one record: the byte just before its first value
// byte in the file ('*' deleted). Setting it deletes the record logically;
// clearing it recalls the record. The work file's deleted table mirrors the
// marks of the records read most recently.
//
// Every mark is written to the disk at once, but while rewrites are batched
// (BatchedRewrites, record_window.h): then the marks of the window read last
// go to the file in one write when another window is read, and all of them
// reach the disk with the batch's one sync. A write that fails (or a work
// file loaded read only) leaves the table as it was and is reported as -1.
// A cleared mark is NUL in a .MOX file and the blank of a valid record in a
// dBASE file.
#pragma once

#include <cstdint>

namespace tables {

inline constexpr int kMarkWriteFailed = -1;

// Marks record k deleted and puts k into slot 0 of the deleted table →
// 1 marked now, 0 the table already listed k (nothing written), -1.
int MarkDeleted(std::uint32_t k);
// Clears the mark of record k when the table lists it and empties that
// slot → 1 recalled, 0 not listed (nothing written; a mark on disk that the
// table does not list stays), -1.
int Recall(std::uint32_t k);
// For the entry form and browse: recalls k when the table lists it, else
// marks it and puts k into the first empty slot (slot 0 when all ten are
// taken) → 1 done, -1.
int ToggleDeleted(std::uint32_t k);

}  // namespace tables
