/*
 * Guards the names of new files and writes their contents. Begin refuses an unfit name, an output
 * that is one of its inputs and a file in use, and only then starts the file replacement, so a
 * refused call creates nothing. Failed writes and a failed Commit go through Report, which prints
 * the first failure and stays silent on later ones; callers ask Reported to avoid a second
 * message. The output takes its name at Commit, so a caller that gives up before it simply
 * returns.
 */
#include "output_file.h"

#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/file_lock.h"
#include "workfile.h"

namespace moxtool {

bool InUseElsewhere(const std::string& path) {
  if (!platform::HostFileHeld(path)) return false;
  std::cerr << "moxtool: " << path
            << ": in use: another program has it loaded for writing; nothing was written\n";
  return true;
}

bool UnfitOutput(const std::string& path) {
  std::error_code error;
  // status follows symbolic links, so a link to a regular file is accepted. A name that does not
  // exist yet passes too, unless it ends in a slash.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status) || (!path.empty() && path.back() == '/')) {
    std::cerr << "moxtool: " << path << ": a directory; give the new file's name\n";
    return true;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::cerr << "moxtool: " << path
              << ": a device, a pipe or a socket, which a new file would replace (give - for "
                 "standard output); nothing was written\n";
    return true;
  }
  return false;
}

std::optional<OutputFile> OutputFile::Begin(const std::string& path,
                                            std::initializer_list<std::string> inputs) {
  if (UnfitOutput(path)) return std::nullopt;
  std::error_code error;
  for (const std::string& input : inputs) {
    // Compares the files themselves and not the spelling, so ./a.MOX and a.MOX match, as do two
    // hard links to one file. An output that does not exist yet matches no input.
    if (std::filesystem::equivalent(path, input, error)) {
      std::cerr << "moxtool: " << path << ": the output would replace an input\n";
      return std::nullopt;
    }
  }
  if (InUseElsewhere(path)) return std::nullopt;
  std::optional<platform::FileReplacement> file = platform::FileReplacement::BeginHost(path);
  if (!file) {
    std::cerr << "moxtool: " << path << ": cannot be created: " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  return OutputFile(path, std::move(*file));
}

std::optional<OutputFile> OutputFile::BeginDataFile(const std::string& path,
                                                    std::initializer_list<std::string> inputs) {
  if (IsDbasePath(path)) {
    std::cerr << "moxtool: " << path
              << ": a dBASE table's name, but this command writes a data file (.MOX): name it "
                 ".MOX, and make the dBASE table of it with 'moxtool convert'; nothing was "
                 "written\n";
    return std::nullopt;
  }
  return Begin(path, inputs);
}

tables::WriteBytes OutputFile::Writer() {
  // The writer holds this object's address, so it must be used only while the OutputFile lives and
  // has not been moved.
  return [this](std::span<const std::uint8_t> bytes) { return Written(file_.Write(bytes)); };
}

bool OutputFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  return Written(file_.WriteAt(offset, bytes));
}

bool OutputFile::Written(bool ok) {
  if (!ok) Report("writing failed");
  return ok;
}

void OutputFile::Report(const char* what) {
  if (reported_) return;
  reported_ = true;
  std::cerr << "moxtool: " << path_ << ": " << what << ": " << std::strerror(file_.error())
            << "; nothing was written\n";
}

bool OutputFile::Commit() {
  if (file_.Commit()) return true;
  Report("putting the file in place failed");
  return false;
}

}  // namespace moxtool
