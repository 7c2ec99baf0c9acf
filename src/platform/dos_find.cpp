// Find first / next over a host directory.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_paths.h"
#include "platform/host_names.h"
#include "platform/johab.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// Runs a wildcard search over a host directory and reports the matches under DOS names, one per
// call. FindFirst splits the path, stores the search state in the caller's FindData and hands over
// to FindNext, which walks the listing from the stored index. One listing is shared by every
// search and keyed by host directory, so a search in another directory replaces it. FindFirst must
// succeed before FindNext has anything to continue.
struct Entry {
  std::string dos_name;
  std::string full_name;
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
};

// The last directory listed, so that a search does not list it again for
// every FindNext.
struct Listing {
  std::string host_directory;
  std::vector<Entry> entries;
};

Listing& LastListing() {
  static Listing listing;
  return listing;
}

std::optional<Entry> Describe(const fs::path& path, const std::string& host_name,
                              std::string dos_name) {
  std::error_code error;
  // Follows symlinks, so a link takes the type, size and permissions of its target.
  const auto status = fs::status(path, error);
  if (error) return std::nullopt;
  Entry entry;
  entry.dos_name = std::move(dos_name);
  if (fs::is_directory(status)) {
    entry.attributes = kAttrDirectory;
  } else if (fs::is_regular_file(status)) {
    entry.attributes = kAttrArchive;
    const auto size = fs::file_size(path, error);
    // Capped before the narrowing: a file of exactly 4 GiB would otherwise wrap to size 0.
    entry.size =
        error ? 0 : static_cast<std::uint32_t>(std::min<std::uintmax_t>(size, 0xFFFFFFFFu));
  } else {
    return std::nullopt;
  }
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
    entry.attributes |= kAttrReadOnly;
  if (host_name.size() > 1 && host_name[0] == '.' && host_name != "..")
    entry.attributes |= kAttrHidden;
  return entry;
}

// Entries sorted by name; a directory below the root also has "." and "..".
// A symlink that leads outside the drive, or nowhere, is not there.
const std::vector<Entry>& List(const std::string& drive_root, const std::string& host_directory,
                               bool is_root) {
  auto& listing = LastListing();
  if (listing.host_directory == host_directory) return listing.entries;
  listing.host_directory = host_directory;
  listing.entries.clear();
  const std::vector<std::string> names = SortedHostNames(host_directory);
  if (!is_root) {
    for (const char* dots : {".", ".."}) {
      Entry entry;
      entry.dos_name = dots;
      entry.attributes = kAttrDirectory;
      listing.entries.push_back(entry);
    }
  }
  // Worked out from the full list, before any entry is dropped, so that dos_names[i] belongs to
  // names[i].
  const std::vector<std::string> dos_names = DosNamesOfDirectory(names);
  std::error_code error;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const fs::path path = fs::path(host_directory) / names[i];
    if (fs::is_symlink(path, error) && !StaysBeneath(drive_root, path.string())) continue;
    if (auto entry = Describe(path, names[i], dos_names[i])) {
      entry->full_name = HostNameToDos(names[i]);
      listing.entries.push_back(std::move(*entry));
    }
  }
  return listing.entries;
}

// Normal files are always found; hidden, system and directory entries only
// when the search asks for them.
bool Wanted(const Entry& entry, std::uint8_t search_attributes) {
  const std::uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  // Read-only and archive bits are outside the mask and never exclude an entry. A hidden directory
  // needs both bits in the search: asking for directories alone leaves the hidden bit set, and the
  // entry is skipped.
  return (entry.attributes & special & ~search_attributes) == 0;
}

}  // namespace

bool FindFirst(std::string_view dos_pattern, std::uint8_t attributes, FindData& data) {
  std::string_view directory = dos_pattern, pattern = dos_pattern;
  std::size_t cut = std::string_view::npos;
  for (std::size_t i = 0; i < dos_pattern.size(); ++i) {
    const auto b = static_cast<unsigned char>(dos_pattern[i]);
    // A Johab trail byte can equal the backslash, so the byte after a lead byte is skipped below.
    // "C:*.TXT" cuts at the colon, giving "C:" and "*.TXT".
    if (b == '\\' || b == '/' || (b == ':' && i == 1))
      cut = i;
    else if (johab::IsLeadByte(b))
      ++i;
  }
  if (cut == std::string_view::npos) {
    directory = {};
  } else {
    // The separator stays with the directory: "C:\*.*" must resolve "C:\", the root, and not "C:",
    // the drive's current directory.
    directory = dos_pattern.substr(0, cut + 1);
    pattern = dos_pattern.substr(cut + 1);
  }
  const auto resolved = ResolvePath(directory, NotReady::AskHandler);
  if (!resolved || pattern.empty()) return false;
  LastListing().host_directory.clear();  // a new search sees the directory as it is now
  data.drive_root = resolved->root;
  data.pattern_dir = resolved->host;
  data.pattern = std::string(pattern);
  data.search_attributes = attributes;
  data.below_root = !resolved->components.empty();
  data.next_index = 0;
  return FindNext(data);
}

bool FindNext(FindData& data) {
  // An empty directory would equal the cleared cache key and bring back stale entries.
  if (data.pattern_dir.empty()) return false;
  const auto& entries = List(data.drive_root, data.pattern_dir, !data.below_root);
  while (data.next_index < entries.size()) {
    // The index moves on before the tests, so the next call resumes after this entry whether it
    // matched or not.
    const Entry& entry = entries[data.next_index++];
    if (!Wanted(entry, data.search_attributes) || !MatchesPattern(data.pattern, entry.dos_name))
      continue;
    data.name = entry.dos_name;
    // "." and ".." carry no full name, so their DOS name serves for both.
    data.full_name = entry.full_name.empty() ? entry.dos_name : entry.full_name;
    data.attributes = entry.attributes;
    data.size = entry.size;
    return true;
  }
  return false;
}

}  // namespace platform::dos
