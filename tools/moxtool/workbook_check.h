// Reading a written workbook back before it is put in place.
//
// The XLSX library writes each part of the workbook to a temporary file of
// its own and copies it into the zip, and it does not check those writes: a
// full disk or one failed write leaves a part cut short or missing a piece
// while the library reports success. So the bytes are checked as a reader
// would take them: every zip entry inflates to its stated size and CRC,
// every XML part is well formed, and the worksheet holds exactly the cells
// written and the shared strings exactly the strings they count.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace moxtool {

// → empty when the workbook is whole, else what is wrong with it.
std::string WorkbookFault(std::span<const std::uint8_t> zip, std::uint64_t cells_written);

}  // namespace moxtool
