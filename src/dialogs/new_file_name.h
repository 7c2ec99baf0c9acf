// The prompt for the name of a new data file, which every command that
// writes a new data file uses: a plain name of up to eight characters,
// without extension, in the current directory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dialogs {

// The longest name typed at the new-name prompts, in bytes.
inline constexpr int kNewNameLength = 8;

// Why a typed name is not taken as a new data file's name.
enum class NewNameVerdict {
  kAccepted,
  kEmpty,
  kExtension,  // it holds a '.'
  kWildcard,   // it holds * ? | " < >: a pattern or shell syntax, not one name
  kNotPlain,   // a path, drive, control byte or device name: not a plain file name
};

// True when a typed name holds a character no new file's name may hold:
// * ? | " < > : or a control byte (Hangul codes taken whole).
bool HoldsRefusedCharacter(std::string_view typed);

// Judges a typed name: only a plain name of the current directory passes.
// The extension test comes first (so ".." is an extension too); then the
// wildcard and shell characters; then separators ('\' and '/'), the drive
// colon, control bytes and the DOS
// device names (CON, PRN, AUX, NUL, COM1-COM4, LPT1-LPT3, in any case).
// Hangul codes are taken whole, so a second byte is never read as a
// separator.
NewNameVerdict JudgeNewFileName(std::string_view typed);
// The typed name with its ASCII letters upper-cased and ".MOX" appended.
std::string NewDataFileName(std::string_view typed);

// Asks for the name with the centred prompt `prompt` (eight characters of
// free text) → NewDataFileName(typed), or nullopt for ESC, an empty name or
// a name refused with the "화일이름이 잘못되었음" box. When the file
// exists, the overwrite question decides: 예 takes the name, any other
// answer asks for the name again. `refused`, when given, sees the name
// before that question: true (after its own box) gives the prompt up.
using NameRefusal = std::function<bool(std::string_view name)>;
std::optional<std::string> AskNewDataFileName(const char* prompt, const NameRefusal& refused = {});

}  // namespace dialogs
