#include "datafile/reset.h"

#include "datafile/workfile.h"

namespace datafile {

void ResetAll() {
  ResetWorkFile();
}

}  // namespace datafile
