// moxtool: the command line companion of 모다온 for its data files. Every
// subcommand reads its inputs without changing them and writes its output
// only complete, through a temporary file renamed into place; Ctrl-C or
// SIGTERM on the way removes that temporary file.
#include <cerrno>
#include <cstring>
#include <iostream>

#include "commands.h"
#include "platform/stop_cleanup.h"

namespace {

// What a job wrote to standard output must have got there: a full disk or a
// closed descriptor fails the job with its reason, as a failed write to a
// file does.
int WithStandardOutputWritten(int status) {
  if (std::cout.flush()) return status;
  const int error = errno;
  std::cerr << "moxtool: standard output: writing failed: " << std::strerror(error) << "\n";
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"moxtool: data files of 모다온 in and out, and the long jobs without the screen"};
  app.require_subcommand(1);
  int status = 0;
  platform::RemoveTemporariesOnStopSignals();
  moxtool::AddInfo(app, status);
  moxtool::AddCheck(app, status);
  moxtool::AddRepair(app, status);
  moxtool::AddExport(app, status);
  moxtool::AddImport(app, status);
  moxtool::AddSort(app, status);
  moxtool::AddMerge(app, status);
  moxtool::AddSplit(app, status);
  moxtool::AddConvert(app, status);
  moxtool::AddPack(app, status);
  moxtool::AddRecalc(app, status);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return WithStandardOutputWritten(app.exit(e));
  } catch (const std::exception& e) {
    std::cerr << "moxtool: " << e.what() << "\n";
    return 1;
  }
  return WithStandardOutputWritten(status);
}
