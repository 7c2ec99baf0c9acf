// 자료 변환: the dBASE work file copied into a new .MOX file with the same
// structure and records. The dBASE file stays the work file, unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tables/file_names.h"
#include "tables/mox_format.h"

namespace tables {

enum class ConversionFailure {
  kNone,
  kNotDbase,   // the work file is not a dBASE file
  kOpen,       // the new file cannot be created
  kCancelled,  // ESC at the title or the password prompt
  kWrite,      // a read of the table or a write of the new file failed
};

// Asked once the new file could be begun: its title and password, or
// nullopt for ESC.
using HeaderQuestion = std::function<std::optional<HeaderTexts>()>;

// Asked, before the new file is begun, with the number of dates whose
// year lies outside 1950-2049: a .MOX date keeps two year digits, which
// read back in that window, so such a date would come back in another
// century. True goes on; false cancels (kCancelled). Not asked when every
// date keeps its year.
using CenturyQuestion = std::function<bool(std::uint32_t dates)>;

// The dates of the dBASE work file's records whose year lies outside
// 1950-2049; nullopt when the records cannot be read.
std::optional<std::uint32_t> CountCenturyLosses();

// Writes the work file's records, in file order, as the .MOX file `name`
// (a DOS path): the header with the structure, L, reserved word 0 and N,
// then each record's buffer, its deletion flag kept as its mark, the text in
// Johab. The file appears under the name only when it is complete; on any
// failure nothing is left and a file of that name stays as it was.
ConversionFailure ConvertToMox(std::string_view name, const HeaderQuestion& ask_texts,
                               const CenturyQuestion& ask_centuries = {});

}  // namespace tables
