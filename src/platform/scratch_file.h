// A temporary file without a name: made in a directory and gone from it at
// once, so no other program's file can be met under its name and nothing is
// left behind on any way out, a kill included. For the long jobs that need
// more room than memory (the sort's runs).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

class ScratchFile {
 public:
  // In the host directory `host_dir`; nullopt when it cannot be made.
  static std::optional<ScratchFile> Create(const std::string& host_dir);

  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&& other) noexcept;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();

  // Appends all the bytes → false on any failure (a full disk included).
  bool Append(std::span<const std::uint8_t> bytes);
  // Reads exactly out.size() bytes at `offset` → false when they are not all there.
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
  std::uint64_t size() const { return size_; }

  // A path that opens this same file, for a library that writes a file by
  // name; what it wrote is then read back with ReadAt, to its WrittenSize.
  std::string PathByDescriptor() const;
  // The file's size as the file system has it (size() counts only what
  // Append wrote); nullopt when it cannot be told.
  std::optional<std::uint64_t> WrittenSize() const;

 private:
  explicit ScratchFile(int fd) : fd_(fd) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace platform
