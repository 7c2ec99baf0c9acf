// 병합 and 분리: the merge of the work file with another data file of the
// same layout, and the split of the work file's matching records, each into
// a new file.
#pragma once

namespace commands {

int MergeFiles();
int SplitFile();

}  // namespace commands
