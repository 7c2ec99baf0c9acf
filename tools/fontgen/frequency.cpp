/*
 * Reads the syllable counts into an array indexed from U+AC00, ranks the syllables that occur, and
 * turns the counts into weights for the fit. Loading is all or nothing: one bad or repeated line
 * discards the whole table.
 */
#include "frequency.h"

#include <algorithm>
#include <fstream>

#include "jamo_sets.h"
#include "platform/johab.h"

namespace fontgen {
namespace {

// Weight a syllable gains for each time it occurs in the counted text.
constexpr long kWeightPerOccurrence = 10;

// The syllable a table line starts with and its count, or false.
bool ParseLine(const std::string& line, int& syllable, long& count) {
  std::size_t pos = 0;
  const auto c = platform::johab::NextUtf8(line, pos);
  if (!c || *c < 0xAC00 || *c >= 0xAC00 + kSyllables) return false;
  if (pos >= line.size() || line[pos] != ' ') return false;
  ++pos;
  // At most twelve digits keep the count below 10^12, well within a 64-bit long; an empty count is
  // refused too.
  if (pos >= line.size() || line.size() - pos > 12) return false;
  count = 0;
  for (; pos < line.size(); ++pos) {
    if (line[pos] < '0' || line[pos] > '9') return false;
    count = count * 10 + (line[pos] - '0');
  }
  syllable = static_cast<int>(*c - 0xAC00);
  return true;
}

}  // namespace

std::optional<SyllableFrequency> LoadSyllableFrequency(const std::string& path,
                                                       std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  SyllableFrequency f;
  f.count.assign(kSyllables, 0);
  std::vector<bool> seen(kSyllables, false);
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    int s = 0;
    long n = 0;
    const bool parsed = ParseLine(line, s, n);
    // A failed parse leaves s at 0, so seen is consulted only after a good one.
    if (!parsed || seen[s]) {
      error = path + ":" + std::to_string(line_number) +
              (parsed ? ": syllable counted twice" : ": not a syllable and a count");
      return std::nullopt;
    }
    seen[s] = true;
    f.count[s] = n;
    f.total += n;
    // A zero count still marks the syllable as seen but keeps it out of the ranking.
    if (n > 0) f.ranked.push_back(s);
  }
  // The loop ends on a read error as well as at the end of the file; only bad() tells them apart.
  if (in.bad()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::stable_sort(f.ranked.begin(), f.ranked.end(), [&](int a, int b) {
    return f.count[a] > f.count[b] || (f.count[a] == f.count[b] && a < b);
  });
  return f;
}

std::vector<long> FitWeights(const SyllableFrequency& frequency) {
  std::vector<long> w(kSyllables);
  // A count of 0 gives weight 1, a count of 3 gives 31.
  for (int s = 0; s < kSyllables; ++s) w[s] = 1 + kWeightPerOccurrence * frequency.count[s];
  return w;
}

}  // namespace fontgen
