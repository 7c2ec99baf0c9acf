/*
 * Asks for a file name, judges it and turns it into an upper-case name ending in ".MOX".
 * AskNewDataFileName drives the steps in order: the prompt, JudgeNewFileName, NewDataFileName, the
 * caller's own refusal test, and last the overwrite question. The judge must see the text before
 * the extension is added, because it refuses every dot. Only a declined overwrite leads back to
 * the prompt; a refused name ends the dialog.
 */
#include "dialogs/new_file_name.h"

#include <array>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "hangul/widgets/screen_stack.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/status.h"

namespace dialogs {

namespace {

constexpr std::array<std::string_view, 11> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};

using platform::johab::IsLeadByte;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Calls `visit` on each ASCII byte of the name, skipping Hangul codes whole.
template <typename Visit>
void ForEachAscii(std::string_view name, Visit visit) {
  // A lone lead byte at the end moves i one past the size, which the `<` test still stops.
  for (std::size_t i = 0; i < name.size(); i += IsLeadByte(name[i]) ? 2 : 1)
    if (!IsLeadByte(name[i])) visit(name[i]);
}

// Compares the whole name, so "con" is refused while "CONS" passes. Upper-casing second bytes too
// does no harm here, since a lead byte matches no letter of a device name.
bool IsDeviceName(std::string_view name) {
  std::string upper;
  for (char c : name) upper.push_back(Upper(c));
  for (std::string_view device : kDeviceNames)
    if (upper == device) return true;
  return false;
}

bool IsWildcard(char c) {
  return c == '*' || c == '?' || c == '|' || c == '"' || c == '<' || c == '>';
}

bool IsControl(char c) {
  // Where char is signed, a byte above 0x7F would be negative without the cast and would count as
  // a control byte.
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

void ShowRefusal(NewNameVerdict verdict) {
  if (verdict == NewNameVerdict::kWildcard) {
    dialogs::ShowNameWithRefusedCharacter();
  } else if (verdict == NewNameVerdict::kExtension) {
    dialogs::MessageBox("화일이름이 잘못되었음"_jb,
                        {"화일 이름에 확장자명이 포함되어 있습니다."_jb,
                         "확장자명은 기입하지 마십시오. 기입하신 "_jb,
                         "화일이름은 취소됩니다. ESC키를 누르셔요."_jb});
  } else {
    dialogs::ShowNameNotPlain();
  }
}

// 1: take the name; 0: ask again.
int ConfirmOverwrite(const std::string& name) {
  if (!platform::dos::Exists(name)) return 1;
  const bool saved = hangul::PushScreenArea(100, 100, 500, 300) == 1;
  const int answer = dialogs::QuestionBox(
      {"동일한 이름의 화일이 이미 존재하고 있습니다."_jb, "덮어 씌울까요 ? "_jb});
  // Popped only when the push worked; otherwise this would take an area that someone else left on
  // the stack.
  if (saved) hangul::PopScreenArea();
  return answer == dialogs::kAnswerYes ? 1 : 0;
}

}  // namespace

bool HoldsRefusedCharacter(std::string_view typed) {
  bool refused = false;
  ForEachAscii(typed,
               [&](char c) { refused = refused || IsWildcard(c) || c == ':' || IsControl(c); });
  return refused;
}

NewNameVerdict JudgeNewFileName(std::string_view typed) {
  if (typed.empty()) return NewNameVerdict::kEmpty;
  bool dot = false, wildcard = false, unsafe = false;
  ForEachAscii(typed, [&](char c) {
    if (c == '.') dot = true;
    if (IsWildcard(c)) wildcard = true;
    if (c == '\\' || c == '/' || c == ':' || IsControl(c)) unsafe = true;
  });
  // A lone lead byte at the end is half a character, not a name.
  std::size_t i = 0;
  while (i < typed.size()) i += IsLeadByte(typed[i]) ? 2 : 1;
  // Seven letters and a lone lead byte step i to 9 against a size of 8, which marks the name as
  // not plain.
  if (i != typed.size()) unsafe = true;
  // The order decides which box the user sees when several tests fail: "A*.B" is reported for its
  // extension, not for the wildcard.
  if (dot) return NewNameVerdict::kExtension;
  if (wildcard) return NewNameVerdict::kWildcard;
  if (unsafe || IsDeviceName(typed)) return NewNameVerdict::kNotPlain;
  return NewNameVerdict::kAccepted;
}

// The second byte of a Hangul code is copied unchanged, because it can have the value of a small
// letter and upper-casing it would make another character. "ab1" becomes "AB1.MOX".
std::string NewDataFileName(std::string_view typed) {
  std::string name;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const bool lead = IsLeadByte(typed[i]);
    name.push_back(lead ? typed[i] : Upper(typed[i]));
    if (lead && i + 1 < typed.size()) name.push_back(typed[++i]);
  }
  return name + ".MOX";
}

std::optional<std::string> AskNewDataFileName(const char* prompt, const NameRefusal& refused) {
  while (true) {
    // Made anew on each round, so the prompt after a declined overwrite starts empty. The zero at
    // index 11, the fresh flag, marks the text as no untouched default.
    std::vector<char> buffer(kNewNameLength + 4, '\0');
    const hangul::KeyCode key = dialogs::Prompt(prompt, buffer, kNewNameLength, dialogs::kFreeText);
    if (key == status::kCancelled || key == 0) return std::nullopt;
    const std::string_view typed(buffer.data());
    const NewNameVerdict verdict = JudgeNewFileName(typed);
    if (verdict == NewNameVerdict::kEmpty) return std::nullopt;
    if (verdict != NewNameVerdict::kAccepted) {
      ShowRefusal(verdict);
      return std::nullopt;
    }
    const std::string name = NewDataFileName(typed);
    if (refused && refused(name)) return std::nullopt;
    if (ConfirmOverwrite(name) == 1) return name;
  }
}

}  // namespace dialogs
