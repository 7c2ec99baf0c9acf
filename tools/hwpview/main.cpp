// modaon-hwp [--html OUT] DOCUMENT: shows a document the table export wrote.
// It reads the document, makes it an HTML page (html_page.h) and opens the
// page in the desktop's browser with xdg-open when there is a display;
// with --html the page is written to OUT and nothing is opened.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "html_page.h"
#include "hwp_reader.h"
#include "platform/byte_order.h"
#include "platform/file_replacement.h"

extern char** environ;

namespace {

constexpr const char* kUsage = "usage: modaon-hwp [--html OUT] DOCUMENT\n";

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WritePage(const std::string& path, const std::string& page) {
  auto file = platform::FileReplacement::BeginHost(path);
  return file && file->Write(platform::AsBytes(page)) && file->Commit();
}

// A new page file of our own in the user's runtime directory (or /tmp),
// created exclusively; it stays for the browser to read.
std::optional<std::string> WriteTemporaryPage(const std::string& page) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path = std::string(runtime && *runtime ? runtime : "/tmp") + "/modaon-hwp-XXXXXX.html";
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), 5);
  if (fd < 0) return std::nullopt;
  std::size_t done = 0;
  while (done < page.size()) {
    const ssize_t n = ::write(fd, page.data() + done, page.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  if (done != page.size() || !closed) {
    ::unlink(name.data());
    return std::nullopt;
  }
  return std::string(name.data());
}

// Runs xdg-open on the page (an argv list, no shell) → its exit status, or
// -1 when it could not be started.
int OpenInBrowser(const std::string& page_path) {
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(page_path.c_str()), nullptr};
  pid_t pid;
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> html_out;
  std::optional<std::string> document_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--html" && i + 1 < argc) {
      html_out = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!document_path && !arg.empty() && arg[0] != '-') {
      document_path = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!document_path) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const auto bytes = ReadFile(*document_path);
  if (!bytes) {
    std::fprintf(stderr, "modaon-hwp: %s: cannot be read: %s\n", document_path->c_str(),
                 std::strerror(errno));
    return 1;
  }
  const auto read = hwpview::ReadDocument(*bytes);
  if (const auto* reason = std::get_if<std::string>(&read)) {
    std::fprintf(stderr, "modaon-hwp: %s is not a document of the kind the table export writes: %s\n",
                 document_path->c_str(), reason->c_str());
    return 1;
  }
  const std::string title = std::filesystem::path(*document_path).filename().string();
  const std::string page = hwpview::HtmlPage(std::get<hwpview::Document>(read), title);
  if (html_out) {
    if (WritePage(*html_out, page)) return 0;
    std::fprintf(stderr, "modaon-hwp: %s: cannot be written\n", html_out->c_str());
    return 1;
  }
  if (!HaveDisplay()) {
    std::fprintf(stderr, "modaon-hwp: no display to show %s on; write the page with --html OUT\n",
                 document_path->c_str());
    return 1;
  }
  const auto temporary = WriteTemporaryPage(page);
  if (!temporary) {
    std::fprintf(stderr, "modaon-hwp: the page could not be written\n");
    return 1;
  }
  const int status = OpenInBrowser(*temporary);
  if (status != 0) {
    std::fprintf(stderr, "modaon-hwp: xdg-open could not open %s\n", temporary->c_str());
    return 1;
  }
  return 0;
}
