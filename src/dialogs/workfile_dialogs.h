// The work file's dialogs every command may need: loading a .MOX file,
// creating the work file, the floppy check and the read-only box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/mox_format.h"

namespace dialogs {

// Asks for the title ("제목 기입", 30 bytes) and the password ("암호 설정",
// 16 bytes) of a new header, each prompt starting from the text `offered`
// holds for it (the user edits or confirms it; an empty answer is none);
// nullopt for ESC at either prompt.
std::optional<tables::HeaderTexts> AskHeaderTexts(const tables::HeaderTexts& offered = {});
// The text typed at the centred prompt (len bytes of free text, starting
// from `offered` cut to len bytes), or nullopt for ESC (or a prompt that
// could not open).
std::optional<std::string> AskText(const char* prompt, int len, std::string_view offered = {});

// The box "읽기 전용 화일입니다.".
void ShowReadOnlyBox();
// When the work file is read only, shows that box and returns true. Every
// command that would change the work file asks this first.
bool RefuseReadOnlyChange();

// Loading a .MOX file → 1 loaded, 0 failed (no work file remains; the caller
// sets the state without a work file), 27 cancelled (the previous work file
// stays as it was). The interactive form asks for the drive's readiness and
// the file; the by-name form loads the work file's current name, asking for
// the password unless `skip_password_check`.
int LoadMoxInteractive();
int LoadMoxByName(bool skip_password_check);

// Making the work file for the structure in memory (Work().structure; the
// offsets and L are worked out from the widths): asks for a name when no
// work file is set, then for the title and password → 1 created, 0 not
// created, 27 cancelled at the name prompt.
int CreateWorkFile();

// Floppy ready check for drive A: (0) or B: (1): while the drive reports no
// disk, asks whether to give up → 1 ready, 0 the user gave up.
int FloppyReady(int drive);

}  // namespace dialogs
