// The host window's title: the program's name and the loaded work file's.
#pragma once

#include <string_view>

namespace platform {

// "모다온 - STAFF.MOX" for a work file (its name as the program keeps it, in
// Johab, without its drive and directory), "모다온" without one ("").
void ShowWorkFileInTitle(std::string_view johab_name);

}  // namespace platform
