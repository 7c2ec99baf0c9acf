// The structure view: one line per field of the work file in a box.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The header line over the field lines.
const char* StructureViewHeader();

// The line of field `index` (from 1): number, name padded to 12 bytes, type
// label, width right-aligned and the attribute. Johab text.
std::string StructureViewLine(int index, std::string_view name, int type, int width, int attribute);

// Shows the work file's structure in a centred box until a key is pressed.
void ShowStructureView();

}  // namespace shell
