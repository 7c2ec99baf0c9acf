// 불러오기 and dBASE화일 부르기: the drive choice, then loading a .MOX or a
// dBASE file as the work file, with the menus and the status line following
// the result.
#pragma once

namespace shell {

int LoadCommand();
int DbaseLoadCommand();

}  // namespace shell
