#include "tables/record_window.h"

#include <algorithm>
#include <string>

#include "platform/dos.h"
#include "tables/mox_format.h"

namespace tables {

namespace {

bool Usable(const WorkFile& w) {
  return w.open && w.file >= 0 && w.format != nullptr && w.stride > 0;
}

bool InWindow(const WorkFile& w, const RecordNode* node) {
  return node != nullptr && std::any_of(w.window.nodes.begin(), w.window.nodes.end(),
                                        [node](const auto& n) { return n.get() == node; });
}

// The first record of the window that ends at record k: the first record
// when k lies in the first ten.
std::uint32_t FirstEndingAt(std::uint32_t k) {
  return k >= kWindowSize ? k - (kWindowSize - 1) : 1;
}

// What an append writes over (from the mark or end byte behind the last
// record to the end of the new slot) and the file's length and count, to be
// put back when the append fails part way, as on a full disk.
struct AppendUndo {
  long length = -1;
  std::uint32_t known_length = 0, count = 0;
  std::uint64_t start = 0;
  std::string bytes;
};

AppendUndo BeforeAppend(const WorkFile& w) {
  AppendUndo undo;
  undo.length = platform::dos::FileLength(w.file);
  undo.known_length = w.file_length;
  undo.count = w.record_count - 1;
  undo.start = RecordPosition(w.data_start, w.stride, w.record_count) - 1;
  if (undo.length > 0 && static_cast<std::uint64_t>(undo.length) > undo.start) {
    undo.bytes.resize(std::min<std::uint64_t>(w.stride + 1, undo.length - undo.start));
    if (!platform::dos::ReadAt(w.file, undo.start, undo.bytes.data(), undo.bytes.size()))
      undo.bytes.clear();
  }
  return undo;
}

void Undo(WorkFile& w, const AppendUndo& undo) {
  w.file_length = undo.known_length;
  if (undo.length < 0) return;
  namespace dos = platform::dos;
  dos::Truncate(w.file, static_cast<std::uint64_t>(undo.length));
  if (!undo.bytes.empty() && dos::SeekTo(w.file, undo.start))
    dos::Write(w.file, undo.bytes.data(), static_cast<long>(undo.bytes.size()));
  WriteRecordCount(w.file, w.count_offset, undo.count);
  dos::Flush(w.file);
}

RecordNode* ReloadAt(std::uint32_t first) {
  WorkFile& w = Work();
  FreeWindow();
  if (!Usable(w) || first < 1) return nullptr;
  w.format->read_window(w, first);
  return w.window.First();
}

}  // namespace

void FreeWindow() {
  Work().window.Clear();
}

RecordNode* WindowAtRecord(std::uint32_t first) {
  return ReloadAt(first);
}

RecordNode* WindowFirst() {
  return ReloadAt(1);
}

RecordNode* WindowEndingAt(std::uint32_t k) {
  const RecordWindow& window = Work().window;
  ReloadAt(FirstEndingAt(k));
  if (k >= kWindowSize) return window.Last();
  return k >= 1 ? window.Node(static_cast<int>(k) - 1) : nullptr;
}

RecordNode* WindowNext(const RecordNode* node) {
  WorkFile& w = Work();
  if (!InWindow(w, node)) return nullptr;
  if (node->next != nullptr) return node->next;
  const std::uint32_t target = node->record + 1;
  const std::uint32_t total = RecordsOnDisk(w);
  if (target > total) return nullptr;
  // Reread so that the window stays full: from the target when ten records
  // remain, else the last ten of the table.
  if (total - target + 1 >= kWindowSize) return ReloadAt(target);
  const std::uint32_t first = FirstEndingAt(total);
  ReloadAt(first);
  return w.window.Node(static_cast<int>(target - first));
}

RecordNode* WindowPrevious(const RecordNode* node) {
  WorkFile& w = Work();
  if (!InWindow(w, node)) return nullptr;
  if (node->previous != nullptr) return node->previous;
  const std::uint32_t k = node->record;
  if (k <= 1) return nullptr;
  // The ten records ending at k - 1, or the first ten when k - 1 lies in them.
  ReloadAt(FirstEndingAt(k - 1));
  if (k - 1 <= kWindowSize) return w.window.Node(static_cast<int>(k) - 2);
  return w.window.Last();
}

RecordNode* WindowLast() {
  WorkFile& w = Work();
  const std::uint32_t total = RecordsOnDisk(w);
  const RecordNode* last = w.window.Last();
  if (last != nullptr && last->record == total) return w.window.Last();
  ReloadAt(FirstEndingAt(total));
  return w.window.Last();
}

int RewriteCurrentRecord(const RecordBuffer& buffer) {
  WorkFile& w = Work();
  const std::uint32_t r = w.current_record;
  if (Usable(w) && WorkFileReadOnly()) return 0;
  if (!Usable(w) || r < 1 || r > w.record_count || buffer.size() < w.record_length) return 0;
  if (w.format->rewrite(w, r, buffer) != 1) return 0;
  // Keep the window's copy of the record in step with the file.
  for (const auto& n : w.window.nodes)
    if (n->record == r && &n->buffer != &buffer)
      n->buffer.assign(buffer.begin(), buffer.begin() + w.record_length);
  return 1;
}

BatchedRewrites::BatchedRewrites() {
  Work().rewrites_batched = true;
}

BatchedRewrites::~BatchedRewrites() {
  Finish();
}

bool BatchedRewrites::Finish() {
  if (finished_) return true;
  finished_ = true;
  WorkFile& w = Work();
  const bool held = !Usable(w) || w.format->write_held == nullptr || w.format->write_held(w) == 1;
  w.rewrites_batched = false;
  return (!Usable(w) || platform::dos::Flush(w.file)) && held;
}

long AppendRecord(const RecordBuffer& buffer) {
  WorkFile& w = Work();
  if (Usable(w) && WorkFileReadOnly()) {
    w.record_count = RecordsOnDisk(w);
    return -1;
  }
  const bool fits = Usable(w) && buffer.size() >= w.record_length &&
                    w.record_count == RecordsOnDisk(w) + 1 &&
                    CountFits(w.count_offset, w.record_count);
  if (!fits) {
    if (Usable(w)) w.record_count = RecordsOnDisk(w);
    return -1;
  }
  const AppendUndo undo = BeforeAppend(w);
  if (w.format->append(w, buffer) != 1) {
    // The file as it was: the count goes back to the records it holds.
    Undo(w, undo);
    w.record_count = RecordsOnDisk(w);
    return -1;
  }
  return static_cast<long>(w.file_length);
}

}  // namespace tables
