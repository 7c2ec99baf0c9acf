// modaon-codecgen OUT.cpp: writes the fixed code tables between CP949, Johab
// and Unicode as a C++ source of plain data, asking glibc iconv for every
// code once, at build time. The program then converts with these tables
// alone: no run depends on a gconv module being present.
//
// It stops with a message (and the build with it) when iconv lacks a
// converter or gives an answer that does not fit the tables: no table is
// ever written short.
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/johab.h"

namespace {

// An open iconv converter, closed on destruction.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)), to_(to), from_(from) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::string name() const { return std::string(from_) + " to " + to_; }

  // The bytes `in` converts to, or nullopt when it is no character there.
  std::optional<std::string> Convert(std::string in) {
    std::string out(8, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    const std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    if (r == static_cast<std::size_t>(-1) || src_left != 0) return std::nullopt;
    out.resize(out.size() - dst_left);
    return out;
  }

 private:
  iconv_t cd_;
  const char* to_;
  const char* from_;
};

std::string Pair(unsigned code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Two bytes as one big-endian code, or nullopt for any other length.
std::optional<unsigned> CodeOf(const std::optional<std::string>& bytes) {
  if (!bytes || bytes->size() != 2) return std::nullopt;
  return static_cast<unsigned>(static_cast<unsigned char>((*bytes)[0]) << 8 |
                               static_cast<unsigned char>((*bytes)[1]));
}

struct Codes {
  unsigned cp949 = 0;  // 0: not in CP949
  unsigned unicode = 0;
};

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "modaon-codecgen: " << why << "\n";
  std::exit(1);
}

std::string Hex(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", value);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: modaon-codecgen OUT.cpp");
  Converter cp949_to_johab("JOHAB", "CP949"), cp949_to_unicode("UTF-16BE", "CP949"),
      johab_to_unicode("UTF-16BE", "JOHAB"), unicode_to_johab("JOHAB", "UTF-16BE");
  for (const Converter* c : {&cp949_to_johab, &cp949_to_unicode, &johab_to_unicode, &unicode_to_johab})
    if (!c->ok()) Fail("iconv has no converter from " + c->name() + " (glibc's gconv modules)");

  // Johab code -> its CP949 code and Unicode code point.
  std::map<unsigned, Codes> by_johab;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
      const unsigned cp949 = lead << 8 | trail;
      const auto johab = CodeOf(cp949_to_johab.Convert(Pair(cp949)));
      const auto unicode = CodeOf(cp949_to_unicode.Convert(Pair(cp949)));
      if (!johab && !unicode) continue;
      if (!johab || !unicode || *johab < 0x8000 || *unicode < 0x80)
        Fail("CP949 " + Hex(cp949) + " has no two-byte Johab code or Unicode character");
      by_johab[*johab] = {cp949, *unicode};
    }
  }
  // Johab codes CP949 has no code for.
  for (unsigned johab = 0x8000; johab <= 0xFFFF; ++johab) {
    const auto unicode = CodeOf(johab_to_unicode.Convert(Pair(johab)));
    if (!unicode) continue;
    const auto found = by_johab.find(johab);
    if (found == by_johab.end())
      by_johab[johab] = {0, *unicode};
    else if (found->second.unicode != *unicode)
      Fail("Johab " + Hex(johab) + " and its CP949 code stand for different characters");
  }
  // Every Unicode character with a Johab form must be in the table, or have
  // a one-byte form (the won sign is Johab 5C, which reads back as the
  // backslash: the program keeps it as the full-width won sign instead).
  std::map<unsigned, unsigned> unicode_seen;
  for (const auto& [johab, codes] : by_johab)
    if (!unicode_seen.emplace(codes.unicode, johab).second)
      Fail("Unicode " + Hex(codes.unicode) + " has two Johab codes");
  std::size_t one_byte = 0;
  for (unsigned unicode = 0x80; unicode <= 0xFFFF; ++unicode) {
    if (unicode >= 0xD800 && unicode <= 0xDFFF) continue;
    const auto johab = unicode_to_johab.Convert(Pair(unicode));
    if (!johab) continue;
    if (johab->size() == 1) {
      ++one_byte;
      continue;
    }
    const auto seen = unicode_seen.find(unicode);
    if (seen == unicode_seen.end() || CodeOf(johab) != seen->second)
      Fail("Unicode " + Hex(unicode) + " goes to a Johab code that does not come back to it");
  }
  // The modern syllables and compatibility jamo, whose codes the program
  // also computes, must agree with that computation.
  for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
    const unsigned johab = *platform::johab::EncodeCodePoint(c);
    const auto found = by_johab.find(johab);
    if (found == by_johab.end() || found->second.unicode != c || found->second.cp949 == 0)
      Fail("the syllable " + Hex(static_cast<unsigned>(c)) + " is not where Johab puts it");
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "// Made by modaon-codecgen from glibc iconv's CP949 and JOHAB converters.\n"
         "// Do not edit: the build writes it again.\n"
         "#include \"platform/code_tables.h\"\n\n"
         "#include <array>\n\n"
         "namespace platform::code_tables {\n"
         "namespace {\n\n"
         "constexpr std::array<TwoByteCode, "
      << by_johab.size() << "> kTwoByte = {{\n";
  int column = 0;
  for (const auto& [johab, codes] : by_johab) {
    char entry[40];
    std::snprintf(entry, sizeof entry, "{0x%04X,0x%04X,0x%04X},", codes.cp949, johab,
                  codes.unicode);
    if (column == 0) out << "    ";
    out << entry;
    if (++column == 4) {
      out << "\n";
      column = 0;
    }
  }
  out << (column != 0 ? "\n" : "") << "}};\n\n"
         "}  // namespace\n\n"
         "std::span<const TwoByteCode> TwoByteCodes() { return kTwoByte; }\n\n"
         "}  // namespace platform::code_tables\n";
  out.close();
  if (!out) Fail(std::string("cannot write ") + argv[1]);
  std::cout << "modaon-codecgen: " << by_johab.size() << " two-byte codes, " << one_byte
            << " one-byte forms\n";
  return 0;
}
