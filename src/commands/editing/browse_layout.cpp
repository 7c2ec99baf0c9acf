#include "commands/editing/browse_layout.h"

#include <algorithm>

namespace commands {

std::string ColumnHeading(const tables::FieldDef& field) {
  std::string name(tables::FieldName(field));
  const int gap = field.width - static_cast<int>(name.size());
  if (gap <= 0) return name;
  return std::string(static_cast<std::size_t>(gap / 2 + gap % 2), ' ') + name +
         std::string(static_cast<std::size_t>(gap / 2), ' ');
}

BrowseColumns LayOutColumns(const tables::Structure& structure, int first) {
  const int count = std::clamp<int>(structure.count, 0, tables::kMaxFields);
  BrowseColumns c;
  c.first = std::clamp(first, 0, std::max(count - 1, 0));
  int running = 0;
  int k = c.first;
  for (; k < count; ++k) {
    c.start[static_cast<std::size_t>(k)] = running;
    const int width =
        static_cast<int>(ColumnHeading(structure.fields[static_cast<std::size_t>(k)]).size()) + 2;
    if (k > c.first && 8 * (running + width) > kBrowseGridWidth) break;
    running += width;
  }
  c.end = k;
  c.start[static_cast<std::size_t>(k)] = running;
  return c;
}

}  // namespace commands
