// The files of one print job, drawn with cairo: one PDF of all its pages
// (one page a sheet) and/or one PNG a page. Each file is written to a
// temporary file beside its name first; only when every one is whole are
// they put in place, one rename after another: the PDF under the first
// numbered name no file has (listing.pdf gives listing-1.pdf, then
// listing-2.pdf), the pages under the first job number no page 1 has
// (DIR/job-N-page-P.png). Names are taken only where no file is (never
// through a symlink), so a job claims its number without a placeholder. A
// job that fails anywhere, or is dropped, leaves none of its files and no
// temporary file; a job of several files lists them in a journal before
// the first rename, so that a job killed between its renames is finished
// by the next one (job_journal.h).
#pragma once

#include <memory>
#include <string>

#include "print_stream.h"

namespace print_preview {

class JobFiles {
 public:
  // Either name may be empty (no PDF, or no PNG pages).
  JobFiles(std::string pdf_name, std::string png_directory);
  ~JobFiles();
  JobFiles(const JobFiles&) = delete;
  JobFiles& operator=(const JobFiles&) = delete;

  // Adds the page to every file of the job → false when it could not be
  // written; the job can then only be dropped.
  bool AddPage(const PageBitmap& page);
  // Puts all the job's files in place → false when any could not be (none
  // is left then).
  bool Commit();
  // The PDF's name, once Commit succeeded.
  const std::string& pdf_path() const { return pdf_path_; }

 private:
  struct State;
  std::string pdf_name_, png_directory_, pdf_path_;
  std::unique_ptr<State> state_;
};

}  // namespace print_preview
