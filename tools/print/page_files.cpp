#include "page_files.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <cerrno>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "job_journal.h"
#include "platform/file_replacement.h"

namespace print_preview {
namespace {

constexpr int kMaxNumber = 100000;

// The last part of a path.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first number from 1 that `usable` allows → it, or -1.
template <typename Usable>
int FirstUsable(Usable usable) {
  for (int n = 1; n <= kMaxNumber; ++n)
    if (usable(n)) return n;
  return -1;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

std::string PngName(const std::string& directory, int job, std::size_t page) {
  return directory + "/job-" + std::to_string(job) + "-page-" + std::to_string(page) + ".png";
}

// cairo's A1 format holds the first pixel of each byte in its least
// significant bit on a little-endian machine; the printer's bits have it in
// the most significant one.
constexpr std::array<std::uint8_t, 256> kReversed = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    int r = 0;
    for (int i = 0; i < 8; ++i)
      if (b & (1 << i)) r |= 0x80 >> i;
    table[b] = static_cast<std::uint8_t>(r);
  }
  return table;
}();

// The page's inked area as a cairo mask (nullptr for a blank page).
cairo_surface_t* MaskOf(const PageBitmap& page) {
  if (page.bits.empty() || page.ink_right <= page.ink_left) return nullptr;
  // Whole bytes from the byte column of the first dot.
  const int first_byte = page.ink_left / 8;
  const int last_byte = (page.ink_right + 7) / 8;
  const int width = 8 * (last_byte - first_byte);
  const int height = page.ink_bottom - page.ink_top;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return nullptr;
  }
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  const bool little_endian = [] {
    const std::uint16_t probe = 1;
    return *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
  }();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from =
        &page.bits[std::size_t(y + page.ink_top) * page.row_bytes + first_byte];
    unsigned char* to = data + std::size_t(y) * stride;
    std::fill(to, to + stride, 0);
    // Within the 32-bit words each memory byte holds the next 8 pixels in
    // either order, so only the bits of a byte turn round.
    for (int b = 0; b < last_byte - first_byte && first_byte + b < page.row_bytes; ++b)
      if (from[b] != 0) to[b] = little_endian ? kReversed[from[b]] : from[b];
  }
  cairo_surface_mark_dirty(mask);
  return mask;
}

// Paints the page black through its mask on white, in a context whose user
// space is one unit a dot.
void PaintPage(cairo_t* cr, const PageBitmap& page) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (cairo_surface_t* mask = MaskOf(page)) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask_surface(cr, mask, 8 * (page.ink_left / 8), page.ink_top);
    cairo_surface_destroy(mask);
  }
}

cairo_status_t WriteToReplacement(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<platform::FileReplacement*>(closure);
  return file->Write(std::span(data, length)) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

double Points(int dots, int dpi) {
  return dots * 72.0 / dpi;
}

}  // namespace

struct JobFiles::State {
  // The PDF, written as the pages come.
  std::optional<platform::FileReplacement> pdf;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string pdf_stem, pdf_extension;
  // The PNG pages, each whole and sealed.
  std::vector<platform::FileReplacement> pages;
  // The PDF's name once it is in place.
  std::string pdf_path;
  bool failed = false;

  std::string PdfName(int n) const { return pdf_stem + "-" + std::to_string(n) + pdf_extension; }

  bool AddPdfPage(const PageBitmap& page) {
    const double width = Points(page.width, page.dpi), height = Points(page.height, page.dpi);
    if (!surface) {
      // The temporary file beside the first numbered name; the name itself
      // is taken only when the whole job is.
      pdf = platform::FileReplacement::BeginHost(PdfName(1));
      if (!pdf) return false;
      surface = cairo_pdf_surface_create_for_stream(&WriteToReplacement, &*pdf, width, height);
      cr = cairo_create(surface);
    } else {
      cairo_pdf_surface_set_size(surface, width, height);
    }
    cairo_save(cr);
    cairo_scale(cr, 72.0 / page.dpi, 72.0 / page.dpi);
    PaintPage(cr, page);
    cairo_restore(cr);
    cairo_show_page(cr);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  }

  bool AddPngPage(const std::string& directory, const PageBitmap& page) {
    auto file = platform::FileReplacement::BeginHost(PngName(directory, 1, pages.size() + 1));
    if (!file) return false;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height);
    cairo_t* image_cr = cairo_create(image);
    PaintPage(image_cr, page);
    cairo_destroy(image_cr);
    const bool ok =
        cairo_surface_write_to_png_stream(image, &WriteToReplacement, &*file) ==
            CAIRO_STATUS_SUCCESS &&
        file->Seal();
    cairo_surface_destroy(image);
    if (ok) pages.push_back(std::move(*file));
    return ok;
  }

  // The PDF ended, its last bytes written and synced.
  bool FinishPdf() {
    if (!surface) return true;
    cairo_destroy(std::exchange(cr, nullptr));
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(std::exchange(surface, nullptr));
    return ok && pdf->Seal();
  }

  enum class Placed { kDone, kFailed, kRaced };

  // Puts every file in place under the numbers free now: the PDF's first,
  // and the first job number whose page names are all free; a job of more
  // than one file lists them in a journal first. kRaced: another job took
  // the first name meanwhile (nothing changed).
  Placed PlaceAll(const std::string& directory) {
    const int pdf_number = pdf ? FirstUsable([&](int n) { return !Exists(PdfName(n)); }) : 0;
    const int job = FirstUsable([&](int n) {
      for (std::size_t p = 1; p <= pages.size(); ++p)
        if (Exists(PngName(directory, n, p))) return false;
      return true;
    });
    if (pdf_number < 0 || job < 0) return Placed::kFailed;
    std::vector<std::pair<platform::FileReplacement*, std::string>> files;
    if (pdf) files.emplace_back(&*pdf, PdfName(pdf_number));
    for (std::size_t p = 1; p <= pages.size(); ++p)
      files.emplace_back(&pages[p - 1], PngName(directory, job, p));
    std::unique_ptr<JobJournal> journal;
    if (files.size() > 1) {
      std::vector<JournalEntry> entries;
      const auto full = [](const std::string& path) {
        return std::filesystem::absolute(path).lexically_normal().string();
      };
      for (const auto& [file, name] : files)
        entries.emplace_back(full(file->temporary_path()), full(name));
      journal = JobJournal::Write(directory, entries);
      if (!journal) return Placed::kFailed;
    }
    std::vector<std::string> placed;
    for (const auto& [file, name] : files) {
      const auto done = file->CommitAsNew(BaseName(name));
      if (done == platform::FileReplacement::NewName::kDone) {
        placed.push_back(name);
        continue;
      }
      if (done == platform::FileReplacement::NewName::kTaken && placed.empty())
        return Placed::kRaced;
      // The journal goes first, so that a kill from here on does not
      // finish the job.
      journal.reset();
      for (const std::string& name_placed : placed) ::unlink(name_placed.c_str());
      return Placed::kFailed;
    }
    if (pdf) pdf_path = PdfName(pdf_number);
    return Placed::kDone;
  }
};

JobFiles::JobFiles(std::string pdf_name, std::string png_directory)
    : pdf_name_(std::move(pdf_name)),
      png_directory_(std::move(png_directory)),
      state_(std::make_unique<State>()) {
  const std::size_t slash = pdf_name_.rfind('/');
  const std::size_t dot = pdf_name_.rfind('.');
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  state_->pdf_stem = has_extension ? pdf_name_.substr(0, dot) : pdf_name_;
  state_->pdf_extension = has_extension ? pdf_name_.substr(dot) : ".pdf";
}

// The temporary files go with their replacements.
JobFiles::~JobFiles() {
  if (state_->cr) cairo_destroy(state_->cr);
  if (state_->surface) cairo_surface_destroy(state_->surface);
}

bool JobFiles::AddPage(const PageBitmap& page) {
  State& s = *state_;
  if (!s.failed && !pdf_name_.empty()) s.failed = !s.AddPdfPage(page);
  if (!s.failed && !png_directory_.empty()) s.failed = !s.AddPngPage(png_directory_, page);
  return !s.failed;
}

bool JobFiles::Commit() {
  State& s = *state_;
  if (s.failed || !s.FinishPdf()) return s.failed = true, false;
  State::Placed placed = State::Placed::kRaced;
  for (int attempt = 0; attempt < 100 && placed == State::Placed::kRaced; ++attempt)
    placed = s.PlaceAll(png_directory_);
  if (placed == State::Placed::kDone) {
    pdf_path_ = s.pdf_path;
    return true;
  }
  s.failed = true;
  return false;
}

}  // namespace print_preview
