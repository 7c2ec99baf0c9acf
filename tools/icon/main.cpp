// modaon-icon SHOT.png SIZE OUT.png X,Y,W,H...: the program's icon cut from a
// screenshot of its own screen. The rectangles are cut from the screenshot
// and stacked top to bottom; they share one width and stack into a square,
// which is resampled to SIZE×SIZE pixels by area (each output pixel the mean
// of the screen pixels it covers, so an enlargement by a whole factor keeps
// the pixels sharp) and written as an RGB PNG.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
};

struct Rect {
  int x, y, width, height;
};

bool ReadPng(const char* path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path)) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  const bool read = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return read;
}

bool WritePng(const char* path, const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path, 0, image.rgb.data(), 0, nullptr) != 0;
}

bool ParseRect(const char* text, Rect& r) {
  char end = 0;
  return std::sscanf(text, "%d,%d,%d,%d%c", &r.x, &r.y, &r.width, &r.height, &end) == 4 &&
         r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0;
}

// The rectangles of the screenshot one under the other; false when one
// leaves the screenshot or their widths differ.
bool Stack(const Image& shot, const std::vector<Rect>& rects, Image& out) {
  out.width = rects.front().width;
  out.height = 0;
  out.rgb.clear();
  for (const Rect& r : rects) {
    if (r.width != out.width || r.x + r.width > shot.width || r.y + r.height > shot.height)
      return false;
    for (int row = r.y; row < r.y + r.height; ++row) {
      const auto* first = &shot.rgb[(static_cast<std::size_t>(row) * shot.width + r.x) * 3];
      out.rgb.insert(out.rgb.end(), first, first + static_cast<std::size_t>(r.width) * 3);
    }
    out.height += r.height;
  }
  return true;
}

// How much of source pixel `s` output pixel `o` covers along an axis of
// `from` source pixels resampled to `to`: measured in 1/`to` of a source
// pixel, output pixel o spans [o*from, (o+1)*from) and source pixel s
// [s*to, (s+1)*to); an output pixel's overlaps add up to `from`.
long Overlap(long o, long s, long from, long to) {
  const long lo = std::max(o * from, s * to);
  const long hi = std::min((o + 1) * from, (s + 1) * to);
  return hi > lo ? hi - lo : 0;
}

Image Resample(const Image& in, int size) {
  Image out;
  out.width = out.height = size;
  out.rgb.resize(static_cast<std::size_t>(size) * size * 3);
  const long area = static_cast<long>(in.width) * in.height;
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      long sum[3] = {0, 0, 0};
      // The source pixels the output pixel covers.
      const int x0 = ox * in.width / size, x1 = ((ox + 1) * in.width + size - 1) / size;
      const int y0 = oy * in.height / size, y1 = ((oy + 1) * in.height + size - 1) / size;
      for (int sy = y0; sy < y1; ++sy) {
        const long wy = Overlap(oy, sy, in.height, size);
        for (int sx = x0; sx < x1; ++sx) {
          const long w = wy * Overlap(ox, sx, in.width, size);
          const auto* p = &in.rgb[(static_cast<std::size_t>(sy) * in.width + sx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
        }
      }
      auto* q = &out.rgb[(static_cast<std::size_t>(oy) * size + ox) * 3];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>((sum[c] + area / 2) / area);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: modaon-icon SHOT.png SIZE OUT.png X,Y,W,H...\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  std::vector<Rect> rects;
  for (int i = 4; i < argc; ++i) {
    Rect r{};
    if (!ParseRect(argv[i], r)) {
      std::fprintf(stderr, "modaon-icon: not a rectangle X,Y,W,H: %s\n", argv[i]);
      return 2;
    }
    rects.push_back(r);
  }
  if (size <= 0) {
    std::fprintf(stderr, "modaon-icon: not a size: %s\n", argv[2]);
    return 2;
  }
  Image shot, square;
  if (!ReadPng(argv[1], shot)) {
    std::fprintf(stderr, "modaon-icon: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!Stack(shot, rects, square) || square.width != square.height) {
    std::fprintf(stderr, "modaon-icon: the rectangles do not stack into a square inside the screenshot\n");
    return 1;
  }
  if (!WritePng(argv[3], Resample(square, size))) {
    std::fprintf(stderr, "modaon-icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
