/*
 * Finds a mode function by exact name in a fixed table, giving null for an unknown name, which
 * callers must test.
 */
#include "drive_modes.h"

namespace drive {
namespace {

struct ModeRow {
  std::string_view name;
  ModeFunction run;
};

constexpr ModeRow kModes[] = {
    {"program", RunProgramMode},
    {"render", RunRenderMode},
    {"field", RunFieldMode},
};

}  // namespace

ModeFunction FindMode(std::string_view name) {
  for (const ModeRow& row : kModes)
    if (row.name == name) return row.run;
  return nullptr;
}

}  // namespace drive
