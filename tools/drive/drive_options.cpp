/*
 * Turns the command line into a DriveOptions by means of one table, from which the usage text is
 * also built, so a new row is parsed and listed alike. Arguments are taken from left to right and
 * the first bad one ends parsing with a message. A repeated option overwrites its earlier value,
 * and so do the two that set the mode: after "--field 10 --render x" the mode is "render" with the
 * argument "x".
 */
#include "drive_options.h"

#include <string_view>

namespace drive {
namespace {

struct OptionRow {
  std::string_view name;
  std::string_view value_name;  // "" for a flag
  // A plain function pointer is enough because the lambdas capture nothing, and it lets the table
  // be constexpr.
  void (*apply)(DriveOptions& options, const std::string& value);
};

constexpr OptionRow kOptions[] = {
    {"--cwd", "DIR", [](DriveOptions& o, const std::string& v) { o.cwd = v; }},
    {"--mono", "", [](DriveOptions& o, const std::string&) { o.mono = true; }},
    {"--keys", "FILE", [](DriveOptions& o, const std::string& v) { o.keys_file = v; }},
    {"--key-text", "TEXT", [](DriveOptions& o, const std::string& v) { o.key_text = v; }},
    {"--shot", "OUT.png", [](DriveOptions& o, const std::string& v) { o.shot = v; }},
    {"--trace", "OUT.txt", [](DriveOptions& o, const std::string& v) { o.trace = v; }},
    {"--render", "TEXT",
     [](DriveOptions& o, const std::string& v) { o.mode = "render", o.mode_argument = v; }},
    {"--field", "N",
     [](DriveOptions& o, const std::string& v) { o.mode = "field", o.mode_argument = v; }},
    {"--layout", "N",
     [](DriveOptions& o, const std::string& v) {
       o.layout = v == "3" ? platform::KeyboardLayout::kThreeBeolsik
                           : platform::KeyboardLayout::kTwoBeolsik;
     }},
};

}  // namespace

std::string Usage() {
  std::string usage = "usage: modaon-drive";
  for (const OptionRow& row : kOptions) {
    usage += " [" + std::string(row.name);
    if (!row.value_name.empty()) usage += " " + std::string(row.value_name);
    usage += "]";
  }
  return usage + "\n";
}

std::optional<DriveOptions> ParseOptions(int argc, char** argv, std::string& error) {
  DriveOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const OptionRow* found = nullptr;
    for (const OptionRow& row : kOptions)
      if (row.name == arg) found = &row;
    if (found == nullptr) {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    std::string value;
    if (!found->value_name.empty()) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs " + std::string(found->value_name);
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, so "--shot --mono" names a file
      // "--mono"; the increment keeps the loop from reading it again as an option.
      value = argv[++i];
    }
    found->apply(options, value);
  }
  // key_text is optional, so even an empty --key-text counts as given here, while an empty file
  // name counts as none.
  if (!options.keys_file.empty() && options.key_text) {
    error = "--keys and --key-text exclude each other";
    return std::nullopt;
  }
  return options;
}

}  // namespace drive
