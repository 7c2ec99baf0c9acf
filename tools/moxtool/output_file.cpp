#include "output_file.h"

#include <filesystem>
#include <iostream>

namespace moxtool {

std::optional<OutputFile> OutputFile::Begin(const std::string& path,
                                            std::initializer_list<std::string> inputs) {
  std::error_code error;
  for (const std::string& input : inputs) {
    if (std::filesystem::equivalent(path, input, error)) {
      std::cerr << "moxtool: " << path << ": the output would replace an input\n";
      return std::nullopt;
    }
  }
  std::optional<platform::FileReplacement> file = platform::FileReplacement::BeginHost(path);
  if (!file) {
    std::cerr << "moxtool: " << path << ": cannot be created\n";
    return std::nullopt;
  }
  return OutputFile(path, std::move(*file));
}

query::WriteBytes OutputFile::Writer() {
  return [this](std::span<const std::uint8_t> bytes) { return file_.Write(bytes); };
}

bool OutputFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  return file_.WriteAt(offset, bytes);
}

bool OutputFile::Commit() {
  if (file_.Commit()) return true;
  std::cerr << "moxtool: " << path_ << ": writing failed (disk full?); nothing was written\n";
  return false;
}

}  // namespace moxtool
