// modaon-print: the print preview. Reads the byte stream the program sends
// to a printer port (standard input, or a file) and writes its pages as a
// PDF and/or one PNG a page; it can hand the PDF to lp. As a port
// destination: MODAON_LPT1='pipe:modaon-print --pdf listing.pdf'.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "job_journal.h"
#include "page_files.h"
#include "print_stream.h"

extern char** environ;

namespace {

constexpr std::size_t kShownWarnings = 20;

void Usage() {
  std::cerr << "usage: modaon-print [--pdf FILE.pdf] [--png DIR] [--lp] [--escp | --pcl] [INPUT]\n"
               "  reads a printer stream (standard input when INPUT is not given) and writes\n"
               "  FILE-N.pdf (N the first free number) and/or DIR/job-N-page-P.png;\n"
               "  --lp prints the PDF with lp; --escp/--pcl fix the printer family\n"
               "  (else it is taken from the stream).\n";
}

bool ReadAll(std::FILE* in, std::vector<std::uint8_t>& out) {
  std::uint8_t buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    out.insert(out.end(), buffer, buffer + n);
  return std::ferror(in) == 0;
}

// Runs lp with the file (an argument list, no shell) → its success.
bool HandToLp(const std::string& path) {
  std::vector<char*> argv = {const_cast<char*>("lp"), const_cast<char*>("--"),
                             const_cast<char*>(path.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "lp", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A job holds a descriptor for each of its PNG pages until it puts them in
// place: the soft limit on open files is raised to the hard one.
void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace print_preview;
  std::string pdf_name, png_directory, input;
  bool to_lp = false;
  StreamFamily family = StreamFamily::kAuto;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--pdf" || arg == "--png") && i + 1 < argc) {
      (arg == "--pdf" ? pdf_name : png_directory) = argv[++i];
    } else if (arg == "--lp") {
      to_lp = true;
    } else if (arg == "--escp") {
      family = StreamFamily::kEscP;
    } else if (arg == "--pcl") {
      family = StreamFamily::kPcl;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
      input = arg;
    } else {
      Usage();
      return 2;
    }
  }
  if (!png_directory.empty() && !std::filesystem::is_directory(png_directory)) {
    std::cerr << "modaon-print: " << png_directory << ": no such directory for the PNG pages\n";
    return 2;
  }
  if (pdf_name.empty() && png_directory.empty()) {
    Usage();
    return 2;
  }
  if (to_lp && pdf_name.empty()) {
    std::cerr << "modaon-print: --lp needs --pdf\n";
    return 2;
  }

  // A job killed while it put its files in place is finished first, so that
  // this one does not take its names.
  if (!png_directory.empty())
    for (const std::string& name : FinishInterruptedJobs(png_directory))
      std::cerr << "modaon-print: an interrupted job could not take " << name
                << ": another file has the name\n";

  std::vector<std::uint8_t> stream;
  std::FILE* in = input.empty() ? stdin : std::fopen(input.c_str(), "rb");
  if (in == nullptr || !ReadAll(in, stream)) {
    std::cerr << "modaon-print: cannot read " << (input.empty() ? "standard input" : input) << "\n";
    return 1;
  }
  if (in != stdin) std::fclose(in);

  // Files are begun at the first page, so a job without pages leaves none.
  RaiseFileLimit();
  JobFiles job(pdf_name, png_directory);
  bool failed = false;
  const auto report = ReadPrinterStream(stream, family, [&](const PageBitmap& page) {
    if (!failed) failed = !job.AddPage(page);
  });

  for (std::size_t i = 0; i < report.warnings.size() && i < kShownWarnings; ++i)
    std::cerr << "modaon-print: warning: " << report.warnings[i] << "\n";
  if (report.warnings.size() > kShownWarnings)
    std::cerr << "modaon-print: warning: " << report.warnings.size() - kShownWarnings
              << " more warnings\n";
  if (report.pages == 0) {
    std::cerr << "modaon-print: the stream holds no page\n";
    return 0;
  }
  if (failed || !job.Commit()) {
    std::cerr << "modaon-print: the pages could not be written; no file of the job is left\n";
    return 1;
  }
  const std::string& pdf = job.pdf_path();
  if (!pdf.empty()) std::cerr << "modaon-print: " << report.pages << " page(s) in " << pdf << "\n";
  if (to_lp && !HandToLp(pdf)) {
    std::cerr << "modaon-print: lp could not print " << pdf << "\n";
    return 1;
  }
  return 0;
}
