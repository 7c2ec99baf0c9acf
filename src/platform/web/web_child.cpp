// Child programs in the browser: no program runs there but the pages the
// site brings (web_child.h). The console is the page's farewell box.
#include <map>
#include <utility>

#include "platform/child.h"
#include "platform/web/web_child.h"
#include "platform/web/web_page.h"

namespace platform {
namespace {

std::map<std::string, web::PageMaker, std::less<>>& PagePrograms() {
  static std::map<std::string, web::PageMaker, std::less<>> programs;
  return programs;
}

}  // namespace

void web::SetPageProgram(const std::string& name, PageMaker make) {
  PagePrograms()[name] = std::move(make);
}

std::optional<std::string> FindProgramOnPath(std::string_view name) {
  if (PagePrograms().find(name) == PagePrograms().end()) return std::nullopt;
  return std::string(name);
}

// Nothing on a drive can run in the browser.
std::optional<std::string> FindProgram(std::string_view name) {
  return FindProgramOnPath(name);
}

bool HostRunsPrograms() {
  return false;
}

std::string CommandInterpreter() {
  return "command.com";
}

std::optional<std::vector<std::string>> TerminalEmulator() {
  return std::nullopt;
}

bool CanRunInteractiveChild() {
  return false;
}

// Nothing runs on a terminal in the browser.
int RunChild(const std::vector<std::string>&, bool, std::string_view) {
  return -1;
}

int RunCompanion(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  const auto program = PagePrograms().find(argv.front());
  if (program == PagePrograms().end()) return -1;
  const std::optional<std::string> page = program->second(argv);
  if (!page) return 1;
  modaon_open_page(page->data(), page->size());
  return 0;
}

void ConsoleWrite(std::string_view text) {
  modaon_console_write(text.data(), text.size());
}

}  // namespace platform
