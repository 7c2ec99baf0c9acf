#include "page_files.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "platform/file_replacement.h"

namespace print_preview {
namespace {

constexpr int kMaxNumber = 100000;

// The last part of a path.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts the written file in place under the first name of `name_of` (1,
// 2, ...) that no file has → that number, or nullopt when it failed.
template <typename NameOf>
std::optional<int> CommitUnderFreeNumber(platform::FileReplacement& file, NameOf name_of, int first,
                                         int last) {
  for (int n = first; n <= last; ++n) {
    switch (file.CommitAsNew(BaseName(name_of(n)))) {
      case platform::FileReplacement::NewName::kDone:
        return n;
      case platform::FileReplacement::NewName::kTaken:
        continue;
      case platform::FileReplacement::NewName::kFailed:
        return std::nullopt;
    }
  }
  return std::nullopt;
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

struct PdfFile::State {
  std::optional<platform::FileReplacement> file;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int pages = 0;
  bool failed = false;
};

std::unique_ptr<PdfFile> PdfFile::Create(const std::string& requested) {
  const std::size_t slash = requested.rfind('/');
  const std::size_t dot = requested.rfind('.');
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::unique_ptr<PdfFile> pdf(new PdfFile(has_extension ? requested.substr(0, dot) : requested,
                                           has_extension ? requested.substr(dot) : ".pdf"));
  // The temporary file beside the first numbered name; the name itself is
  // taken only when the document is whole.
  pdf->state_->file = platform::FileReplacement::BeginHost(pdf->stem_ + "-1" + pdf->extension_);
  if (!pdf->state_->file) return nullptr;
  return pdf;
}

PdfFile::PdfFile(std::string stem, std::string extension)
    : stem_(std::move(stem)), extension_(std::move(extension)), state_(std::make_unique<State>()) {}

PdfFile::~PdfFile() {
  if (state_->cr) cairo_destroy(state_->cr);
  if (state_->surface) cairo_surface_destroy(state_->surface);
}

void PdfFile::AddPage(const PageBitmap& page) {
  State& s = *state_;
  const double width = Points(page.width, page.dpi), height = Points(page.height, page.dpi);
  if (!s.surface) {
    s.surface = cairo_pdf_surface_create_for_stream(&WriteToReplacement, &*s.file, width, height);
    s.cr = cairo_create(s.surface);
  } else {
    cairo_pdf_surface_set_size(s.surface, width, height);
  }
  cairo_save(s.cr);
  cairo_scale(s.cr, 72.0 / page.dpi, 72.0 / page.dpi);
  PaintPage(s.cr, page);
  cairo_restore(s.cr);
  cairo_show_page(s.cr);
  ++s.pages;
}

bool PdfFile::Finish() {
  State& s = *state_;
  bool ok = s.surface != nullptr;
  if (s.surface) {
    cairo_destroy(s.cr);
    s.cr = nullptr;
    cairo_surface_finish(s.surface);
    ok = cairo_surface_status(s.surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s.surface);
    s.surface = nullptr;
  }
  const auto name_of = [this](int n) { return stem_ + "-" + std::to_string(n) + extension_; };
  const std::optional<int> n =
      ok ? CommitUnderFreeNumber(*s.file, name_of, 1, kMaxNumber) : std::nullopt;
  s.file.reset();
  if (n) path_ = name_of(*n);
  return n.has_value();
}

bool WritePngPage(const std::string& directory, std::optional<int>& job, int page_number,
                  const PageBitmap& page) {
  const auto name_of = [&](int n) {
    return directory + "/job-" + std::to_string(n) + "-page-" + std::to_string(page_number) +
           ".png";
  };
  auto file = platform::FileReplacement::BeginHost(name_of(job.value_or(1)));
  bool ok = file.has_value();
  if (ok) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height);
    cairo_t* cr = cairo_create(image);
    PaintPage(cr, page);
    cairo_destroy(cr);
    ok = cairo_surface_write_to_png_stream(image, &WriteToReplacement, &*file) ==
         CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
  }
  // A job's later pages take their own names or fail.
  const std::optional<int> n =
      ok ? CommitUnderFreeNumber(*file, name_of, job.value_or(1), job.value_or(kMaxNumber))
         : std::nullopt;
  if (n) job = n;
  return n.has_value();
}

}  // namespace print_preview
