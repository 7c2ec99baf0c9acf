// 자료틀 사전 as the menu runs it.
#pragma once

namespace commands {

// The menu command (자료틀 사전): the choice of 자료틀 고르기 and
// 자료틀 등  록, each with its prompts and boxes. → 1.
int DictionaryCommand();

}  // namespace commands
