// Moving the ten-record window through the work file, and writing records.
//
// Every move returns the node of the record it lands on, or null when there
// is none (past either end, no records, or a record that cannot be read).
// Moves inside the window cost no file access; a move past its edge rereads
// ten records, keeping the window full where the table allows.
#pragma once

#include <cstdint>

#include "tables/workfile.h"

namespace tables {

void FreeWindow();
// Reads the window starting at record `first` and yields its first node.
RecordNode* WindowAtRecord(std::uint32_t first);
// Reads the window that ends at record k (or starts at record 1 when k < 10)
// and yields the node of record k (the window's last node when k is past N).
RecordNode* WindowEndingAt(std::uint32_t k);
RecordNode* WindowFirst();
RecordNode* WindowNext(const RecordNode* node);
// WindowNext for a node the caller has just had from the window, with
// nothing read since: the next node at hand, only the window's edge reread.
// For a walk through many records, where the window's check of the node
// would cost as much as the step.
inline RecordNode* WindowFollowing(RecordNode* node) {
  return node->next != nullptr ? node->next : WindowNext(node);
}
RecordNode* WindowPrevious(const RecordNode* node);
RecordNode* WindowLast();

// Rewrites the current record from `buffer` → 1 written, 0 failed. The next
// record's deletion mark is never touched.
int RewriteCurrentRecord(const RecordBuffer& buffer);
// While it lives, RewriteCurrentRecord does not sync the file after each
// record: a walk that rewrites many records (the recalculation of every
// record) has them reach the disk with one sync at its end. Finish syncs
// and reports whether that worked; the destructor syncs when Finish was not
// called.
class BatchedRewrites {
 public:
  BatchedRewrites();
  ~BatchedRewrites();
  BatchedRewrites(const BatchedRewrites&) = delete;
  BatchedRewrites& operator=(const BatchedRewrites&) = delete;
  bool Finish();

 private:
  bool finished_ = false;
};

// Appends `buffer` as a new last record; the caller has already added 1 to N.
// Yields the new file length, or -1 when nothing could be written (N is then
// put back). The record reaches the disk before the count does.
long AppendRecord(const RecordBuffer& buffer);

}  // namespace tables
