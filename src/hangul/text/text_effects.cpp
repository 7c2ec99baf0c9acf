#include "hangul/text/text_effects.h"

#include <array>

#include "hangul/text/text.h"

namespace hangul {
namespace {

constexpr int kRows = 16;

// One glyph as 16 rows of up to 16 pixels, the leftmost pixel in the highest
// bit of the row width.
struct Rows {
  std::array<std::uint16_t, kRows> row{};
  std::uint16_t mask = 0;  // all pixels of one row

  std::uint16_t Above(int r) const { return r > 0 ? row[r - 1] : 0; }
  std::uint16_t Below(int r) const { return r + 1 < kRows ? row[r + 1] : 0; }
  std::uint16_t Right(int r) const { return row[r] >> 1; }
  std::uint16_t Left(int r) const { return static_cast<std::uint16_t>(row[r] << 1) & mask; }
};

// The pattern of the half-tone and shaded effects: 0x55 in even rows, 0xAA
// in odd rows, in every byte.
std::uint16_t Pattern(int r, std::uint16_t mask) {
  return (r % 2 == 0 ? 0x5555 : 0xAAAA) & mask;
}

void Inverse(Rows& g) {
  for (auto& r : g.row) r = ~r & g.mask;
}
void HalfTone(Rows& g) {
  for (int r = 0; r < kRows; ++r) g.row[r] &= Pattern(r, g.mask);
}
void Shaded(Rows& g) {
  for (int r = 0; r < kRows; ++r) g.row[r] |= Pattern(r, g.mask);
}
void Shadow(Rows& g) {
  const Rows old = g;
  for (int r = 0; r < kRows; ++r) g.row[r] = (old.Above(r) | old.Right(r)) & ~old.row[r] & g.mask;
}
void Outline(Rows& g) {
  const Rows old = g;
  for (int r = 0; r < kRows; ++r)
    g.row[r] = (old.row[r] | old.Left(r) | old.Right(r) | old.Above(r) | old.Below(r)) &
               ~old.row[r] & g.mask;
}
void Bold(Rows& g) {
  for (int r = 0; r < kRows; ++r) g.row[r] |= g.Right(r);
}
void Underline(Rows& g) {
  g.row[kRows - 1] = g.mask;
}

struct EffectSlot {
  TextEffect bit;
  void (*apply)(Rows&);
};
// The order the effects are applied in.
constexpr std::array<EffectSlot, 7> kEffects = {{
    {TextEffect::kInverse, Inverse},
    {TextEffect::kHalfTone, HalfTone},
    {TextEffect::kShaded, Shaded},
    {TextEffect::kShadow, Shadow},
    {TextEffect::kOutline, Outline},
    {TextEffect::kBold, Bold},
    {TextEffect::kUnderline, Underline},
}};

}  // namespace

void ApplyTextEffects(std::uint8_t attr, std::span<std::uint8_t> glyph) {
  if ((attr & ~static_cast<unsigned>(TextEffect::kPlain)) == 0) return;
  if (glyph.size() < kRows) return;
  const bool wide = glyph.size() >= 2 * kRows;
  Rows g;
  g.mask = wide ? 0xFFFF : 0x00FF;
  for (int r = 0; r < kRows; ++r)
    g.row[r] = wide ? static_cast<std::uint16_t>(glyph[2 * r] << 8 | glyph[2 * r + 1]) : glyph[r];
  for (const auto& effect : kEffects)
    if (attr & static_cast<std::uint8_t>(effect.bit)) effect.apply(g);
  for (int r = 0; r < kRows; ++r) {
    if (wide) {
      glyph[2 * r] = static_cast<std::uint8_t>(g.row[r] >> 8);
      glyph[2 * r + 1] = static_cast<std::uint8_t>(g.row[r]);
    } else {
      glyph[r] = static_cast<std::uint8_t>(g.row[r]);
    }
  }
}

}  // namespace hangul
