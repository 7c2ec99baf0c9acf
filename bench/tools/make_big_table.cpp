// Writes a .MOX table of N narrow records for the runs at scale, and
// optionally the same records as fixed-width text lines for GNU sort:
//   make_big_table OUT.MOX N [OUT.txt]
// Fields: K1 (character 10, "N" and five digits from 50,000 values),
// K2 (numeric 8, 0 to 999, so "K2 < 500" holds for about half), BORN (date,
// 50/01/01 to 99/12/28). A record is 38 bytes, so 100,000,000 records stay
// below the 4 GiB a table's 32-bit offsets allow. The values come from a
// fixed-seed generator: the same N gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tables/mox_format.h"
#include "tables/structure.h"

namespace {

// splitmix64: fast, and good enough to spread keys over their ranges.
struct Numbers {
  std::uint64_t state = 7;
  std::uint32_t Below(std::uint32_t bound) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>((z >> 32) * bound >> 32);
  }
};

// Writes `width` decimal digits of `value` ending at `end` (zero-padded).
void Digits(char* end, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = static_cast<char>('0' + value % 10);
}

bool WriteAll(std::FILE* out, const std::vector<char>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_big_table OUT.MOX N [OUT.txt]\n");
    return 2;
  }
  const unsigned long long count = std::strtoull(argv[2], nullptr, 10);
  tables::Structure s;
  const struct {
    const char* name;
    tables::FieldType type;
    int width;
  } fields[] = {{"K1", tables::FieldType::kCharacter, 10},
                {"K2", tables::FieldType::kNumeric, 8},
                {"BORN", tables::FieldType::kDate, 8}};
  for (const auto& f : fields) {
    tables::FieldDef& d = s.fields[static_cast<std::size_t>(s.count++)];
    tables::SetFieldName(d, f.name);
    d.type = f.type;
    d.width = static_cast<std::int16_t>(f.width);
    d.operands.fill(27);  // no formula
    d.operators.fill(27);
  }
  tables::AssignOffsets(s);
  const auto length = static_cast<std::uint16_t>(tables::RecordLengthOf(s));
  if (count == 0 || tables::MoxDataStart(s.count) + count * length > UINT32_MAX) {
    std::fprintf(stderr, "make_big_table: %llu records of %u bytes do not fit below 4 GiB\n",
                 count, length);
    return 2;
  }
  const auto header =
      tables::EncodeHeader(s, length, 0, static_cast<std::uint32_t>(count), "BIG", "");

  std::FILE* table = std::fopen(argv[1], "wb");
  std::FILE* text = argc == 4 ? std::fopen(argv[3], "wb") : nullptr;
  if (table == nullptr || (argc == 4 && text == nullptr)) {
    std::fprintf(stderr, "make_big_table: cannot create the output\n");
    return 1;
  }
  std::vector<char> slots(header.begin(), header.end()), lines;
  const std::size_t k1 = s.fields[0].offset, k2 = s.fields[1].offset, born = s.fields[2].offset;
  constexpr std::size_t kLine = 10 + 8 + 8 + 1;
  constexpr std::size_t kBlock = 1 << 22;
  Numbers numbers;
  bool written = true;
  for (unsigned long long r = 0; r < count && written; ++r) {
    char record[64] = {};
    record[k1] = 'N';
    Digits(record + k1 + 6, numbers.Below(50000), 5);
    // K2 right-aligned in its 8 columns.
    std::uint32_t value = numbers.Below(1000);
    std::memset(record + k2, ' ', 8);
    char* end = record + k2 + 8;
    do *--end = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    Digits(record + born + 2, 50 + numbers.Below(50), 2);
    record[born + 2] = '/';
    Digits(record + born + 5, 1 + numbers.Below(12), 2);
    record[born + 5] = '/';
    Digits(record + born + 8, 1 + numbers.Below(28), 2);
    slots.insert(slots.end(), record, record + length);
    if (text != nullptr) {
      char line[kLine];
      std::memset(line, ' ', kLine);
      std::memcpy(line, record + k1, 6);
      std::memcpy(line + 10, record + k2, 8);
      std::memcpy(line + 18, record + born, 8);
      line[kLine - 1] = '\n';
      lines.insert(lines.end(), line, line + kLine);
    }
    if (slots.size() >= kBlock) {
      written = WriteAll(table, slots) && (text == nullptr || WriteAll(text, lines));
      slots.clear();
      lines.clear();
    }
  }
  written = written && WriteAll(table, slots) && (text == nullptr || WriteAll(text, lines));
  written = std::fclose(table) == 0 && written;
  if (text != nullptr) written = std::fclose(text) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "make_big_table: a write failed\n");
    return 1;
  }
  return 0;
}
