#include "platform/window_title.h"

#include <algorithm>
#include <string>

#include "platform/frontend.h"
#include "platform/johab.h"

namespace platform {

void ShowWorkFileInTitle(std::string_view johab_name) {
  // The name after its drive and directory, walked a character at a time:
  // the second byte of a syllable may look like a backslash.
  std::size_t start = 0;
  for (std::size_t i = 0; i < johab_name.size(); ++i) {
    if (johab::IsLeadByte(johab_name[i]))
      ++i;
    else if (johab_name[i] == '\\' || johab_name[i] == ':')
      start = i + 1;
  }
  johab_name.remove_prefix(std::min(start, johab_name.size()));
  std::string title = "\xEB\xAA\xA8\xEB\x8B\xA4\xEC\x98\xA8"; /* 모다온 */
  if (!johab_name.empty()) title += " - " + johab::ToUtf8(johab_name);
  CurrentFrontend().SetTitle(title);
}

}  // namespace platform
