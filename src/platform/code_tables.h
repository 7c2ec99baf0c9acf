// The fixed code tables between CP949, Johab and Unicode: the KS X 1001
// symbols, Hanja and compatibility jamo and all 11,172 modern syllables.
// Their data is made at build time from iconv (tools/codecgen writes it into
// the build tree) and is plain data, so conversions need no gconv module
// and no locale at run time.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform::code_tables {

// One two-byte character: its CP949 code (0 when CP949 has none), its Johab
// code and its Unicode code point (all in the basic plane).
struct TwoByteCode {
  std::uint16_t cp949;
  std::uint16_t johab;
  std::uint16_t unicode;
};

// The generated data, in the order of the Johab codes.
std::span<const TwoByteCode> TwoByteCodes();

// Direct look-ups by code, 0 where there is no such character.
struct Lookups {
  std::array<std::uint16_t, 0x10000> cp949_to_johab{};
  std::array<std::uint16_t, 0x10000> johab_to_cp949{};
  std::array<std::uint16_t, 0x10000> johab_to_unicode{};
  std::array<std::uint16_t, 0x10000> unicode_to_johab{};
};

// The look-ups built from the data (once: TheLookups calls it).
const Lookups* BuildLookups();

// The look-ups, built on first use. Inline, as the conversions ask for them
// once for every text.
inline const Lookups& TheLookups() {
  static const Lookups* const lookups = BuildLookups();
  return *lookups;
}

}  // namespace platform::code_tables
