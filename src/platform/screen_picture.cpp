#include "platform/screen_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/render.h"

namespace platform {
namespace {

constexpr int kWordBytes = 8;
constexpr int kRowWords = kBytesPerRow / kWordBytes;

// A byte of a plane spread over eight nibbles, the leftmost pixel (bit 7)
// in the lowest: the four planes' spreads, shifted by their plane number and
// or-ed, give the colour numbers of eight pixels at once.
constexpr std::array<std::uint32_t, 256> MakeSpread() {
  std::array<std::uint32_t, 256> spread{};
  for (int byte = 0; byte < 256; ++byte)
    for (int pixel = 0; pixel < 8; ++pixel)
      if (byte & (0x80 >> pixel)) spread[byte] |= 1u << (4 * pixel);
  return spread;
}
constexpr std::array<std::uint32_t, 256> kSpread = MakeSpread();

// R, G, B, A in memory order, as the canvas takes them.
std::uint32_t Rgba(Rgb colour) {
  const std::uint8_t bytes[4] = {colour.red, colour.green, colour.blue, 0xFF};
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint64_t Word(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The bytes of row y of the screen's memory in each of its planes (one for
// the monochrome memory) → how many planes.
template <typename Memory, typename Byte>
int RowPlanes(Memory& memory, DisplayMode display, int y, std::array<Byte*, 4>& rows) {
  if (display == DisplayMode::MonoGraphics) {
    rows[0] = &memory.mono[MonoRowOffset(y)];
    return 1;
  }
  for (int p = 0; p < 4; ++p) rows[p] = &memory.plane[p][y * kBytesPerRow];
  return 4;
}

}  // namespace

ScreenPicture::ScreenPicture() : pixels_(static_cast<std::size_t>(kScreenWidth) * kVgaRows) {}

void ScreenPicture::ConvertRow(int y, int first_byte, int end_byte) {
  std::uint32_t* out = &pixels_[static_cast<std::size_t>(y) * kScreenWidth + first_byte * 8];
  if (display_ == DisplayMode::Text) {
    std::fill(out, out + (end_byte - first_byte) * 8, palette_[0]);
    return;
  }
  std::array<const std::uint8_t*, 4> rows{};
  const int planes = RowPlanes(Vram(), display_, y, rows);
  for (int column = first_byte; column < end_byte; ++column) {
    std::uint32_t colours = kSpread[rows[0][column]];
    if (planes == 4) {
      colours |= kSpread[rows[1][column]] << 1 | kSpread[rows[2][column]] << 2 |
                 kSpread[rows[3][column]] << 3;
    } else {
      colours *= 15;  // a lit monochrome pixel is colour 15
    }
    for (int pair = 0; pair < 4; ++pair, colours >>= 8, out += 2)
      std::memcpy(out, &pairs_[colours & 0xFF], sizeof pairs_[0]);
  }
}

const std::vector<ScreenPicture::Rect>& ScreenPicture::Update() {
  changed_.clear();
  const VideoMemory& memory = Vram();
  const DisplayMode display = CurrentDisplay();
  const Adapter adapter = InstalledAdapter();
  std::array<std::uint32_t, 16> palette{};
  if (display == DisplayMode::VgaGraphics) {
    for (int colour = 0; colour < 16; ++colour) palette[colour] = Rgba(ColourRgb(colour));
  } else {
    palette.fill(Rgba(Rgb{}));
    if (display == DisplayMode::MonoGraphics) palette[15] = Rgba(Rgb{255, 255, 255});
  }
  const int height = adapter == Adapter::Mono ? kMonoRows : kVgaRows;

  // A new mode, adapter or palette: every pixel anew.
  if (!valid_ || display != display_ || adapter != adapter_ || palette != palette_) {
    valid_ = true;
    display_ = display;
    adapter_ = adapter;
    palette_ = palette;
    for (int pair = 0; pair < 256; ++pair)
      pairs_[pair] = palette[pair & 15] | std::uint64_t{palette[pair >> 4]} << 32;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(kScreenWidth) * height);
    shown_ = memory;
    for (int y = 0; y < height; ++y) ConvertRow(y, 0, kBytesPerRow);
    changed_.push_back(Rect{0, 0, kScreenWidth, height});
    return changed_;
  }
  if (display == DisplayMode::Text) return changed_;

  // Row by row, the words of the planes that differ from the picture's; a
  // run of changed rows is one rectangle.
  constexpr int kPixelsPerWord = kWordBytes * 8;
  int run_top = -1, left = kRowWords, right = -1;
  auto end_run = [&](int end_row) {
    if (run_top < 0) return;
    changed_.push_back(Rect{left * kPixelsPerWord, run_top, (right + 1 - left) * kPixelsPerWord,
                            end_row - run_top});
    run_top = -1, left = kRowWords, right = -1;
  };
  for (int y = 0; y < height; ++y) {
    std::array<const std::uint8_t*, 4> now{};
    std::array<std::uint8_t*, 4> shown{};
    const int planes = RowPlanes(memory, display, y, now);
    RowPlanes(shown_, display, y, shown);
    int first = kRowWords, last = -1;
    for (int p = 0; p < planes; ++p) {
      for (int w = 0; w < kRowWords; ++w) {
        if (Word(now[p] + w * kWordBytes) == Word(shown[p] + w * kWordBytes)) continue;
        first = std::min(first, w);
        last = std::max(last, w);
      }
    }
    if (last < 0) {
      end_run(y);
      continue;
    }
    for (int p = 0; p < planes; ++p)
      std::memcpy(shown[p] + first * kWordBytes, now[p] + first * kWordBytes,
                  (last - first + 1) * kWordBytes);
    ConvertRow(y, first * kWordBytes, (last + 1) * kWordBytes);
    if (run_top < 0) run_top = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  end_run(height);
  return changed_;
}

}  // namespace platform
