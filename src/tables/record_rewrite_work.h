// The record rewrite without its dialogs: the scan for values that no
// longer fit and the rewrite of the work file into the structure in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "tables/mox_format.h"
#include "tables/rebuild.h"
#include "tables/record_rewrite.h"

namespace tables {

// How many values of the work file would not fit their narrowed numeric
// or computed field (0 at once when no such field narrows); nullopt when a
// record cannot be read.
std::optional<std::uint64_t> CountValuesThatDoNotFit(const RewritePlan& plan);

// Writes the header of the structure in memory (title and password as
// given, the record count and reserved word kept) and every record in the
// new layout, deleted ones keeping their mark, and puts the new file in the
// place of the work file (old one as .BAK), reopened with the new layout.
// `progress` is told each record number as it is written.
RebuildResult RewriteWorkFile(const RewritePlan& plan, const HeaderTexts& texts,
                              const std::function<void(std::uint32_t)>& progress);

}  // namespace tables
