// DOS services over the host file system.
//
// Drives A: to E: map to host directories (machine settings MODAON_DRIVE_A
// ... MODAON_DRIVE_E); by default only C: exists and is the directory the
// program was started in. Paths are DOS paths as the program writes them:
// Johab bytes, backslashes, an optional drive prefix. They are translated to
// host paths here and only here: components match existing host names
// case-insensitively, Hangul is UTF-8 on the host side, and no path can
// leave the directory its drive maps to.
//
// A: and B: are floppy drives: when one is not mapped, or its directory is
// missing, its door is open: the operation calls the critical-error handler
// and retries while the handler answers retry; when it answers fail, the
// operation fails (-1 / false) and the command reports it. A mapped C:, D:
// or E: whose directory is missing is a drive without its disk in the same
// way; an unmapped one does not exist: choosing it keeps the current drive,
// and a path on it fails at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dos {

inline constexpr int kDriveA = 0, kDriveB = 1, kDriveC = 2, kDriveD = 3, kDriveE = 4;
inline constexpr int kDriveCount = 5;

// The critical-error handler: called with the drive number that is not
// ready; returns kRetry or kFail.
inline constexpr int kRetry = 1;
inline constexpr int kFail = 3;
using CriticalErrorHandler = int (*)(int drive);
CriticalErrorHandler SetCriticalErrorHandler(CriticalErrorHandler handler);  // returns the previous

// Drive mapping (machine setting; tests set it).
void MapDrive(int drive, std::optional<std::string> host_directory);
std::optional<std::string> DriveHostDirectory(int drive);
// Re-reads the mapping from the environment and makes the start drive current.
void ResetDrives();

int GetCurrentDrive();        // 0 = A:
void SelectDrive(int drive);  // a drive that does not exist keeps the current one
bool DriveExists(int drive);  // A: and B: always; C: to E: when mapped
// BIOS disk verify of a floppy drive (A:, B:): true when a disk is in it.
bool VerifyFloppy(int drive);
// Asks the critical-error handler until the drive is ready (true) or the
// handler answers fail (false; also for a drive that does not exist).
bool WaitForDrive(int drive);

// Current directory of a drive, DOS style without the drive: "\" or "\SUB\DIR".
std::string GetCurrentDirectory(int drive);
// 0 on success, -1 when there is no such directory.
int ChangeDirectory(std::string_view dos_path);
// Puts back a current directory that GetCurrentDirectory gave for the
// drive, without touching the disk (so never the critical-error handler):
// for clean-ups, which may run while the program is being stopped.
void RestoreCurrentDirectory(int drive, std::string_view dos_directory);

// Find first / next. Attribute bits as DOS has them.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;
struct FindData {
  std::string name;  // Johab; a host name that has no Johab form has its bytes made visible
  // The host name in that same form, in full; differs from `name` where a
  // long host name is listed by its short name.
  std::string full_name;
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
  // internal
  std::string drive_root;
  std::string pattern_dir;
  std::string pattern;
  std::uint8_t search_attributes = 0;
  bool below_root = false;
  std::size_t next_index = 0;
};
// The pattern may hold * and ?, matched case-insensitively. Directories are
// found only when kAttrDirectory is asked for. Returns false when nothing
// (more) matches.
bool FindFirst(std::string_view dos_pattern, std::uint8_t attributes, FindData& data);
bool FindNext(FindData& data);

// Files. Handles are small integers; -1 is failure.
inline constexpr int kReadOnly = 0, kWriteOnly = 1, kReadWrite = 2;
// Sharing mode, added to kReadWrite: while the handle is open, no other open
// with this mode succeeds (another instance of the program, moxtool). An
// advisory lock on the host file: programs that do not ask are not kept out.
inline constexpr int kDenyWrite = 0x20;
int Open(std::string_view dos_path, int mode);
// True when another open holds the file with kDenyWrite (why such an open
// failed).
bool HeldByAnother(std::string_view dos_path);
int Create(std::string_view dos_path);                   // truncates an existing file
long Read(int handle, void* buffer, long count);         // bytes read, -1 on error
long Write(int handle, const void* buffer, long count);  // bytes written, -1 on error
inline constexpr int kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2;
long Seek(int handle, long offset, int whence);  // new position or -1
// Seeks to `position` from the start → true when the file is there.
bool SeekTo(int handle, std::uint64_t position);
// Reads exactly `count` bytes from `position` on → false on any shortfall.
bool ReadAt(int handle, std::uint64_t position, void* buffer, std::size_t count);
// ReadAt for several threads reading one open file at once: the file's
// position is left as it was. No handle may be opened or closed meanwhile.
bool ReadAtShared(int handle, std::uint64_t position, void* buffer, std::size_t count);
// Hands what was written to the operating system's disk; the front end hears
// of it (FilesChanged), as of a closed file.
bool Flush(int handle);
// Has the system start writing `length` bytes from `position` on to the disk
// without waiting for them, so that a later Flush has less to wait for; it
// promises nothing (Flush still does).
void StartWriting(int handle, std::uint64_t position, std::uint64_t length);
bool Truncate(int handle, std::uint64_t length);  // the file cut to `length` bytes
bool Close(int handle);
long FileLength(int handle);
bool Rename(std::string_view from, std::string_view to);
bool Delete(std::string_view dos_path);
bool Exists(std::string_view dos_path);
// Free bytes on a drive, or -1 when it is not ready.
long long FreeDiskSpace(int drive);

// A handle that closes itself: whoever holds it owns the open file, and every
// way out of the holder's scope closes it.
class File {
 public:
  File() = default;
  explicit File(int handle) : handle_(handle) {}
  ~File() { Reset(); }
  File(File&& other) noexcept : handle_(other.Release()) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.Release();
    }
    return *this;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool valid() const { return handle_ >= 0; }
  int get() const { return handle_; }
  // Gives the handle up to the caller, who closes it.
  int Release() {
    const int handle = handle_;
    handle_ = -1;
    return handle;
  }
  // Closes now → false when the close failed (data not written).
  bool Close() { return handle_ < 0 || dos::Close(Release()); }

 private:
  void Reset() {
    if (handle_ >= 0) dos::Close(Release());
  }
  int handle_ = -1;
};

// The host path a DOS path stands for (for child programs' arguments and
// traces); nullopt when the drive is not mapped or the path escapes it.
std::optional<std::string> HostPath(std::string_view dos_path);

// Closes every open handle (tests, shut-down).
void CloseAll();

}  // namespace platform::dos
