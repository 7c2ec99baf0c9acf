/*
 * Walks a Johab string, builds each character's bitmap with its effects and draws it through the
 * current drawing set at a cursor that moves right after each glyph. Position, colours, attributes
 * and magnification sit in one shared state, and the scoped classes save parts of it and put them
 * back. Opaque text paints each cell as a solid glyph first and then draws the character over it.
 */
#include "hangul/text/text.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "hangul/screen/screen.h"
#include "hangul/text/font.h"
#include "hangul/text/glyph.h"
#include "hangul/text/text_effects.h"
#include "platform/johab.h"
#include "platform/trace.h"

namespace hangul {
namespace {

constexpr int kRows = 16;

// Both scales are at least 1, so a sum of 2 is normal size and 3 or more means at least one
// direction is enlarged.
bool Magnified() {
  return Text().scale_x + Text().scale_y >= 3;
}

// Draws a glyph enlarged by the magnification settings through PutBitmap:
// every bit doubled across scale_x - 1 times, every row repeated scale_y
// times.
void PutMagnifiedGlyph(int x, int y, const std::uint8_t* glyph, int colour) {
  TextState& t = Text();
  // PutGlyph must have stored glyph_kind before this point; it tells whether a row is one byte or
  // two.
  const int normal_bytes = t.glyph_kind == 1 ? 1 : 2;
  std::vector<std::uint8_t> wide(glyph, glyph + normal_bytes * kRows);
  int row_bytes = normal_bytes;
  for (int step = 1; step < t.scale_x; ++step) {
    std::vector<std::uint8_t> doubled(wide.size() * 2);
    for (std::size_t k = 0; k < wide.size(); ++k) {
      std::uint16_t bits = 0;
      // Bit b from the left becomes bits 2b and 2b + 1 of the 16-bit word: 0xA0 turns into 0xCC00.
      for (int b = 0; b < 8; ++b)
        if (wide[k] & (0x80 >> b)) bits |= 0xC000 >> (2 * b);
      doubled[2 * k] = static_cast<std::uint8_t>(bits >> 8);
      doubled[2 * k + 1] = static_cast<std::uint8_t>(bits);
    }
    wide = std::move(doubled);
    row_bytes *= 2;
  }
  // An ASCII glyph at scale_x 3 and scale_y 2 has rows of 4 bytes and 32 rows, 128 bytes in all.
  std::vector<std::uint8_t> tall;
  tall.reserve(wide.size() * t.scale_y);
  for (int r = 0; r < kRows; ++r)
    for (int rep = 0; rep < t.scale_y; ++rep)
      tall.insert(tall.end(), wide.begin() + r * row_bytes, wide.begin() + (r + 1) * row_bytes);
  Drawing().PutBitmap(x, y, tall.data(), row_bytes, kRows * t.scale_y, colour);
}

void PutGlyph(int kind, const std::uint8_t* glyph, int colour) {
  TextState& t = Text();
  t.glyph_kind = static_cast<std::int16_t>(kind);
  DrawingSet& d = Drawing();
  if (Magnified()) {
    PutMagnifiedGlyph(t.x, t.y, glyph, colour);
  } else if (kind == 1) {
    d.PutGlyph8(t.x, t.y, glyph, colour);
  } else {
    d.PutGlyph16(t.x, t.y, glyph, colour);
  }
  // Widths x1, x2, x4; unmagnified text has scale_x 1.
  const int width = kind == 1 ? 8 : 16;
  // Only x advances; nothing wraps at the right edge. A syllable at scale_x 3 moves it by 16 << 2
  // = 64.
  t.x = static_cast<std::int16_t>(t.x + (width << (t.scale_x - 1)));
}

// PutText without the trace line.
void DrawText(int x, int y, const char* s) {
  TextState& t = Text();
  t.x = static_cast<std::int16_t>(x);
  t.y = static_cast<std::int16_t>(y);
  for (const char* p = s; *p != '\0';) {
    const auto b = static_cast<unsigned char>(*p);
    if (b == 9) {
      // Moves to the next multiple of 8 and draws nothing: 13 goes to 16, and 16 to 24. The second
      // modulo keeps the remainder positive for a negative x, so -3 goes to 0.
      t.x = static_cast<std::int16_t>(t.x + 8 - (t.x % 8 + 8) % 8);
      ++p;
    } else if (platform::johab::IsLeadByte(b)) {
      if (p[1] == '\0') return;  // a lone lead byte draws nothing
      // The lead byte is the high half: 0x88 0x61 gives code 0x8861.
      const auto code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(p[1]));
      Glyph16 glyph = ComposeHangulGlyph(code);
      ApplyTextEffects(t.hangul_attr, glyph);
      PutGlyph(0, glyph.data(), t.colour);
      p += 2;
    } else {
      std::array<std::uint8_t, kAsciiGlyphBytes> glyph;
      const auto source = AsciiGlyph(b);
      // The effects change the glyph in place, so they work on a copy; the span points into the
      // font itself.
      std::copy(source.begin(), source.end(), glyph.begin());
      ApplyTextEffects(t.ascii_attr, glyph);
      PutGlyph(1, glyph.data(), t.colour);
      ++p;
    }
  }
}

void TraceText(int x, int y, int colour, int back_colour, const char* s) {
  // Leaves early so that no string is built or converted when tracing is off.
  if (!platform::TraceEnabled()) return;
  platform::Trace(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(colour) + " " +
                  std::to_string(back_colour) + " " + platform::johab::ToUtf8(s));
}

}  // namespace

TextState& Text() {
  static TextState state;
  return state;
}

void ResetTextState() {
  Text() = TextState{};
}

void PutText(int x, int y, const char* s) {
  // The -1 marks text without a background; a real background colour is 0 to 255.
  TraceText(x, y, Text().colour, -1, s);
  DrawText(x, y, s);
}

void PutTextF(int x, int y, const char* format, ...) {
  std::array<char, 256> buffer{};
  va_list args;
  va_start(args, format);
  // At most 255 bytes fit before the NUL. A cut through a syllable leaves a lone lead byte, which
  // DrawText drops.
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  PutText(x, y, buffer.data());
}

void PutTextOpaque(int x, int y, const char* s) {
  // Holds the 32 bytes of a 16x16 cell; an ASCII cell uses the first 16.
  static constexpr std::array<std::uint8_t, kJamoGlyphBytes> kSolid = [] {
    std::array<std::uint8_t, kJamoGlyphBytes> solid{};
    solid.fill(0xFF);
    return solid;
  }();
  TextState& t = Text();
  const int back = t.back_colour;
  TraceText(x, y, t.colour, back, s);
  const std::string_view text(s);
  for (std::size_t i = 0; i < text.size();) {
    // The cell's position comes from the byte offset, 8 pixels a byte: a syllable at byte 3 starts
    // at x + 24. A tab therefore takes one 8-pixel cell here and does not shift the characters
    // after it.
    const int cx = x + 8 * static_cast<int>(i);
    t.x = static_cast<std::int16_t>(cx);
    t.y = static_cast<std::int16_t>(y);
    const bool hangul = platform::johab::IsLeadByte(static_cast<unsigned char>(text[i]));
    if (hangul && i + 1 >= text.size()) return;  // a lone lead byte draws nothing
    // The solid glyph takes the same magnification as the character but none of the text effects.
    // It moves the cursor on, so DrawText below sets the position again.
    PutGlyph(hangul ? 0 : 1, kSolid.data(), back);
    const char one[3] = {text[i], hangul ? text[i + 1] : '\0', '\0'};
    // Uses DrawText because the whole string has been traced already; PutText would add a line for
    // each character.
    DrawText(cx, y, one);
    i += hangul ? 2 : 1;
  }
}

void PutTextColoured(int x, int y, const char* s, int colour, int back_colour) {
  // Must stay a named object: its destructor puts the old colours back after the drawing is done.
  const ScopedTextStyle style(colour, back_colour);
  PutTextOpaque(x, y, s);
}

ScopedTextStyle::ScopedTextStyle()
    : colour_(Text().colour),
      back_colour_(Text().back_colour),
      ascii_attr_(Text().ascii_attr),
      hangul_attr_(Text().hangul_attr) {}

// The delegated constructor runs first, so all four old values are recorded before the colour
// changes.
ScopedTextStyle::ScopedTextStyle(int colour) : ScopedTextStyle() {
  SetTextColour(colour);
}

ScopedTextStyle::ScopedTextStyle(int colour, int back_colour) : ScopedTextStyle(colour) {
  SetTextBackColour(back_colour);
}

// Cursor and magnification are not restored. Nested styles must end in reverse order, or an outer
// one's values are overwritten by an inner one's.
ScopedTextStyle::~ScopedTextStyle() {
  TextState& t = Text();
  t.colour = colour_;
  t.back_colour = back_colour_;
  t.ascii_attr = ascii_attr_;
  t.hangul_attr = hangul_attr_;
}

void SetTextCursor(int x, int y) {
  Text().x = static_cast<std::int16_t>(x);
  Text().y = static_cast<std::int16_t>(y);
}
std::int16_t TextX() {
  return Text().x;
}
std::int16_t TextY() {
  return Text().y;
}
void SetTextColour(int colour) {
  Text().colour = static_cast<std::uint8_t>(colour);
}
std::uint8_t TextColour() {
  return Text().colour;
}
void SetTextBackColour(int colour) {
  Text().back_colour = static_cast<std::uint8_t>(colour);
}
std::uint8_t TextBackColour() {
  return Text().back_colour;
}
void SetAsciiAttr(int bits) {
  Text().ascii_attr = static_cast<std::uint8_t>(bits);
}
std::uint8_t AsciiAttr() {
  return Text().ascii_attr;
}
void SetHangulAttr(int bits) {
  Text().hangul_attr = static_cast<std::uint8_t>(bits);
}
std::uint8_t HangulAttr() {
  return Text().hangul_attr;
}

// Zero and negative settings are ignored too; PutGlyph shifts by scale_x - 1 and needs it to be at
// least 1.
void SetTextScaleX(int setting) {
  if (setting >= 1 && setting <= 3) Text().scale_x = static_cast<std::int16_t>(setting);
}
void SetTextScaleY(int setting) {
  if (setting >= 1 && setting <= 4) Text().scale_y = static_cast<std::int16_t>(setting);
}
std::int16_t TextScaleX() {
  return Text().scale_x;
}
std::int16_t TextScaleY() {
  return Text().scale_y;
}

// The initialisers read both scales before the body sets them to 1.
UnmagnifiedText::UnmagnifiedText() : scale_x_(TextScaleX()), scale_y_(TextScaleY()) {
  SetTextScaleX(1);
  SetTextScaleY(1);
}
UnmagnifiedText::~UnmagnifiedText() {
  SetTextScaleX(scale_x_);
  SetTextScaleY(scale_y_);
}

}  // namespace hangul
