// 불러오기: the drive choice, then loading a .MOX file as the work file, with
// the menus and the status line following the result.
#pragma once

namespace shell {

int LoadCommand();

}  // namespace shell
