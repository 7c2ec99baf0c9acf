/*
 * Streams a frame to a file through libpng, row by row, and reports any failure as false.
 */
#include "platform/headless/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace platform::headless {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// The file is opened first and closed by its owner on every return, after the libpng structs are
// destroyed.
bool WritePng(const Frame& frame, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(frame.width) * 3);
  // libpng reports errors by jumping back here, where setjmp then returns nonzero. The row buffer
  // is built before this point, so the jump skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Rgb& p = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
      row[x * 3] = p.red;
      row[x * 3 + 1] = p.green;
      row[x * 3 + 2] = p.blue;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Bytes may still sit in the stdio buffer, so a full disk can show up only at this flush.
  return std::fflush(file.get()) == 0;
}

}  // namespace platform::headless
