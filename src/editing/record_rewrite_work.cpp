/*
 * Counts the values a changed structure would cut off, and rewrites the file record by record.
 * Both functions use the shared work file's structure, from which RewriteWorkFile derives offsets,
 * record length and header.
 */
#include "editing/record_rewrite_work.h"

#include "datafile/workfile.h"

namespace editing {

std::optional<std::uint64_t> CountValuesThatDoNotFit(const RewritePlan& plan) {
  const datafile::Structure& structure = datafile::Work().structure;
  // With no number narrowed the answer is 0 without reading the file.
  if (!NarrowsANumber(structure, plan)) return 0;
  std::uint64_t count = 0;
  const bool read = datafile::ScanRecords([&](std::uint32_t, bool, std::span<const char> values) {
    count += static_cast<std::uint64_t>(ValuesThatDoNotFit(structure, plan, values));
  });
  // A partial count would understate the loss, so a broken scan gives none.
  if (!read) return std::nullopt;
  return count;
}

datafile::RebuildResult RewriteWorkFile(const RewritePlan& plan, const datafile::HeaderTexts& texts,
                                        const std::function<void(std::uint32_t)>& progress) {
  datafile::WorkFile& w = datafile::Work();
  // Updates the shared structure itself, before the header is encoded and the records are
  // rewritten from it.
  datafile::AssignOffsets(w.structure);
  const auto length = static_cast<std::uint16_t>(datafile::RecordLengthOf(w.structure));
  datafile::RebuildLayout layout;
  layout.header = datafile::EncodeHeader(w.structure, length, w.reserved_word, w.record_count,
                                         texts.title, texts.password);
  layout.record_length = length;
  layout.count_offset = datafile::kCountOffset;
  const datafile::Structure& structure = w.structure;
  return datafile::RebuildWorkFile(layout,
                                   [&](std::uint32_t record, bool, std::span<const char> old_values,
                                       std::span<char> new_record) {
                                     RewriteRecord(structure, plan, old_values, new_record);
                                     // `progress` may be empty; otherwise it is told each record's
                                     // number once that record is filled.
                                     if (progress) progress(record);
                                     return true;
                                   });
}

}  // namespace editing
