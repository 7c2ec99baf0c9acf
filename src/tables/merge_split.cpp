#include "tables/merge_split.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tables/conditions.h"

namespace tables {
namespace {

// The next slot of `reader` that matches, or an empty span at the end.
std::span<const std::uint8_t> NextMatching(SlotReader& reader, const SlotMatches& matches) {
  for (;;) {
    const std::span<const std::uint8_t> slot = reader.Next();
    if (slot.empty() || !matches || matches(slot)) return slot;
  }
}

// The first field's texts compared as NUL-terminated unsigned bytes within
// the field's room in the record.
bool FirstFieldLess(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                    const SortKey& field) {
  for (std::uint32_t i = 0; i < field.size; ++i) {
    const std::size_t at = 1 + field.offset + i;
    const std::uint8_t x = at < a.size() ? a[at] : 0;
    const std::uint8_t y = at < b.size() ? b[at] : 0;
    if (x != y) return x < y;
    if (x == 0) return false;
  }
  return false;
}

void Show(const CountShown& shown, std::uint32_t written) {
  if (shown) shown(written);
}

// The header and the end mark around what `body` writes.
RecordsWritten Framed(const TableLayout& layout, const ReadAt& input, const WriteBytes& output,
                      const std::function<RecordsWritten(BufferedWriter&)>& body) {
  BufferedWriter out(output);
  // The header goes into the empty buffer (no header comes near its size),
  // so only its read can fail here.
  if (!CopyHeader(input, layout, out)) return kInputReadFailed;
  const RecordsWritten written = body(out);
  if (written <= 0) return written;
  if (!PutEndMark(out) || !out.Flush()) return kOutputWriteFailed;
  return written;
}

}  // namespace

SlotMatches ConditionListTest(const Structure& structure) {
  if (ConditionList()[0].field == -1) return {};
  // A slot holds the mark and the record buffer without its last byte,
  // which is always NUL: the evaluator gets the whole buffer back, so the
  // last field has its full place as in the work file's window.
  return [&structure, record = std::vector<char>()](std::span<const std::uint8_t> slot) mutable {
    record.assign(slot.begin() + (slot.empty() ? 0 : 1), slot.end());
    record.push_back('\0');
    return RecordMatches(structure, record) == 1;
  };
}

RecordsWritten MergeTables(const TableLayout& p_layout, const ReadAt& p,
                           const TableLayout& q_layout, const ReadAt& q, const SortKey& first_field,
                           const SlotMatches& matches, const WriteBytes& output,
                           const CountShown& shown) {
  return Framed(p_layout, p, output, [&](BufferedWriter& out) -> RecordsWritten {
    SlotReader pr(p, p_layout), qr(q, q_layout);
    std::span<const std::uint8_t> a = NextMatching(pr, matches);
    if (pr.failed()) return kInputReadFailed;
    if (a.empty()) return 0;
    std::span<const std::uint8_t> b = NextMatching(qr, matches);
    if (qr.failed()) return kInputReadFailed;
    if (b.empty()) return 0;
    std::uint32_t written = 0;
    while (!a.empty() || !b.empty()) {
      const bool take_p = b.empty() || (!a.empty() && FirstFieldLess(a, b, first_field));
      if (!out.Put(take_p ? a : b)) return kOutputWriteFailed;
      if (take_p) {
        a = NextMatching(pr, matches);
        if (pr.failed()) return kInputReadFailed;
      } else {
        b = NextMatching(qr, matches);
        if (qr.failed()) return kInputReadFailed;
      }
      Show(shown, ++written);
    }
    return written;
  });
}

RecordsWritten SplitTable(const TableLayout& layout, const ReadAt& input,
                          const SlotMatches& matches, const WriteBytes& output,
                          const CountShown& shown) {
  return Framed(layout, input, output, [&](BufferedWriter& out) -> RecordsWritten {
    SlotReader reader(input, layout);
    std::uint32_t written = 0;
    for (std::span<const std::uint8_t> slot = NextMatching(reader, matches); !slot.empty();
         slot = NextMatching(reader, matches)) {
      if (!out.Put(slot)) return kOutputWriteFailed;
      Show(shown, ++written);
    }
    if (reader.failed()) return kInputReadFailed;
    return written;
  });
}

}  // namespace tables
