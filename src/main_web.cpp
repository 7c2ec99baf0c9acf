// The program's entry in the browser: the page's canvas as the PC's screen
// and keyboard. The document viewer is a page of the site, made by its own
// code; the page asks for the printer's pages through modaon_print_pages.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "html_page.h"
#include "hwp_reader.h"
#include "platform/bios_keyboard.h"
#include "platform/host_file.h"
#include "platform/web/web_child.h"
#include "platform/web/web_frontend.h"
#include "print_stream.h"
#include "shell/program.h"

namespace {

// modaon-hwp DOCUMENT: the viewer's page of the document.
std::optional<std::string> ViewerPage(const std::vector<std::string>& argv) {
  if (argv.size() < 2) return std::nullopt;
  const auto bytes = platform::ReadHostFile(argv[1]);
  if (!bytes) return std::nullopt;
  const auto document = hwpview::ReadDocument(*bytes);
  if (!std::holds_alternative<hwpview::Document>(document)) return std::nullopt;
  const std::size_t slash = argv[1].rfind('/');
  return hwpview::HtmlPage(std::get<hwpview::Document>(document), argv[1].substr(slash + 1));
}

}  // namespace

// The pages of a printer stream file on the page, through the print
// preview's reader → how many, or -1 when the file cannot be read.
extern "C" int modaon_print_pages(const char* path) {
  const auto bytes = platform::ReadHostFile(path);
  if (!bytes) return -1;
  const auto report = print_preview::ReadPrinterStream(
      *bytes, print_preview::StreamFamily::kAuto, [](const print_preview::PageBitmap& page) {
        // No bits: a blank page.
        platform::web::ShowPrintedPage(page.width, page.height, page.row_bytes,
                                       page.bits.empty() ? nullptr : page.bits.data());
      });
  return report.pages;
}

int main() {
  platform::SetFrontend(platform::web::MakeWebFrontend());
  platform::web::SetPageProgram("modaon-hwp", ViewerPage);
  int status = 0;
  try {
    status = shell::RunProgram();
  } catch (const platform::ProgramStop&) {
  }
  platform::web::ProgramEnded();
  return status;
}
