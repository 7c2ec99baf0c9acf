// A job of several files puts them in place one rename after another, and
// a kill between two of the renames would leave a part of the job. Before
// its first rename the job lists its files, each a whole and synced
// temporary file, in a journal beside its PNG pages: a hidden temporary
// file of its own, whole and synced, locked while the job lives and gone
// when it ends. The next job into that directory finishes an interrupted
// job from its journal: each listed temporary file still there takes its
// name.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_replacement.h"

namespace print_preview {

// A temporary file and the name it is to take (host paths, in the same
// directory).
using JournalEntry = std::pair<std::string, std::string>;

class JobJournal {
 public:
  // The journal of `files` in `directory`, written, synced and locked →
  // nullptr when it could not be.
  static std::unique_ptr<JobJournal> Write(const std::string& directory,
                                           const std::vector<JournalEntry>& files);
  // Removes the journal.
  ~JobJournal();
  JobJournal(const JobJournal&) = delete;
  JobJournal& operator=(const JobJournal&) = delete;

 private:
  JobJournal(platform::FileReplacement file, int lock) : file_(std::move(file)), lock_(lock) {}
  std::optional<platform::FileReplacement> file_;
  int lock_;
};

// Finishes the jobs interrupted in `directory` whose journals no living job
// holds, and removes their journals → the names that could not be taken
// (another file has one), for a warning.
std::vector<std::string> FinishInterruptedJobs(const std::string& directory);

}  // namespace print_preview
