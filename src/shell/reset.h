// Every process-wide record of the program back to its start, layer by
// layer from the top: the shell's own (menu state, start drive, last
// exported document), then the commands', the data files', the dialogs' and
// the Hangul screen's. The machine itself (platform) is not touched.
#pragma once

namespace shell {

void ResetAll();

}  // namespace shell
