// The subcommands of moxtool, each set up on the command line parser.
#pragma once

#include <CLI/CLI.hpp>

namespace moxtool {

// Each adds its subcommand; the callback it sets stores the exit status.
void AddInfo(CLI::App& app, int& status);
void AddCheck(CLI::App& app, int& status);
void AddRepair(CLI::App& app, int& status);
void AddExport(CLI::App& app, int& status);
void AddImport(CLI::App& app, int& status);
void AddSort(CLI::App& app, int& status);
void AddMerge(CLI::App& app, int& status);
void AddSplit(CLI::App& app, int& status);
void AddConvert(CLI::App& app, int& status);
void AddPack(CLI::App& app, int& status);
void AddRecalc(CLI::App& app, int& status);

}  // namespace moxtool
