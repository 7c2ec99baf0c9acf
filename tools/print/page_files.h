// The pages of a job as files: one PDF of all pages (one page a sheet) or
// one PNG a page, drawn with cairo. Each job gets its own number: the
// first that no file has yet (listing.pdf gives listing-1.pdf, then
// listing-2.pdf; DIR gives DIR/job-1-page-1.png ...). A file is written
// beside its name and takes the name whole, and only a name no file has
// (never through a symlink): a reader never sees half a document, and a
// failed or killed job leaves no file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print_stream.h"

namespace print_preview {

class PdfFile {
 public:
  // The document for the next numbered name of `requested`; nullptr when
  // its directory takes no new file.
  static std::unique_ptr<PdfFile> Create(const std::string& requested);
  ~PdfFile();
  void AddPage(const PageBitmap& page);
  // Puts the document in place under the first free numbered name →
  // false when it could not be written (no file is left then).
  bool Finish();
  // The name taken, once Finish succeeded.
  const std::string& path() const { return path_; }

 private:
  struct State;
  PdfFile(std::string stem, std::string extension);
  std::string stem_, extension_, path_;
  std::unique_ptr<State> state_;
};

// Writes one page as DIR/job-N-page-P.png → false on failure. The first
// page of a job takes the first job number N no page 1 has yet and sets
// `job`; the later pages use it.
bool WritePngPage(const std::string& directory, std::optional<int>& job, int page_number,
                  const PageBitmap& page);

}  // namespace print_preview
