// The driver's command line. Each option is a row of the table in
// drive_options.cpp; an option that picks another mode sets `mode` (and its
// argument) to a name of the mode table (drive_modes.h).
#pragma once

#include <optional>
#include <string>

#include "platform/keyboard_layout.h"

namespace drive {

struct DriveOptions {
  std::string cwd;                      // --cwd DIR
  bool mono = false;                    // --mono
  std::string keys_file;                // --keys FILE
  std::optional<std::string> key_text;  // --key-text 'TEXT'
  std::string shot;                     // --shot OUT.png
  std::string trace;                    // --trace OUT.txt
  std::string mode = "program";
  std::string mode_argument;
  // --layout N (the --field mode: 2 or 3 beolsik)
  platform::KeyboardLayout layout = platform::KeyboardLayout::kTwoBeolsik;
};

// nullopt with a message in error on a bad command line.
std::optional<DriveOptions> ParseOptions(int argc, char** argv, std::string& error);
std::string Usage();

}  // namespace drive
