// The programs the site brings as pages: a child program of that name opens
// a page in a new tab, made from its argv by the program's own code (the
// document viewer's page from the document the table export wrote).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// → the page's HTML (UTF-8), or nullopt when it cannot be made (the child
// fails with status 1).
using PageMaker = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;
void SetPageProgram(const std::string& name, PageMaker make);

}  // namespace platform::web
