/*
 * Turns the bytes sent to a printer into page bitmaps, for two command families, ESC/P and PCL.
 * ReadPrinterStream settles the family and runs a StreamReader, which takes one command after
 * another from a shared read offset. Its handlers move a cursor held in fractions of an inch and
 * draw into a single PageBuilder, where lengths become dots. A page goes to the sink as soon as it
 * ends, and the builder starts again blank. Commands that are unknown, malformed or cut short add
 * a warning with their byte offset, and reading goes on.
 */
#include "print_stream.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace print_preview {

bool PageBitmap::Dot(int x, int y) const {
  if (bits.empty() || x < 0 || y < 0 || x >= width || y >= height) return false;
  return (bits[std::size_t(y) * row_bytes + x / 8] & (0x80 >> (x % 8))) != 0;
}

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// A PCL value field at `at` (optional sign, digits, optional fraction; 0
// when empty) → its value, `at` past it; values above 10^9 are taken as
// 10^9 and set `too_large`.
double ParseNumber(std::span<const std::uint8_t> in, std::size_t& at, bool& too_large) {
  double sign = 1;
  if (at < in.size() && (in[at] == '+' || in[at] == '-')) sign = in[at++] == '-' ? -1 : 1;
  double value = 0;
  while (at < in.size() && in[at] >= '0' && in[at] <= '9') value = value * 10 + (in[at++] - '0');
  // The cap comes before the fraction is added and also catches a digit run so long that the
  // double became infinite, so the result can be cast to long long.
  if (value > 1e9) {
    too_large = true;
    value = 1e9;
  }
  if (at < in.size() && in[at] == '.') {
    ++at;
    double scale = 0.1;
    while (at < in.size() && in[at] >= '0' && in[at] <= '9') {
      value += (in[at++] - '0') * scale;
      scale /= 10;
    }
  }
  return sign * value;
}

// ESC/P bit-image modes: horizontal dots an inch and bytes a column.
struct BitImageMode {
  int mode;
  int dpi;
  int bytes;
};
// One byte a column drives 8 pins, three bytes drive 24. BitImage divides kUnitsPerInch by dpi in
// whole numbers, so a new density must divide it evenly or its columns drift.
constexpr std::array<BitImageMode, 11> kBitImageModes = {{
    {0, 60, 1},
    {1, 120, 1},
    {2, 120, 1},
    {3, 240, 1},
    {4, 80, 1},
    {6, 90, 1},
    {32, 60, 3},
    {33, 120, 3},
    {38, 90, 3},
    {39, 180, 3},
    {40, 360, 3},
}};

// The page being filled: its bitmap is made at the first dot.
class PageBuilder {
 public:
  explicit PageBuilder(int dpi) : dpi_(dpi) {}
  int dpi() const { return dpi_; }
  // An empty bits_ is the mark of a page without dots; callers skip zero bytes before drawing, so
  // that white data does not make a bitmap.
  bool blank() const { return bits_.empty(); }

  // Dots [x0, x1) x [y0, y1), in device dots.
  void Fill(int x0, int x1, int y0, int y1) {
    // The rectangle is cut to the page before Touch sees it: one wholly outside neither makes a
    // bitmap nor widens the inked area.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, MaxWidth());
    y1 = std::min(y1, Height());
    if (x0 >= x1 || y0 >= y1) return;
    Touch(x0, x1, y0, y1);
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* row = &bits_[std::size_t(y) * RowBytes()];
      for (int x = x0; x < x1; ++x) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }

  // One dot.
  void Set(int x, int y) {
    if (x < 0 || y < 0 || x >= MaxWidth() || y >= Height()) return;
    Touch(x, x + 1, y, y + 1);
    bits_[std::size_t(y) * RowBytes() + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }

  // Eight dots from x on row y, the most significant bit leftmost.
  void OrByte(int x, int y, std::uint8_t byte) {
    // A byte that crosses an edge goes dot by dot, as Set drops those outside. Past this test all
    // eight dots lie in the row, so the second byte written below exists whenever x is not a
    // multiple of 8.
    if (x < 0 || y < 0 || y >= Height() || x + 8 > MaxWidth()) {
      for (int bit = 0; bit < 8; ++bit)
        if (byte & (0x80 >> bit)) Set(x + bit, y);
      return;
    }
    Touch(x, x + 8, y, y + 1);
    std::uint8_t* row = &bits_[std::size_t(y) * RowBytes()];
    // For x = 11 and byte 0xFF the shift is 3: byte 1 of the row gets 0x1F and byte 2 gets 0xE0.
    const int shift = x % 8;
    row[x / 8] |= static_cast<std::uint8_t>(byte >> shift);
    if (shift != 0) row[x / 8 + 1] |= static_cast<std::uint8_t>(byte << (8 - shift));
  }

  // The finished page, cut to the width it needs (at least 8.5 inches).
  PageBitmap Finish() {
    PageBitmap page;
    page.dpi = dpi_;
    page.height = Height();
    // The working rows have room for the widest page, the finished ones only for what is used. At
    // 180 dpi 8.5 inches are 1530 dots, 192 bytes a row; a dot in column 1600 makes it 1601 dots,
    // 201 bytes.
    page.width = std::max(ToDots(kPageWidthUnits), rightmost_);
    page.row_bytes = (page.width + 7) / 8;
    if (!bits_.empty()) {
      page.bits.resize(std::size_t(page.row_bytes) * page.height);
      for (int y = 0; y < page.height; ++y)
        std::copy_n(&bits_[std::size_t(y) * RowBytes()], page.row_bytes,
                    &page.bits[std::size_t(y) * page.row_bytes]);
    }
    page.ink_left = ink_left_;
    page.ink_top = ink_top_;
    page.ink_right = std::min(ink_right_, page.width);
    page.ink_bottom = ink_bottom_;
    // Clearing the bitmap makes the builder blank again, so the next dot starts a new page with
    // zeroed rows.
    bits_.clear();
    rightmost_ = 0;
    ink_left_ = ink_top_ = ink_right_ = ink_bottom_ = 0;
    return page;
  }

  // Rounds down, so neighbours that compute a shared edge from the same units meet without gap or
  // overlap: edges at 0, 3 1/3, 6 2/3 and 10 dots become 0, 3, 6 and 10.
  int ToDots(long long units) const { return static_cast<int>(units * dpi_ / kUnitsPerInch); }

 private:
  // A dot about to be drawn in [x0, x1) x [y0, y1): the bitmap is made at
  // the first, and the inked area grows.
  void Touch(int x0, int x1, int y0, int y1) {
    if (bits_.empty()) {
      bits_.assign(std::size_t(RowBytes()) * Height(), 0);
      // The first area is taken as it is; growing from the zeros of an empty page would pin the
      // left and top of the ink to 0.
      ink_left_ = x0, ink_right_ = x1, ink_top_ = y0, ink_bottom_ = y1;
    }
    ink_left_ = std::min(ink_left_, x0);
    ink_right_ = std::max(ink_right_, x1);
    ink_top_ = std::min(ink_top_, y0);
    ink_bottom_ = std::max(ink_bottom_, y1);
    rightmost_ = std::max(rightmost_, x1);
  }

  int MaxWidth() const { return ToDots(kMaxPageWidthUnits); }
  int Height() const { return ToDots(kPageHeightUnits); }
  int RowBytes() const { return (MaxWidth() + 7) / 8; }

  int dpi_;
  std::vector<std::uint8_t> bits_;
  int rightmost_ = 0;
  int ink_left_ = 0, ink_top_ = 0, ink_right_ = 0, ink_bottom_ = 0;
};

// Reads one stream once: Run moves the report out at its end. Each handler leaves at_ past the
// bytes it used, which is how Run finds the next command. The stream and the sink are only
// referred to and must outlive the reader.
class StreamReader {
 public:
  StreamReader(std::span<const std::uint8_t> stream, StreamFamily family, const PageSink& sink)
      : in_(stream),
        family_(family),
        sink_(sink),
        page_(family == StreamFamily::kPcl ? kPclDpi : kEscPDpi) {
    Reset();
  }

  StreamReport Run() {
    // The limit is tested between commands, so one command finishes even when it ends a page on
    // the way.
    while (at_ < in_.size() && report_.pages < kMaxPages) {
      const std::size_t start = at_;
      const std::uint8_t byte = in_[at_++];
      switch (byte) {
        case kEsc:
          if (family_ == StreamFamily::kPcl)
            PclCommand(start);
          else
            EscPCommand(start);
          break;
        case '\r':
          x_ = 0;
          break;
        case '\n':
          LineFeed(line_units_);
          break;
        case 0x0C:
          EndPage();
          break;
        default:
          // Bytes outside commands, printable text among them, are only counted; a single warning
          // after the loop gives their number and the first one's offset.
          ++stray_bytes_;
          if (first_stray_ < 0) first_stray_ = static_cast<long long>(start);
          break;
      }
    }
    if (report_.pages >= kMaxPages && at_ < in_.size())
      Warn(at_, "more than " + std::to_string(kMaxPages) + " pages: the rest is not read");
    else if (!page_.blank())
      EndPage();
    if (stray_bytes_ > 0)
      Warn(static_cast<std::size_t>(first_stray_),
           std::to_string(stray_bytes_) + " byte(s) outside any command skipped");
    report_.family = family_;
    return std::move(report_);
  }

 private:
  void Warn(std::size_t offset, const std::string& what) {
    report_.warnings.push_back("byte " + std::to_string(offset) + ": " + what);
  }

  std::optional<std::uint8_t> Next() {
    if (at_ >= in_.size()) return std::nullopt;
    return in_[at_++];
  }

  // Also called by the constructor, so that line_units_ holds a real spacing before the first line
  // feed. The cursor and the dots already drawn stay.
  void Reset() {
    line_units_ = kUnitsPerInch / 6;
    raster_dpi_ = 75;
    raster_active_ = false;
    cursor_stack_.clear();
  }

  // Sends the page even when it is blank, so a form feed on an empty page gives an empty page. The
  // cursor returns to the top left and any raster ends; callers that need x, a remainder or the
  // raster to go on set them again afterwards.
  void EndPage() {
    sink_(page_.Finish());
    ++report_.pages;
    x_ = 0;
    y_ = 0;
    raster_active_ = false;
  }

  void LineFeed(long long units) {
    y_ += units;
    if (y_ >= kPageHeightUnits) {
      // What reaches past the bottom carries over: a feed ending 1/10 inch below the page puts y
      // 1/10 inch down the next one. The clamp keeps y inside the page when the spacing is longer
      // than a page, so one feed ends at most one page.
      const long long rest = y_ - kPageHeightUnits;
      EndPage();
      y_ = std::min<long long>(rest, kPageHeightUnits - 1);
    }
  }

  // A band of `height` units about to be drawn at y: when it would cross
  // the bottom of a page that holds something, the band goes whole to the
  // top of the next page, at the same x. The positions saved on the cursor
  // stack go with it, so that a line put back at its start goes on below
  // the band on the new page.
  void MakeRoom(long long height) {
    // A band taller than a page would never fit; on an untouched page with y at the top it stays,
    // instead of sending an empty page first.
    if (y_ + height <= kPageHeightUnits || (y_ == 0 && page_.blank())) return;
    const long long moved = y_, x = x_;
    EndPage();
    x_ = x;
    // With the band moved up from y = 1000, a position saved at 1200 becomes 200, and one saved at
    // 900 becomes 0.
    for (auto& saved : cursor_stack_) saved.second = std::max<long long>(saved.second - moved, 0);
  }

  // ESC/P -----------------------------------------------------------------

  void EscPCommand(std::size_t start) {
    const auto c = Next();
    if (!c) return Warn(start, "ESC at the end of the stream");
    switch (*c) {
      case '@':
        Reset();
        return;
      case '2':
        line_units_ = kUnitsPerInch / 6;
        return;
      case '3':
      case 'A':
      case 'J': {
        const auto n = Next();
        if (!n) return Warn(start, "ESC " + std::string(1, char(*c)) + " without its value");
        // ESC A counts in 1/60 inch, ESC 3 and ESC J in 1/180: ESC A 8 and ESC 3 24 both set
        // 24/180 inch. ESC J feeds at once and leaves the line spacing alone.
        const long long units = *n * (*c == 'A' ? kUnitsPerInch / 60 : kUnitsPerInch / 180);
        if (*c == 'J')
          LineFeed(units);
        else
          line_units_ = units;
        return;
      }
      case '*':
        return BitImage(start);
      default:
        Warn(start, "unknown ESC/P command ESC " + Shown(*c) + " skipped");
    }
  }

  void BitImage(std::size_t start) {
    const auto mode = Next();
    const auto low = Next();
    const auto high = Next();
    // Testing the last byte is enough: once Next has run out it stays empty, so a present high
    // byte means the other two are present.
    if (!high) return Warn(start, "bit image header cut short");
    const auto found = std::find_if(kBitImageModes.begin(), kBitImageModes.end(),
                                    [&](const BitImageMode& m) { return m.mode == *mode; });
    if (found == kBitImageModes.end())
      return Warn(start, "bit image of unknown mode " + std::to_string(*mode) + " skipped");
    // The count has its low byte first: 0x68 0x01 is 104 + 256 = 360 columns, which in mode 39
    // take 1080 bytes and span 2 inches.
    const int columns = *low | *high << 8;
    const std::size_t bytes = std::size_t(columns) * found->bytes;
    const std::size_t available = std::min(bytes, in_.size() - at_);
    if (available < bytes) Warn(start, "bit image cut short by the end of the stream");
    // Pins: 24 of 1/180 inch, or 8 of 1/60 inch.
    const int pin_units = found->bytes == 3 ? kUnitsPerInch / 180 : kUnitsPerInch / 60;
    // Must come before any dot position is computed, as it may end the page and move y_. Both pin
    // layouts are equally high: 24/180 inch and 8/60 inch.
    MakeRoom(8LL * found->bytes * pin_units);
    const long long column_units = kUnitsPerInch / found->dpi;
    const std::size_t columns_read = available / found->bytes;
    // The shortcut needs a column and a pin to be exactly one dot, and the cursor to stand on a
    // dot edge; then it sets the same dots as the general loop below.
    if (column_units * page_.dpi() == kUnitsPerInch && pin_units * page_.dpi() == kUnitsPerInch &&
        x_ % column_units == 0 && y_ % pin_units == 0) {
      // One dot a column and a pin: the common 24-pin image at 180.
      const int x0 = page_.ToDots(x_), y0 = page_.ToDots(y_);
      for (std::size_t i = 0; i < columns_read; ++i)
        for (int b = 0; b < found->bytes; ++b) {
          const std::uint8_t pins = in_[at_ + i * found->bytes + b];
          for (int p = 0; pins != 0 && p < 8; ++p)
            if (pins & (0x80 >> p)) page_.Set(x0 + static_cast<int>(i), y0 + b * 8 + p);
        }
      // Reading moves only past the bytes that were there, and the cursor past the full declared
      // width. The odd bytes of an incomplete last column are passed over undrawn.
      at_ += available;
      x_ += columns * column_units;
      return;
    }
    for (std::size_t i = 0; i < columns_read; ++i) {
      const long long cx = x_ + static_cast<long long>(i) * column_units;
      const int x0 = page_.ToDots(cx);
      // At least one dot wide, or columns finer than the page would vanish: at 360 columns an inch
      // on a 180 dpi page, columns 0 and 1 both fall on dot 0.
      const int x1 = std::max(x0 + 1, page_.ToDots(cx + column_units));
      for (int b = 0; b < found->bytes; ++b) {
        const std::uint8_t pins = in_[at_ + i * found->bytes + b];
        if (pins == 0) continue;
        for (int p = 0; p < 8; ++p) {
          if (!(pins & (0x80 >> p))) continue;
          const long long py = y_ + static_cast<long long>(b * 8 + p) * pin_units;
          page_.Fill(x0, x1, page_.ToDots(py), page_.ToDots(py + pin_units));
        }
      }
    }
    at_ += available;
    x_ += columns * column_units;
  }

  // PCL -------------------------------------------------------------------

  void PclCommand(std::size_t start) {
    const auto c = Next();
    if (!c) return Warn(start, "ESC at the end of the stream");
    if (*c >= 0x30 && *c <= 0x7E) {  // two-character command
      if (*c == 'E')
        Reset();
      else
        Warn(start, "unknown PCL command ESC " + Shown(*c) + " skipped");
      return;
    }
    if (*c < 0x21 || *c > 0x2F) return Warn(start, "ESC followed by " + Shown(*c) + " skipped");
    // Several parameters can share one prefix. In ESC *p100x200Y the lower-case x ends the first
    // value and is raised to X, and the loop goes on; the capital Y ends the command.
    const std::uint8_t parameterised = *c;
    std::uint8_t group = 0;
    if (at_ < in_.size() && in_[at_] >= 0x60 && in_[at_] <= 0x7E) group = in_[at_++];
    while (true) {
      const std::size_t value_at = at_;
      const auto value = Number();
      const auto p = Next();
      if (!p) return Warn(start, "PCL command cut short by the end of the stream");
      const bool last = *p >= 0x40 && *p <= 0x5E;
      if (!last && !(*p >= 0x60 && *p <= 0x7E)) {
        // The unexpected byte is put back, so an ESC or a carriage return that interrupts a
        // command still takes effect in Run.
        --at_;
        return Warn(value_at, "malformed PCL command skipped");
      }
      const char final = static_cast<char>(last ? *p : *p - 0x20);
      PclParameter(start, parameterised, group, final, value);
      if (last) return;
    }
  }

  // A value field → its value (0 when empty); warns when it was too large.
  double Number() {
    const std::size_t start = at_;
    bool too_large = false;
    const double value = ParseNumber(in_, at_, too_large);
    if (too_large) Warn(start, "number out of range taken as 1000000000");
    return value;
  }

  // The rows of the raster graphic whose first row command is at `from`:
  // the row commands (ESC * b ... W) that follow one another there, for the
  // height of the band before its first row is drawn.
  long long RasterRowsFrom(std::size_t from) const {
    // Looks ahead with an offset of its own and without warnings, since the same bytes are read
    // again when drawn. It has to follow the syntax of PclCommand, or the band height would not
    // match the rows.
    long long rows = 0;
    std::size_t at = from;
    while (at + 2 < in_.size() && in_[at] == kEsc && in_[at + 1] == '*' && in_[at + 2] == 'b') {
      at += 3;
      while (true) {
        bool too_large = false;
        const double value = ParseNumber(in_, at, too_large);
        if (at >= in_.size()) return rows;
        const std::uint8_t p = in_[at++];
        if (p == 'W' || p == 'w') {
          ++rows;
          at += std::min(static_cast<std::size_t>(std::max(value, 0.0)), in_.size() - at);
        }
        if (p >= 0x40 && p <= 0x5E) break;
        if (p < 0x60 || p > 0x7E) return rows;
      }
    }
    return rows;
  }

  static constexpr int Key(int parameterised, int group, int final) {
    // Each character has its own byte, so combinations cannot collide: '*', 'b', 'W' gives
    // 0x2A6257. A command without a group has 0 there and matches none of the keys below.
    return parameterised << 16 | group << 8 | final;
  }

  void PclParameter(std::size_t start, std::uint8_t parameterised, std::uint8_t group, char final,
                    double value) {
    const int key = Key(parameterised, group, final);
    const long long n = static_cast<long long>(value);
    if (key == Key('&', 'l', 'C')) {
      // Spacing in 1/48 inch, fractions kept: 8 gives 1/6 inch, 7.5 gives 7.5/48.
      if (value >= 0) line_units_ = static_cast<long long>(value * kUnitsPerInch / 48);
    } else if (key == Key('&', 'l', 'D')) {
      // Lines an inch: 6 gives 1/6 inch. Zero is ignored, as it would divide by zero.
      if (value > 0) line_units_ = static_cast<long long>(kUnitsPerInch / value);
    } else if (key == Key('&', 'f', 'S')) {
      // A push beyond 20 saved positions and a pop from an empty stack do nothing.
      if (n == 0 && cursor_stack_.size() < 20) cursor_stack_.push_back({x_, y_});
      if (n == 1 && !cursor_stack_.empty()) {
        x_ = cursor_stack_.back().first;
        y_ = cursor_stack_.back().second;
        cursor_stack_.pop_back();
      }
    } else if (key == Key('*', 't', 'R')) {
      // The lower bound matters to StartRaster and RasterRow, which divide by the resolution.
      if (n >= 1 && n <= 1200)
        raster_dpi_ = static_cast<int>(n);
      else
        Warn(start, "raster resolution " + std::to_string(n) + " ignored");
    } else if (key == Key('*', 'r', 'F')) {
      // presentation mode: rows run along the page as they come
    } else if (key == Key('*', 'r', 'A')) {
      StartRaster(n == 1, at_);
    } else if (key == Key('*', 'r', 'B') || key == Key('*', 'r', 'C')) {
      // While rows are drawn only raster_y_ advances; at the end the cursor takes the graphic's
      // left edge, just below its last row.
      if (raster_active_) {
        y_ = raster_y_;
        x_ = raster_x_;
      }
      raster_active_ = false;
    } else if (key == Key('*', 'b', 'W')) {
      RasterRow(start, n);
    } else if (key == Key('*', 'b', 'M')) {
      if (n != 0) Warn(start, "raster compression " + std::to_string(n) + " not read");
      // While set, RasterRow passes over a row's bytes undrawn but still moves down one row, so
      // later graphics keep their place.
      compressed_ = n != 0;
    } else if (key == Key('*', 'p', 'X') || key == Key('*', 'p', 'Y')) {
      const bool across = final == 'X';
      // y has to stay below the page height, while x may stand on the right edge, where drawing is
      // clipped.
      const long long limit = across ? kMaxPageWidthUnits : kPageHeightUnits - 1;
      const long long units = n * kUnitsPerInch / kPclDpi;
      if (units < 0 || units > limit) Warn(start, "cursor position outside the page");
      (across ? x_ : y_) = std::clamp<long long>(units, 0, limit);
    } else {
      Warn(start, "unknown PCL command ESC " + std::string(1, char(parameterised)) +
                      (group ? std::string(1, char(group)) : "") + final + " skipped");
    }
  }

  // A raster graphic whose row commands begin at `rows_at`: its band is
  // placed whole on a page when it fits on one.
  void StartRaster(bool at_cursor, std::size_t rows_at) {
    // MakeRoom comes first: it may change y_, and the EndPage inside it clears raster_active_.
    MakeRoom(RasterRowsFrom(rows_at) * (kUnitsPerInch / raster_dpi_));
    raster_active_ = true;
    raster_x_ = at_cursor ? x_ : 0;
    raster_y_ = y_;
  }

  void RasterRow(std::size_t start, long long count) {
    if (count < 0) return Warn(start, "raster row of negative length skipped");
    const std::size_t bytes = static_cast<std::size_t>(count);
    const std::size_t available = std::min(bytes, in_.size() - at_);
    if (available < bytes) Warn(start, "raster row cut short by the end of the stream");
    // A row without a start command opens a raster at the left edge. `start` is the offset of this
    // row's own ESC, so the row counts in the band's height.
    if (!raster_active_) StartRaster(false, start);
    const long long row_units = kUnitsPerInch / raster_dpi_;
    // Reached when a graphic is taller than the space MakeRoom could give: it breaks between two
    // rows and keeps its left edge. EndPage has cleared raster_active_, hence the line that sets
    // it again.
    if (raster_y_ + row_units > kPageHeightUnits) {
      EndPage();
      raster_y_ = 0;
      raster_active_ = true;
    }
    if (!compressed_ && row_units * page_.dpi() == kUnitsPerInch && raster_x_ % row_units == 0 &&
        raster_y_ % row_units == 0) {
      // One dot a raster dot: whole bytes go in.
      const int x0 = page_.ToDots(raster_x_), y0 = page_.ToDots(raster_y_);
      for (std::size_t i = 0; i < available; ++i)
        if (in_[at_ + i] != 0) page_.OrByte(x0 + 8 * static_cast<int>(i), y0, in_[at_ + i]);
    } else if (!compressed_) {
      // Each raster dot becomes a rectangle of at least one page dot. At 75 dpi on a 300 dpi page,
      // bit 3 of byte 2 is column 19 and covers dots 76 to 79.
      const int y0 = page_.ToDots(raster_y_);
      const int y1 = std::max(y0 + 1, page_.ToDots(raster_y_ + row_units));
      for (std::size_t i = 0; i < available; ++i) {
        const std::uint8_t b = in_[at_ + i];
        if (b == 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
          if (!(b & (0x80 >> bit))) continue;
          const long long dx = raster_x_ + static_cast<long long>(i * 8 + bit) * row_units;
          const int x0 = page_.ToDots(dx);
          page_.Fill(x0, std::max(x0 + 1, page_.ToDots(dx + row_units)), y0, y1);
        }
      }
    }
    at_ += available;
    // Short and zero-length rows move down as well, so an empty row leaves a white line.
    raster_y_ += row_units;
  }

  static std::string Shown(std::uint8_t byte) {
    // A space counts as unprintable and shows as 0x20, since it could not be seen in a warning.
    if (byte > 0x20 && byte < 0x7F) return std::string(1, char(byte));
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
  }

  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
  StreamFamily family_;
  const PageSink& sink_;
  PageBuilder page_;
  StreamReport report_;
  // Kept finer than dots, so that moves of different densities add up without rounding at each
  // step.
  long long x_ = 0, y_ = 0;  // units
  long long line_units_ = 0;
  int raster_dpi_ = 75;
  bool raster_active_ = false;
  bool compressed_ = false;
  // The left edge of the graphic and the top of its next row; they hold while raster_active_ is
  // set.
  long long raster_x_ = 0, raster_y_ = 0;
  std::vector<std::pair<long long, long long>> cursor_stack_;
  long long stray_bytes_ = 0;
  long long first_stray_ = -1;
};

}  // namespace

// The first ESC followed by a telling character decides; others, such as ESC 2, are passed over. A
// stream without any counts as ESC/P.
StreamFamily DetectFamily(std::span<const std::uint8_t> stream) {
  for (std::size_t i = 0; i + 1 < stream.size(); ++i) {
    if (stream[i] != kEsc) continue;
    const std::uint8_t c = stream[i + 1];
    if (c == '@' || c == '3' || c == 'A' || c == 'J') return StreamFamily::kEscP;
    if (c == 'E' || c == '&') return StreamFamily::kPcl;
    // Both families use ESC *, so the third byte tells: the group letter in ESC * t is 0x74, while
    // the bit-image modes in the table end at 40.
    if (c == '*' && i + 2 < stream.size())
      return stream[i + 2] >= 0x60 ? StreamFamily::kPcl : StreamFamily::kEscP;
  }
  return StreamFamily::kEscP;
}

StreamReport ReadPrinterStream(std::span<const std::uint8_t> stream, StreamFamily family,
                               const PageSink& sink) {
  // Has to be settled before the reader exists: its constructor picks the page resolution by
  // family and would treat kAuto as ESC/P.
  if (family == StreamFamily::kAuto) family = DetectFamily(stream);
  return StreamReader(stream, family, sink).Run();
}

}  // namespace print_preview
