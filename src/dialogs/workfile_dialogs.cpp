// The dialog steps of loading and creating the work file and of writing a
// new header: the prompts, the chooser and the message boxes around the
// work done in mox_load.cpp and mox_format.cpp.
#include "dialogs/workfile_dialogs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/new_file_name.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/keys.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/text/text.h"
#include "hangul/widgets/file_chooser.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/field_values.h"
#include "tables/file_names.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/workfile.h"

namespace dialogs {

namespace {

namespace dos = platform::dos;

// Limits in bytes, not characters: a Johab syllable takes two bytes, so 30 bytes hold at most 15
// of them.
constexpr int kTitlePromptLength = 30;
constexpr int kNamePromptLength = 20;

}  // namespace

// The prompt edits `buffer` in place. It is zero-filled and four bytes longer than `len`, so
// offered text of up to `len` bytes is followed by a NUL.
std::optional<std::string> AskText(const char* prompt, int len, std::string_view offered) {
  std::vector<char> buffer(static_cast<std::size_t>(len) + 4, '\0');
  const std::size_t n = tables::JohabPrefixLength(offered, static_cast<std::size_t>(len));
  // copy_n checks no bounds, so n must exceed neither the offered text nor `len`.
  std::copy_n(offered.begin(), n, buffer.begin());
  const int key = dialogs::Prompt(prompt, buffer, len);
  if (key == status::kCancelled || key == 0) return std::nullopt;
  // Stops at the first NUL, which drops the padding. An empty answer comes back as an empty
  // string, not as nullopt; CreateWorkFile beeps for the one and stays silent for the other.
  return std::string(buffer.data());
}

void ShowReadOnlyBox() {
  dialogs::MessageBox("읽기 전용 화일"_jb,
                      {tables::Work().held_elsewhere ? "다른 곳에서 사용 중인 화일입니다."_jb
                                                     : "읽기 전용 화일입니다."_jb,
                       "자료를 바꿀 수 없습니다."_jb, "<ESC>키를 누르세요."_jb});
}

bool RefuseReadOnlyChange() {
  if (!tables::WorkFileReadOnly()) return false;
  ShowReadOnlyBox();
  return true;
}

namespace {

void ShowLoadFailure(tables::LoadFailure failure) {
  switch (failure) {
    case tables::LoadFailure::kOpen:
      dialogs::ShowFileNameFailure();
      break;
    case tables::LoadFailure::kPasswordWrong:
      dialogs::MessageBox("암호가 틀림"_jb,
                          {"설정된 암호와 같지 않습니다."_jb, "불러오기 작업은 취소됩니다."_jb,
                           "<ESC>키를 누르세요."_jb});
      break;
    case tables::LoadFailure::kRead:
      dialogs::ShowLoadReadFailure();
      break;
    // No box here: a password prompt left by the user is no error to report, and LoadAndReport
    // does not call this for kNone.
    case tables::LoadFailure::kNone:
    case tables::LoadFailure::kPasswordCancelled:
      break;
  }
}

// Handed to LoadMoxFile as a callback, so the prompt comes up during the load. The input mode is
// switched first and its indicator redrawn to match.
std::optional<std::string> AskPassword() {
  hangul::SetHangulInput();
  hangul::RedrawIndicator(hangul::Indicator::kInputMode);
  return AskText("암호를 넣으세요."_jb, tables::kPasswordPromptLength);
}

// Loads `name`, reporting a failure with its box → 1 or 0.
int LoadAndReport(const std::string& name, bool check_password) {
  const tables::LoadFailure failure = tables::LoadMoxFile(name, check_password, &AskPassword);
  if (failure != tables::LoadFailure::kNone) {
    ShowLoadFailure(failure);
    return 0;
  }
  // Loaded read only because another instance holds it: said at once, so
  // no one types records that cannot be kept.
  if (tables::Work().held_elsewhere) ShowReadOnlyBox();
  return 1;
}

}  // namespace

// Only "yes" to the question gives up; after another answer the drive is tested again. A ready
// drive returns at once without a question.
int FloppyReady(int drive) {
  while (!dos::VerifyFloppy(drive)) {
    if (dialogs::QuestionBox({"드라이브문이 열려있습니다."_jb, "작업을 취소할까요 ?"_jb}) ==
        dialogs::kAnswerYes)
      return 0;
  }
  return 1;
}

// ESC at the password also drops the title already typed, so the caller gets both texts or
// nothing. Empty texts count as answers.
std::optional<tables::HeaderTexts> AskHeaderTexts(const tables::HeaderTexts& offered) {
  hangul::SetHangulInput();
  const std::optional<std::string> title =
      AskText("제목 기입"_jb, kTitlePromptLength, offered.title);
  if (!title) return std::nullopt;
  const std::optional<std::string> password =
      AskText("암호 설정"_jb, tables::kPasswordPromptLength, offered.password);
  if (!password) return std::nullopt;
  return tables::HeaderTexts{*title, *password};
}

int LoadMoxInteractive() {
  hangul::SetTextColour(dialogs::Colours().dialog_text);
  const int drive = dos::GetCurrentDrive();
  if ((drive == dos::kDriveA || drive == dos::kDriveB) && FloppyReady(drive) == 0) {
    // Giving up on the drive counts as a failed load, so the work file is cleared to match the 0.
    // Leaving the chooser below returns before anything is changed.
    tables::ResetWorkFile();
    return 0;
  }
  std::string chosen;
  hangul::ChooseFile(100, 100, "*.MOX", chosen);
  // The chooser gives a lone backslash when it is left with ESC.
  if (chosen.size() < 2 || chosen[1] == '\0') return status::kCancelled;
  if (chosen.starts_with("\\\\")) chosen = std::string(tables::FromLastBackslash(chosen));
  // Both ways of loading meet in LoadAndReport, which shows the failure box itself; the drive
  // prefix is put on only after a successful load.
  if (LoadAndReport(chosen, true) != 1) return 0;
  tables::PutDrivePrefix();
  return 1;
}

int LoadMoxByName(bool skip_password_check) {
  // A copy, because LoadMoxFile takes the name by reference and the load may change the work
  // file's own name meanwhile.
  const std::string name = tables::Work().name;
  return LoadAndReport(name, !skip_password_check);
}

// A name is asked for only when no work file is open; otherwise the current name is used. The
// title and password are asked for later, from within CreateMoxFile.
int CreateWorkFile() {
  tables::WorkFile& w = tables::Work();
  if (!w.open) {
    hangul::SetEnglishInput();
    const std::optional<std::string> typed = AskText("저장할 화일 이름은"_jb, kNamePromptLength);
    // Hangul input is put back before the answer is looked at, so that each of the early returns
    // below leaves it on.
    hangul::SetHangulInput();
    if (!typed) return status::kCancelled;
    if (typed->empty()) {
      hangul::Beep();
      return status::kCancelled;
    }
    // Any dot is refused because the extension is added here: "DATA" becomes "DATA.mox", while
    // "DATA.TXT" is turned down.
    if (typed->find('.') != std::string::npos) {
      dialogs::ShowNameWithExtension();
      return status::kCancelled;
    }
    if (dialogs::HoldsRefusedCharacter(*typed)) {
      dialogs::ShowNameWithRefusedCharacter();
      return status::kCancelled;
    }
    w.name = *typed + ".mox";
    w.open = true;
  }
  // Saving under a dBASE name needs consent, since the result is a new MOX file. The name changes
  // only after "yes"; another answer returns 0 and leaves it alone.
  if (tables::IsDbaseName(w.name)) {
    const int answer = dialogs::QuestionBox({"             < 알   림 >             "_jb,
                                             "만약에 저장을 하시면 dBASE화일 형식이 아닌"_jb,
                                             "모다온화일 형식에 확장자명이 <MOX>인 새로운"_jb,
                                             "화일에 저장합니다.   < 저장할까요 ? >  "_jb});
    if (answer != dialogs::kAnswerYes) return 0;
    w.name = tables::WithExtension(w.name, "MOX");
  }
  const std::string name = w.name;
  // The lambda is needed because AskHeaderTexts has a default argument, which a plain function
  // pointer would lose. Only kOpen and kWrite bring up a box; other failures just return 0.
  const tables::CreateFailure failure = tables::CreateMoxFile(name, [] { return AskHeaderTexts(); });
  if (failure == tables::CreateFailure::kOpen || failure == tables::CreateFailure::kWrite)
    dialogs::ShowFileNameFailure();
  return failure == tables::CreateFailure::kNone ? 1 : 0;
}

}  // namespace dialogs
