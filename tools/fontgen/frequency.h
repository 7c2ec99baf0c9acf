// How often each Hangul syllable occurs in running text, read from a table
// of "SYLLABLE COUNT" lines (UTF-8, "#" starts a comment line) as
// count_syllables.py writes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fontgen {

struct SyllableFrequency {
  std::vector<long> count;  // per syllable, counted from U+AC00
  std::vector<int> ranked;  // the syllables met, most frequent first, ties in code order
  long total = 0;           // sum of count
};

// nullopt with a message in error when the file cannot be read, a line is
// not a syllable and a count, or a syllable comes twice.
std::optional<SyllableFrequency> LoadSyllableFrequency(const std::string& path, std::string& error);

// The weight of each syllable in the fit: 1 for every syllable, so that
// rare ones still come out legible, and far more for each time it occurs.
std::vector<long> FitWeights(const SyllableFrequency& frequency);

}  // namespace fontgen
