// 도표로 출력: the option menu and the export with its boxes.
#pragma once

#include <string>

#include "tables/hwp_writer.h"
#include "tables/table_options.h"

namespace commands {

// The command: the option menu, then the export.
int ExportTable();

// The column-width dialog (오른쪽끝 지정).
void SetRightEnd();

// The export itself, once the options are set: writes the documents → 1
// done, 0 stopped (the reason shown). Without a work file nothing happens.
// Starts the document `name` (its failures told in their boxes) and
// remembers it as the last document exported → 1, or 0.
int StartTableDocument(tables::HwpWriter& writer, const std::string& name);

int WriteTableDocuments(const tables::TableOptions& options);

}  // namespace commands
