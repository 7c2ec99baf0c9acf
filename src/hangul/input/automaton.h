// The Hangul input automata: the 2-beolsik and 3-beolsik layout tables, the
// jamo pair tables, and the steps that turn one keystroke into a change of
// the syllable being composed. The steps are pure: they take the syllable
// and the key's value and say what the line editor must do (commit the old
// syllable, write the new state), so they are tested without a screen.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/johab.h"

namespace hangul {

// The value of a key in a layout table: 0 no Hangul meaning; 1..20 an
// initial consonant (its 5-bit Johab initial code); 31..99 an ASCII
// character typed instead of the key; 100 + m a vowel with medial code m;
// 200 + f a final consonant with final code f.
using JamoValue = std::uint8_t;

inline constexpr bool IsInitialValue(JamoValue v) {
  return v >= 1 && v <= 20;
}
inline constexpr bool IsLiteralValue(JamoValue v) {
  return v > 30 && v < 100;
}
inline constexpr bool IsVowelValue(JamoValue v) {
  return v > 100 && v < 200;
}
inline constexpr bool IsFinalValue(JamoValue v) {
  return v > 200;
}

// Fill codes: a field that holds no jamo.
using platform::johab::kFinalFill;
using platform::johab::kInitialFill;
using platform::johab::kMedialFill;

// The Johab syllable being built: initial, medial and final 5-bit codes.
struct ComposingSyllable {
  std::uint8_t initial = kInitialFill;
  std::uint8_t medial = kMedialFill;
  std::uint8_t final = kFinalFill;

  // Nothing is composed exactly when all three fields are fill.
  constexpr bool Empty() const { return initial + medial + final == 4; }
  constexpr bool HasInitial() const { return initial != kInitialFill; }
  constexpr bool HasMedial() const { return medial != kMedialFill; }
  constexpr bool HasFinal() const { return final != kFinalFill; }
  // The Johab code with the high bit set, as stored in text.
  constexpr std::uint16_t Code() const {
    return static_cast<std::uint16_t>(0x8000 | (initial << 10) | (medial << 5) | final);
  }
  constexpr bool operator==(const ComposingSyllable&) const = default;
};

// What one keystroke does to the syllable: when commit is set the editor
// first stores `committed` at the cursor and moves behind it; then it writes
// `composing` at the cursor.
struct StepResult {
  bool commit = false;
  ComposingSyllable committed{};
  ComposingSyllable composing{};
};

// Layout lookups. 2-beolsik: letters only (others give 0). 3-beolsik: the
// 41 keys of the unshifted or shifted row; keys outside the table give 0.
JamoValue TwoBeolsikValue(char key, bool shift);
JamoValue ThreeBeolsikValue(char key, bool shift);

// The pair tables. Each lookup gives nullopt when the pair is not listed.
std::optional<std::uint8_t> DoubleInitial(std::uint8_t initial, std::uint8_t added_initial);
std::optional<std::uint8_t> FinalOfInitial(std::uint8_t initial);
std::optional<std::uint8_t> InitialOfFinal(std::uint8_t final);
std::optional<std::uint8_t> CompoundVowel(std::uint8_t first, std::uint8_t second);
// A compound vowel's first part.
std::optional<std::uint8_t> FirstVowelOf(std::uint8_t compound);
// added is the initial code of the consonant that joins the final.
std::optional<std::uint8_t> CompoundFinal(std::uint8_t final, std::uint8_t added);
struct FinalSplit {
  std::uint8_t first_final;
  std::uint8_t second_initial;
};
std::optional<FinalSplit> SplitCompoundFinal(std::uint8_t compound);

// The steps for a key whose value is a jamo (not 0, not a literal).
StepResult TwoBeolsikStep(ComposingSyllable s, JamoValue v);
StepResult ThreeBeolsikStep(ComposingSyllable s, JamoValue v);

// Backspace while composing: the last jamo comes off (a compound final or
// vowel loses its second part; a double initial goes whole).
ComposingSyllable RemoveLastJamo(ComposingSyllable s);

}  // namespace hangul
