/*
 * Splits and builds DOS names. Both scans step over a Johab lead byte together with its second
 * byte, so that second byte is never taken for a separator, and the extension functions all rest
 * on one scan for the dot.
 */
#include "tables/file_names.h"

#include "platform/dos.h"
#include "platform/johab.h"
#include "tables/workfile.h"

namespace tables {

namespace {

namespace dos = platform::dos;

// Offset of the dot that starts the last component's extension, or npos.
std::size_t ExtensionDot(std::string_view name) {
  std::size_t dot = std::string_view::npos;
  std::size_t i = 0;
  while (i < name.size()) {
    const char c = name[i];
    if (platform::johab::IsLeadByte(static_cast<unsigned char>(c))) {
      i += 2;
      continue;
    }
    if (c == '.') dot = i;
    // A separator discards a dot found earlier, so "A.B\C" has no extension.
    if (c == '\\' || c == ':' || c == '/') dot = std::string_view::npos;
    ++i;
  }
  return dot;
}

}  // namespace

std::string_view FromLastBackslash(std::string_view name) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < name.size();
       i += platform::johab::IsLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1)
    if (name[i] == '\\') last = i;
  // The backslash stays in the result: "A:\X\Y.MOX" gives "\Y.MOX".
  return name.substr(last);
}

std::string WithDrivePrefix(std::string_view name, int drive) {
  std::string result;
  if (drive >= dos::kDriveA && drive <= dos::kDriveE) {
    result.push_back(static_cast<char>('A' + drive));
    result.push_back(':');
  }
  result.append(name);
  return result;
}

void PutDrivePrefix() {
  WorkFile& w = Work();
  // Each call adds a prefix without looking for one already there.
  w.name = WithDrivePrefix(w.name, dos::GetCurrentDrive());
}

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = ExtensionDot(name);
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  const std::size_t dot = ExtensionDot(name);
  // Without a dot, npos makes substr keep the whole name, so "DATA" just gains the extension.
  std::string result(name.substr(0, dot));
  result.push_back('.');
  result.append(extension);
  return result;
}

bool IsDbaseName(std::string_view name) {
  const std::string_view extension = ExtensionOf(name);
  return !extension.empty() && (extension[0] == 'D' || extension[0] == 'd');
}

}  // namespace tables
