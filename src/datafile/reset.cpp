/*
 * Returns the work file to its start state and installs ShowReadOnlyBox as the read-only notice.
 */
#include "datafile/reset.h"

#include "datafile/workfile.h"

namespace datafile {

void ResetAll() {
  ResetWorkFile();
  SetReadOnlyNotice(&ShowReadOnlyBox);
}

}  // namespace datafile
