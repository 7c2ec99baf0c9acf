// The text writer: draws Johab strings on the graphics screen, ASCII bytes
// as 8x16 cells and Hangul syllables as 16x16 cells, in the current text
// colour, with the glyph effects of the two attribute bytes and the
// magnification settings. One text state for the whole program.
#pragma once

#include <cstdint>

namespace hangul {

// Effect bits of the ASCII and Hangul attribute bytes.
enum class TextEffect : std::uint8_t {
  kPlain = 0x01,
  kInverse = 0x02,
  kHalfTone = 0x04,
  kShaded = 0x08,
  kShadow = 0x10,
  kOutline = 0x20,
  kUnderline = 0x40,
  kBold = 0x80,
};

struct TextState {
  std::int16_t x = 0, y = 0;      // where the next character goes
  std::uint8_t colour = 13;       // glyph pixels (13 is black)
  std::uint8_t back_colour = 15;  // cell background of the opaque calls
  std::uint8_t ascii_attr = 1;
  std::uint8_t hangul_attr = 1;
  std::int16_t scale_x = 1;     // 1, 2, 3: widths x1, x2, x4
  std::int16_t scale_y = 1;     // 1..4: heights x1..x4
  std::int16_t glyph_kind = 0;  // 1 while an ASCII glyph is drawn, 0 for Hangul
};
TextState& Text();
void ResetTextState();

// Draws s (NUL-terminated Johab) from (x, y); background pixels stay.
void PutText(int x, int y, const char* s);
// printf-style into a 256-byte buffer (longer output is cut), then PutText.
void PutTextF(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Fills each character's cell in the background colour, then draws it.
void PutTextOpaque(int x, int y, const char* s);
// PutTextOpaque in the given colours; the text colours are put back after.
void PutTextColoured(int x, int y, const char* s, int colour, int back_colour);

void SetTextCursor(int x, int y);
std::int16_t TextX();
std::int16_t TextY();
void SetTextColour(int colour);
std::uint8_t TextColour();
void SetTextBackColour(int colour);
std::uint8_t TextBackColour();
void SetAsciiAttr(int bits);
std::uint8_t AsciiAttr();
void SetHangulAttr(int bits);
std::uint8_t HangulAttr();
// 1..3; larger values are ignored.
void SetTextScaleX(int setting);
// 1..4; larger values are ignored.
void SetTextScaleY(int setting);
std::int16_t TextScaleX();
std::int16_t TextScaleY();

// While it lives the text colours and attributes may be changed freely: the
// ones it found are put back when it goes. The colour forms set them too.
class ScopedTextStyle {
 public:
  ScopedTextStyle();
  explicit ScopedTextStyle(int colour);
  ScopedTextStyle(int colour, int back_colour);
  ~ScopedTextStyle();
  ScopedTextStyle(const ScopedTextStyle&) = delete;
  ScopedTextStyle& operator=(const ScopedTextStyle&) = delete;

 private:
  std::uint8_t colour_, back_colour_, ascii_attr_, hangul_attr_;
};

// While it lives, text is drawn at its own size (both magnifications 1);
// the magnifications it found are put back when it goes.
class UnmagnifiedText {
 public:
  UnmagnifiedText();
  ~UnmagnifiedText();
  UnmagnifiedText(const UnmagnifiedText&) = delete;
  UnmagnifiedText& operator=(const UnmagnifiedText&) = delete;

 private:
  std::int16_t scale_x_, scale_y_;
};

}  // namespace hangul
