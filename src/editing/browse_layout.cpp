/*
 * Centres headings over their fields and sets columns side by side from a given field until the
 * grid is full.
 */
#include "editing/browse_layout.h"

#include <algorithm>

namespace editing {

std::string ColumnHeading(const datafile::FieldDef& field) {
  std::string name(datafile::FieldName(field));
  const int gap = field.width - static_cast<int>(name.size());
  if (gap <= 0) return name;
  // An odd spare space goes left: a 4-byte name in width 9 gets 3 before and 2 after.
  return std::string(static_cast<std::size_t>(gap / 2 + gap % 2), ' ') + name +
         std::string(static_cast<std::size_t>(gap / 2), ' ');
}

BrowseColumns LayOutColumns(const datafile::Structure& structure, int first) {
  const int count = std::clamp<int>(structure.count, 0, datafile::kMaxFields);
  BrowseColumns c;
  c.first = std::clamp(first, 0, std::max(count - 1, 0));
  int running = 0;
  int k = c.first;
  for (; k < count; ++k) {
    c.start[static_cast<std::size_t>(k)] = running;
    const int width =
        static_cast<int>(ColumnHeading(structure.fields[static_cast<std::size_t>(k)]).size()) + 2;
    // The first column is exempt, so even one wider than the grid is laid out.
    if (k > c.first && 8 * (running + width) > kBrowseGridWidth) break;
    running += width;
  }
  c.end = k;
  c.start[static_cast<std::size_t>(k)] = running;
  return c;
}

}  // namespace editing
