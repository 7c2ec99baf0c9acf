/*
 * Connects the conversion of one record with the scan and rebuild of the whole work file. Counting
 * only reads, so it can run before the rewrite, which replaces the file.
 */
#include "tables/record_rewrite_work.h"

#include "tables/workfile.h"

namespace tables {

std::optional<std::uint64_t> CountValuesThatDoNotFit(const RewritePlan& plan) {
  const Structure& structure = Work().structure;
  if (!NarrowsANumber(structure, plan)) return 0;
  std::uint64_t count = 0;
  const bool read = ScanRecords([&](std::uint32_t, bool, std::span<const char> values) {
    // The deleted flag is ignored because deleted records are rewritten too, and their values can
    // misfit as well.
    count += static_cast<std::uint64_t>(ValuesThatDoNotFit(structure, plan, values));
  });
  if (!read) return std::nullopt;
  return count;
}

RebuildResult RewriteWorkFile(const RewritePlan& plan, const HeaderTexts& texts,
                              const std::function<void(std::uint32_t)>& progress) {
  WorkFile& w = Work();
  // RewriteRecord places values by field.offset, so the offsets must be current before copying
  // starts.
  AssignOffsets(w.structure);
  const auto length = static_cast<std::uint16_t>(RecordLengthOf(w.structure));
  RebuildLayout layout;
  layout.header = EncodeHeader(w.structure, length, w.reserved_word, w.record_count, texts.title,
                               texts.password);
  layout.record_length = length;
  layout.count_offset = kCountOffset;
  const Structure& structure = w.structure;
  return RebuildWorkFile(layout, [&](std::uint32_t record, bool, std::span<const char> old_values,
                                     std::span<char> new_record) {
    RewriteRecord(structure, plan, old_values, new_record);
    if (progress) progress(record);
    // Keeping each record, deleted or not, leaves the record numbers unchanged.
    return true;
  });
}

}  // namespace tables
