// The pages of a job as files: one PDF of all pages (one page a sheet) or
// one PNG a page, drawn with cairo. Each job gets its own number: the
// first that no file has yet (listing.pdf gives listing-1.pdf, then
// listing-2.pdf; DIR gives DIR/job-1-page-1.png ...). A name is claimed by
// creating it exclusively (never through a symlink) and the file is put in
// place whole, so a reader never sees half a document.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print_stream.h"

namespace print_preview {

class PdfFile {
 public:
  // Claims the next numbered name for `requested`; nullopt when none can be
  // created. The chosen name is in path().
  static std::unique_ptr<PdfFile> Create(const std::string& requested);
  ~PdfFile();
  void AddPage(const PageBitmap& page);
  // Writes the document in place → false when it could not be written (the
  // claimed name is removed then).
  bool Finish();
  const std::string& path() const { return path_; }

 private:
  struct State;
  explicit PdfFile(std::string path);
  std::string path_;
  std::unique_ptr<State> state_;
};

// Claims the next job number in the directory (job-N-page-1.png free).
std::optional<int> ClaimPngJob(const std::string& directory);
// Writes one page as DIR/job-N-page-P.png → false on failure.
bool WritePngPage(const std::string& directory, int job, int page_number, const PageBitmap& page);

}  // namespace print_preview
