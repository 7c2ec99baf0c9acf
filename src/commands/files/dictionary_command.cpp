// The dialog steps of the structure dictionary: the choice of the two
// actions, the chooser, the prompts and the boxes around the work done in
// dictionary.cpp.
#include "commands/files/dictionary_command.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/new_file_name.h"
#include "dialogs/workfile_dialogs.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/widgets/file_chooser.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/dictionary.h"
#include "tables/mox_format.h"

namespace commands {

namespace {

constexpr int kMenuX = 225, kMenuY = 195;
constexpr int kNamePromptLength = 12;
constexpr const char* kRegisterOpenTitle = "화일을 열기 에러"_jb;

void ShowDiskBox(const char* title) {
  dialogs::MessageBox(title, {"디스크에 이상이 있어서 화일을"_jb, "읽고 쓸 수가 없습니다."_jb,
                              "<ESC>키를 누르세요."_jb});
}

// The box of a dictionary step that failed: a file could not be opened
// (titled `open_title`, each step its own), read or written.
void ShowFailure(tables::DictionaryFailure failure, const char* open_title) {
  switch (failure) {
    case tables::DictionaryFailure::kOpen:
      ShowDiskBox(open_title);
      break;
    case tables::DictionaryFailure::kRead:
      ShowDiskBox("불러오기 에러"_jb);
      break;
    case tables::DictionaryFailure::kWrite:
      dialogs::ShowWriteFailure();
      break;
    default:
      break;
  }
}

void Choose() {
  std::vector<std::uint8_t> bytes;
  if (tables::ReadDictionaryFile(bytes) != tables::DictionaryFailure::kNone) {
    dialogs::MessageBox(
        "화일을 열 수 없습니다."_jb,
        {"MOA.DIC화일을 열 수 없습니다."_jb, "MOA.DIC화일이 현재의 디렉토리에"_jb,
         "존재하는지 그리고 디스크 상태를"_jb, "점검하세요.  <ESC>키를 누르세요."_jb});
    return;
  }
  const tables::Dictionary dictionary = tables::ParseDictionary(bytes);
  // The names as the grid shows them; an empty name would end the list.
  std::vector<std::string> names;
  for (const tables::DictionaryEntry& e : dictionary.entries) {
    if (names.size() == tables::kOfferedEntries) break;
    names.push_back(e.name.empty() ? std::string(" ") : e.name);
  }
  std::vector<const char*> list;
  for (const std::string& n : names) list.push_back(n.c_str());
  list.push_back("");
  const std::string chosen = hangul::ChooseFromGridCentred(list, "자료틀을 고르세요"_jb);
  const auto it = std::find(names.begin(), names.end(), chosen);
  if (chosen.empty() || it == names.end()) return;
  const tables::DictionaryEntry& entry =
      dictionary.entries[static_cast<std::size_t>(it - names.begin())];
  const std::optional<std::string> name =
      dialogs::AskNewDataFileName("선택된 자료틀을 저장할 화일 이름은 ?"_jb);
  if (!name) return;
  hangul::SetHangulInput();
  const std::optional<std::string> password =
      dialogs::AskText("암호 설정"_jb, tables::kPasswordPromptLength);
  if (!password) return;
  ShowFailure(tables::CreateFromEntry(*name, entry, *password), "화일을 열 수 없습니다."_jb);
}

void Register() {
  std::string chosen;
  hangul::ChooseFile(100, 100, "*.MOX", chosen);
  // The chooser gives a lone backslash when it is left with ESC.
  if (chosen.size() < 2 || chosen[1] == '\0') return;
  if (chosen.starts_with("\\\\")) chosen = std::string(tables::FromLastBackslash(chosen));
  tables::DictionaryEntry entry;
  if (const tables::DictionaryFailure failure = EntryOfFile(chosen, entry);
      failure != tables::DictionaryFailure::kNone) {
    ShowFailure(failure, kRegisterOpenTitle);
    return;
  }
  while (entry.name.empty()) {
    const std::optional<std::string> typed = dialogs::AskText("제목 기입"_jb, kNamePromptLength);
    if (!typed) return;
    entry.name = *typed;
  }
  ShowFailure(tables::RegisterEntry(entry), kRegisterOpenTitle);
}

}  // namespace

int DictionaryCommand() {
  const int chosen =
      dialogs::ChooseFromMenu(kMenuX, kMenuY, 0, {"자료틀 고르기"_jb, "자료틀 등  록"_jb});
  if (chosen == 0) Choose();
  if (chosen == 1) Register();
  return status::kDone;
}

}  // namespace commands
