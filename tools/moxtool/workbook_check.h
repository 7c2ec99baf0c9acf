// Reading a written workbook back before it is put in place.
//
// The XLSX library writes each part of the workbook to a temporary file of
// its own and copies it into the zip, and it does not check those writes: a
// full disk or one failed write leaves a part cut short or missing a piece
// while the library reports success. So the bytes are checked as a reader
// would take them: every zip entry inflates to its stated size and CRC,
// every XML part is well formed, and the worksheet holds exactly the cells
// and the texts written (the texts in the cells, or in shared strings that
// are all there). Each entry is read and inflated a piece at a time, so the
// check takes the same memory for a sheet of any size.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_stream.h"

namespace moxtool {

// What was written to the sheet: every cell, and the cells holding a text.
struct SheetWritten {
  std::uint64_t cells = 0;
  std::uint64_t texts = 0;
};

// The zip of `size` bytes read through `read` → empty when the workbook is
// whole, else what is wrong with it.
std::string WorkbookFault(const tables::ReadAt& read, std::uint64_t size,
                          const SheetWritten& written);

}  // namespace moxtool
