#include "hangul/input/automaton.h"

#include <array>
#include <cctype>
#include <string_view>

namespace hangul {
namespace {

// 5-bit Johab initial codes.
namespace ini {
constexpr std::uint8_t kG = 2, kKk = 3, kN = 4, kD = 5, kTt = 6, kR = 7, kM = 8, kB = 9, kPp = 10,
                       kS = 11, kSs = 12, kNg = 13, kJ = 14, kJj = 15, kCh = 16, kK = 17, kT = 18,
                       kP = 19, kH = 20;
}
// 5-bit Johab medial codes.
namespace med {
constexpr std::uint8_t kA = 3, kAe = 4, kYa = 5, kYae = 6, kEo = 7, kE = 10, kYeo = 11, kYe = 12,
                       kO = 13, kWa = 14, kWae = 15, kOe = 18, kYo = 19, kU = 20, kWo = 21,
                       kWe = 22, kWi = 23, kYu = 26, kEu = 27, kUi = 28, kI = 29;
}
// 5-bit Johab final codes.
namespace fin {
constexpr std::uint8_t kG = 2, kKk = 3, kGs = 4, kN = 5, kNj = 6, kNh = 7, kD = 8, kL = 9, kLg = 10,
                       kLm = 11, kLb = 12, kLs = 13, kLt = 14, kLp = 15, kLh = 16, kM = 17, kB = 19,
                       kBs = 20, kS = 21, kSs = 22, kNg = 23, kJ = 24, kCh = 25, kK = 26, kT = 27,
                       kP = 28, kH = 29;
}

constexpr JamoValue I(std::uint8_t code) {
  return code;
}
constexpr JamoValue V(std::uint8_t code) {
  return static_cast<JamoValue>(100 + code);
}
constexpr JamoValue F(std::uint8_t code) {
  return static_cast<JamoValue>(200 + code);
}
constexpr JamoValue C(char c) {
  return static_cast<JamoValue>(c);
}
constexpr JamoValue kNothing = 0;

// 2-beolsik, indexed by the upper-cased letter (A = 0).
constexpr std::array<JamoValue, 26> kTwoBeolsikKeys = {
    I(ini::kM),    // A ㅁ
    V(med::kYu),   // B ㅠ
    I(ini::kCh),   // C ㅊ
    I(ini::kNg),   // D ㅇ
    I(ini::kD),    // E ㄷ
    I(ini::kR),    // F ㄹ
    I(ini::kH),    // G ㅎ
    V(med::kO),    // H ㅗ
    V(med::kYa),   // I ㅑ
    V(med::kEo),   // J ㅓ
    V(med::kA),    // K ㅏ
    V(med::kI),    // L ㅣ
    V(med::kEu),   // M ㅡ
    V(med::kU),    // N ㅜ
    V(med::kAe),   // O ㅐ
    V(med::kE),    // P ㅔ
    I(ini::kB),    // Q ㅂ
    I(ini::kG),    // R ㄱ
    I(ini::kN),    // S ㄴ
    I(ini::kS),    // T ㅅ
    V(med::kYeo),  // U ㅕ
    I(ini::kP),    // V ㅍ
    I(ini::kJ),    // W ㅈ
    I(ini::kT),    // X ㅌ
    V(med::kYo),   // Y ㅛ
    I(ini::kK),    // Z ㅋ
};

// 2-beolsik with Shift.
constexpr std::array<JamoValue, 26> kTwoBeolsikShiftKeys = {
    I(ini::kM),    // A ㅁ
    V(med::kYu),   // B ㅠ
    I(ini::kCh),   // C ㅊ
    I(ini::kNg),   // D ㅇ
    I(ini::kTt),   // E ㄸ
    I(ini::kR),    // F ㄹ
    I(ini::kH),    // G ㅎ
    V(med::kO),    // H ㅗ
    V(med::kYa),   // I ㅑ
    V(med::kEo),   // J ㅓ
    V(med::kA),    // K ㅏ
    V(med::kI),    // L ㅣ
    V(med::kEu),   // M ㅡ
    V(med::kU),    // N ㅜ
    V(med::kYae),  // O ㅒ
    V(med::kYe),   // P ㅖ
    I(ini::kPp),   // Q ㅃ
    I(ini::kKk),   // R ㄲ
    I(ini::kN),    // S ㄴ
    I(ini::kSs),   // T ㅆ
    V(med::kYeo),  // U ㅕ
    I(ini::kP),    // V ㅍ
    I(ini::kJj),   // W ㅉ
    I(ini::kT),    // X ㅌ
    V(med::kYo),   // Y ㅛ
    I(ini::kK),    // Z ㅋ
};

struct KeyValue {
  char key;
  JamoValue value;
};

// 3-beolsik without Shift, searched in this order.
constexpr std::array<KeyValue, 41> kThreeBeolsikKeys = {{
    {'1', F(fin::kH)},    // final ㅎ
    {'2', F(fin::kSs)},   // final ㅆ
    {'3', F(fin::kB)},    // final ㅂ
    {'4', V(med::kYo)},   // vowel ㅛ
    {'5', V(med::kYu)},   // vowel ㅠ
    {'6', V(med::kYa)},   // vowel ㅑ
    {'7', V(med::kYe)},   // vowel ㅖ
    {'8', V(med::kUi)},   // vowel ㅢ
    {'9', V(med::kU)},    // vowel ㅜ
    {'0', I(ini::kK)},    // initial ㅋ
    {'Q', F(fin::kS)},    // final ㅅ
    {'W', F(fin::kL)},    // final ㄹ
    {'E', V(med::kYeo)},  // vowel ㅕ
    {'R', V(med::kAe)},   // vowel ㅐ
    {'T', V(med::kEo)},   // vowel ㅓ
    {'Y', I(ini::kR)},    // initial ㄹ
    {'U', I(ini::kD)},    // initial ㄷ
    {'I', I(ini::kM)},    // initial ㅁ
    {'O', I(ini::kCh)},   // initial ㅊ
    {'P', I(ini::kP)},    // initial ㅍ
    {'A', F(fin::kNg)},   // final ㅇ
    {'S', F(fin::kN)},    // final ㄴ
    {'D', V(med::kI)},    // vowel ㅣ
    {'F', V(med::kA)},    // vowel ㅏ
    {'G', V(med::kEu)},   // vowel ㅡ
    {'H', I(ini::kN)},    // initial ㄴ
    {'J', I(ini::kNg)},   // initial ㅇ
    {'K', I(ini::kG)},    // initial ㄱ
    {'L', I(ini::kJ)},    // initial ㅈ
    {';', I(ini::kB)},    // initial ㅂ
    {'\'', I(ini::kT)},   // initial ㅌ
    {'Z', F(fin::kM)},    // final ㅁ
    {'X', F(fin::kG)},    // final ㄱ
    {'C', V(med::kE)},    // vowel ㅔ
    {'V', V(med::kO)},    // vowel ㅗ
    {'B', V(med::kU)},    // vowel ㅜ
    {'N', I(ini::kS)},    // initial ㅅ
    {'M', I(ini::kH)},    // initial ㅎ
    {',', kNothing},      // comma: typed as itself
    {'.', kNothing},      // full stop: typed as itself
    {'/', V(med::kO)},    // vowel ㅗ
}};

// 3-beolsik with Shift, searched in this order.
constexpr std::array<KeyValue, 41> kThreeBeolsikShiftKeys = {{
    {'!', F(fin::kJ)},    // final ㅈ
    {'@', kNothing},      // at sign: typed as itself
    {'#', kNothing},      // number sign
    {'$', kNothing},      // dollar
    {'%', kNothing},      // percent
    {'^', kNothing},      // caret
    {'&', kNothing},      // ampersand
    {'*', kNothing},      // asterisk
    {'(', kNothing},      // left parenthesis
    {')', kNothing},      // right parenthesis
    {'Q', F(fin::kP)},    // final ㅍ
    {'W', F(fin::kT)},    // final ㅌ
    {'E', F(fin::kK)},    // final ㅋ
    {'R', V(med::kYae)},  // vowel ㅒ
    {'T', C(';')},        // character ;
    {'Y', C('<')},        // character <
    {'U', C('7')},        // character 7
    {'I', C('8')},        // character 8
    {'O', C('9')},        // character 9
    {'P', C('>')},        // character >
    {'A', F(fin::kD)},    // final ㄷ
    {'S', F(fin::kNh)},   // final ㄶ
    {'D', F(fin::kLg)},   // final ㄺ
    {'F', F(fin::kKk)},   // final ㄲ
    {'G', C('/')},        // character /
    {'H', C(',')},        // character ,
    {'J', C('4')},        // character 4
    {'K', C('5')},        // character 5
    {'L', C('6')},        // character 6
    {':', C(':')},        // character :
    {'"', C('"')},        // character "
    {'Z', F(fin::kCh)},   // final ㅊ
    {'X', F(fin::kBs)},   // final ㅄ
    {'C', F(fin::kLm)},   // final ㄻ
    {'V', F(fin::kLh)},   // final ㅀ
    {'B', C('!')},        // character !
    {'N', C('0')},        // character 0
    {'M', C('1')},        // character 1
    {'<', C('2')},        // character 2
    {'>', C('3')},        // character 3
    {'?', kNothing},      // question mark: typed as itself
}};

struct Pair {
  std::uint8_t first, second, result;
};

// Initial + the same initial (3-beolsik).
constexpr std::array<Pair, 5> kDoubleInitials = {{
    {ini::kG, ini::kG, ini::kKk},  // ㄱ ㄱ -> ㄲ
    {ini::kD, ini::kD, ini::kTt},  // ㄷ ㄷ -> ㄸ
    {ini::kB, ini::kB, ini::kPp},  // ㅂ ㅂ -> ㅃ
    {ini::kS, ini::kS, ini::kSs},  // ㅅ ㅅ -> ㅆ
    {ini::kJ, ini::kJ, ini::kJj},  // ㅈ ㅈ -> ㅉ
}};

struct InitialFinal {
  std::uint8_t initial, final;
};

// The consonants that are both initial and final (ㄸ ㅃ ㅉ have no final).
constexpr std::array<InitialFinal, 16> kInitialFinalPairs = {{
    {ini::kG, fin::kG},    // ㄱ
    {ini::kKk, fin::kKk},  // ㄲ
    {ini::kN, fin::kN},    // ㄴ
    {ini::kD, fin::kD},    // ㄷ
    {ini::kR, fin::kL},    // ㄹ
    {ini::kM, fin::kM},    // ㅁ
    {ini::kB, fin::kB},    // ㅂ
    {ini::kS, fin::kS},    // ㅅ
    {ini::kSs, fin::kSs},  // ㅆ
    {ini::kNg, fin::kNg},  // ㅇ
    {ini::kJ, fin::kJ},    // ㅈ
    {ini::kCh, fin::kCh},  // ㅊ
    {ini::kK, fin::kK},    // ㅋ
    {ini::kT, fin::kT},    // ㅌ
    {ini::kP, fin::kP},    // ㅍ
    {ini::kH, fin::kH},    // ㅎ
}};

constexpr std::array<Pair, 7> kCompoundVowels = {{
    {med::kO, med::kA, med::kWa},    // ㅗ ㅏ -> ㅘ
    {med::kO, med::kAe, med::kWae},  // ㅗ ㅐ -> ㅙ
    {med::kO, med::kI, med::kOe},    // ㅗ ㅣ -> ㅚ
    {med::kU, med::kEo, med::kWo},   // ㅜ ㅓ -> ㅝ
    {med::kU, med::kE, med::kWe},    // ㅜ ㅔ -> ㅞ
    {med::kU, med::kI, med::kWi},    // ㅜ ㅣ -> ㅟ
    {med::kEu, med::kI, med::kUi},   // ㅡ ㅣ -> ㅢ
}};

// Final + the added consonant as an initial code.
constexpr std::array<Pair, 11> kCompoundFinals = {{
    {fin::kG, ini::kS, fin::kGs},  // ㄱ ㅅ -> ㄳ
    {fin::kN, ini::kJ, fin::kNj},  // ㄴ ㅈ -> ㄵ
    {fin::kN, ini::kH, fin::kNh},  // ㄴ ㅎ -> ㄶ
    {fin::kL, ini::kG, fin::kLg},  // ㄹ ㄱ -> ㄺ
    {fin::kL, ini::kM, fin::kLm},  // ㄹ ㅁ -> ㄻ
    {fin::kL, ini::kB, fin::kLb},  // ㄹ ㅂ -> ㄼ
    {fin::kL, ini::kS, fin::kLs},  // ㄹ ㅅ -> ㄽ
    {fin::kL, ini::kT, fin::kLt},  // ㄹ ㅌ -> ㄾ
    {fin::kL, ini::kP, fin::kLp},  // ㄹ ㅍ -> ㄿ
    {fin::kL, ini::kH, fin::kLh},  // ㄹ ㅎ -> ㅀ
    {fin::kB, ini::kS, fin::kBs},  // ㅂ ㅅ -> ㅄ
}};

template <std::size_t N>
std::optional<std::uint8_t> Join(const std::array<Pair, N>& table, std::uint8_t first,
                                 std::uint8_t second) {
  for (const Pair& p : table)
    if (p.first == first && p.second == second) return p.result;
  return std::nullopt;
}

template <std::size_t N>
const Pair* SplitOf(const std::array<Pair, N>& table, std::uint8_t result) {
  for (const Pair& p : table)
    if (p.result == result) return &p;
  return nullptr;
}

JamoValue Search(const std::array<KeyValue, 41>& table, char key) {
  for (const KeyValue& kv : table)
    if (kv.key == key) return kv.value;
  return kNothing;
}

char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

ComposingSyllable WithInitial(std::uint8_t code) {
  return ComposingSyllable{code, kMedialFill, kFinalFill};
}
ComposingSyllable WithMedial(std::uint8_t code) {
  return ComposingSyllable{kInitialFill, code, kFinalFill};
}
ComposingSyllable WithFinal(std::uint8_t code) {
  return ComposingSyllable{kInitialFill, kMedialFill, code};
}

StepResult Keep(ComposingSyllable s) {
  return StepResult{false, {}, s};
}
StepResult CommitThen(ComposingSyllable old, ComposingSyllable next) {
  return StepResult{true, old, next};
}

// A vowel for a syllable without final, in both layouts: it fills an empty
// medial, joins the medial into a compound vowel, or starts a new syllable.
StepResult AddVowel(ComposingSyllable s, std::uint8_t m) {
  if (!s.HasMedial()) {
    s.medial = m;
    return Keep(s);
  }
  if (const auto c = CompoundVowel(s.medial, m)) {
    s.medial = *c;
    return Keep(s);
  }
  return CommitThen(s, WithMedial(m));
}

}  // namespace

JamoValue TwoBeolsikValue(char key, bool shift) {
  const char k = Upper(key);
  if (k < 'A' || k > 'Z') return kNothing;
  return (shift ? kTwoBeolsikShiftKeys : kTwoBeolsikKeys)[k - 'A'];
}

JamoValue ThreeBeolsikValue(char key, bool shift) {
  return Search(shift ? kThreeBeolsikShiftKeys : kThreeBeolsikKeys, Upper(key));
}

std::optional<std::uint8_t> DoubleInitial(std::uint8_t initial, std::uint8_t added_initial) {
  return Join(kDoubleInitials, initial, added_initial);
}

std::optional<std::uint8_t> FinalOfInitial(std::uint8_t initial) {
  for (const InitialFinal& p : kInitialFinalPairs)
    if (p.initial == initial) return p.final;
  return std::nullopt;
}

std::optional<std::uint8_t> InitialOfFinal(std::uint8_t final) {
  for (const InitialFinal& p : kInitialFinalPairs)
    if (p.final == final) return p.initial;
  return std::nullopt;
}

std::optional<std::uint8_t> CompoundVowel(std::uint8_t first, std::uint8_t second) {
  return Join(kCompoundVowels, first, second);
}

std::optional<std::uint8_t> FirstVowelOf(std::uint8_t compound) {
  if (const Pair* p = SplitOf(kCompoundVowels, compound)) return p->first;
  return std::nullopt;
}

std::optional<std::uint8_t> CompoundFinal(std::uint8_t final, std::uint8_t added) {
  return Join(kCompoundFinals, final, added);
}

std::optional<FinalSplit> SplitCompoundFinal(std::uint8_t compound) {
  if (const Pair* p = SplitOf(kCompoundFinals, compound)) return FinalSplit{p->first, p->second};
  return std::nullopt;
}

StepResult TwoBeolsikStep(ComposingSyllable s, JamoValue v) {
  if (v <= 100) {
    const std::uint8_t n = v;                 // a consonant's initial code
    if (!s.HasInitial() && !s.HasMedial()) {  // the syllable's initial
      s.initial = n;
      return Keep(s);
    }
    if (!s.HasMedial()) return CommitThen(s, WithInitial(n));  // a second initial
    if (!s.HasFinal()) {                                       // the final
      if (const auto p = FinalOfInitial(n)) {
        s.final = *p;
        return Keep(s);
      }
      return CommitThen(s, WithInitial(n));
    }
    if (const auto c = CompoundFinal(s.final, n)) {  // a compound final
      s.final = *c;
      return Keep(s);
    }
    return CommitThen(s, WithInitial(n));
  }
  const std::uint8_t m = v - 100;  // a vowel's medial code
  if (!s.HasFinal()) return AddVowel(s, m);
  if (const auto split = SplitCompoundFinal(s.final)) {  // its second part moves on
    s.final = split->first_final;
    return CommitThen(s, ComposingSyllable{split->second_initial, m, kFinalFill});
  }
  if (const auto k2 = InitialOfFinal(s.final)) {  // the final moves on
    s.final = kFinalFill;
    return CommitThen(s, ComposingSyllable{*k2, m, kFinalFill});
  }
  return CommitThen(s, WithMedial(m));  // a final without initial form
}

StepResult ThreeBeolsikStep(ComposingSyllable s, JamoValue v) {
  if (IsInitialValue(v)) {
    const std::uint8_t n = v;
    if (!s.HasInitial() && !s.HasMedial()) {  // the syllable's initial
      // A lone final stays a syllable of its own.
      if (s.HasFinal()) return CommitThen(s, WithInitial(n));
      s.initial = n;
      return Keep(s);
    }
    if (s.HasInitial() && !s.HasMedial() && !s.HasFinal()) {  // a double initial
      if (const auto d = DoubleInitial(s.initial, n)) {
        s.initial = *d;
        return Keep(s);
      }
    }
    return CommitThen(s, WithInitial(n));
  }
  if (IsVowelValue(v)) {
    const std::uint8_t m = v - 100;
    if (s.HasFinal()) return CommitThen(s, WithMedial(m));  // finals never move on
    return AddVowel(s, m);
  }
  const std::uint8_t f = v - 200;
  if (!s.HasMedial() && s.HasInitial()) return CommitThen(s, WithFinal(f));  // a lone final
  if (!s.HasFinal()) {
    s.final = f;
    return Keep(s);
  }
  if (const auto n = InitialOfFinal(f)) {  // a compound final
    if (const auto c = CompoundFinal(s.final, *n)) {
      s.final = *c;
      return Keep(s);
    }
  }
  return CommitThen(s, WithFinal(f));
}

ComposingSyllable RemoveLastJamo(ComposingSyllable s) {
  if (s.HasFinal()) {
    const auto split = SplitCompoundFinal(s.final);
    s.final = split ? split->first_final : kFinalFill;
  } else if (s.HasMedial()) {
    s.medial = FirstVowelOf(s.medial).value_or(kMedialFill);
  } else {
    s.initial = kInitialFill;
  }
  return s;
}

}  // namespace hangul
