// modaon-drive: prepares the headless machine (directory, adapter, keys,
// trace), runs the chosen mode and writes the screenshot and the trace.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>

#include "drive_modes.h"
#include "drive_options.h"
#include "platform/frontend.h"
#include "platform/headless/headless_frontend.h"
#include "platform/headless/key_script.h"
#include "platform/headless/png_file.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/trace.h"
#include "platform/video.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::cout << drive::Usage() << "Runs the program (or one widget) headless on a key script; "
                   "see README's 'The headless driver'.\n";
      return 0;
    }
  }
  std::string error;
  auto options = drive::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "modaon-drive: " << error << "\n" << drive::Usage();
    return 2;
  }
  const drive::ModeFunction mode = drive::FindMode(options->mode);
  if (mode == nullptr) {
    std::cerr << "modaon-drive: unknown mode " << options->mode << "\n";
    return 2;
  }
  // Paths on the command line are the caller's, not the start directory's.
  for (std::string* path : {&options->keys_file, &options->shot, &options->trace})
    if (!path->empty()) *path = std::filesystem::absolute(*path).string();
  if (!options->cwd.empty() && ::chdir(options->cwd.c_str()) != 0) {
    std::cerr << "modaon-drive: cannot enter " << options->cwd << "\n";
    return 2;
  }
  std::string script = options->key_text.value_or("");
  if (!options->keys_file.empty() && !ReadFile(options->keys_file, script)) {
    std::cerr << "modaon-drive: cannot read " << options->keys_file << "\n";
    return 2;
  }
  const auto steps = platform::headless::ParseKeyScript(script, error);
  if (!steps) {
    std::cerr << "modaon-drive: " << error << "\n";
    return 2;
  }

  platform::ResetAll();
  if (options->mono) platform::SetInstalledAdapter(platform::Adapter::Mono);
  auto frontend = std::make_unique<platform::headless::HeadlessFrontend>(*steps);
  // Children run directly on the driver's own standard streams, never in a
  // terminal emulator, so key scripts can test them.
  frontend->SetHasTerminal(true);
  const platform::headless::HeadlessFrontend& headless = *frontend;
  platform::SetFrontend(std::move(frontend));
  std::ofstream trace;
  if (!options->trace.empty()) {
    trace.open(options->trace, std::ios::binary);
    if (!trace) {
      std::cerr << "modaon-drive: cannot write " << options->trace << "\n";
      return 2;
    }
    platform::SetTraceSink([&trace](std::string_view line) { trace << line << '\n'; });
  }

  const int status = mode(*options);

  platform::SetTraceSink(nullptr);
  trace.close();
  // The final screen is the one the program showed when the script ended,
  // not what its shut-down left.
  const platform::ScreenSnapshot* stop = headless.StopScreen();
  const platform::Frame frame =
      stop != nullptr ? platform::RenderFrame(*stop) : platform::RenderFrame();
  if (!options->shot.empty() && !platform::headless::WritePng(frame, options->shot)) {
    std::cerr << "modaon-drive: cannot write " << options->shot << "\n";
    return 2;
  }
  std::fflush(stdout);
  return status;
}
