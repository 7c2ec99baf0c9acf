// A document as an HTML page in UTF-8: the paper as a white sheet, every
// paragraph one line of a monospaced font in which each one-byte code takes
// one column and each two-byte code two, so the table's separators stand
// under each other as they do in the document.
#pragma once

#include <string>
#include <string_view>

#include "hwp_reader.h"

namespace hwpview {

// `title` is UTF-8 (the document's file name).
std::string HtmlPage(const Document& document, std::string_view title);

}  // namespace hwpview
