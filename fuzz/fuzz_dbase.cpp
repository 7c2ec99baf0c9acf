// Fuzzes the dBASE header reader, the encoding choice and the record
// format: any file content is parsed, loaded as the work file when it is
// taken, walked through every window move, and has its first and last
// records rewritten and one record appended (a rewrite of an unchanged
// record must leave the file's bytes as they were). The text codec gets
// the same bytes in every encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_drive.h"
#include "platform/dos.h"
#include "platform/text_codec.h"
#include "tables/dbase_format.h"
#include "tables/dbase_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace {

namespace codec = platform::text_codec;
using namespace tables;

constexpr int kMaxSteps = 300;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Walk() {
  int steps = 0;
  for (RecordNode* node = WindowFirst(); node != nullptr && steps < kMaxSteps; ++steps)
    node = WindowNext(node);
  steps = 0;
  for (RecordNode* node = WindowLast(); node != nullptr && steps < kMaxSteps; ++steps)
    node = WindowPrevious(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto e : {codec::TextEncoding::kJohab, codec::TextEncoding::kCp949,
                 codec::TextEncoding::kUtf8, codec::TextEncoding::kAscii}) {
    codec::IsValid(e, text);
    const std::string johab = codec::ToJohab(e, text);
    if (johab.size() > size) std::abort();
    codec::FromJohab(e, johab);
  }
  DbaseHeader header;
  ParseDbaseHeader({data, size}, size, header);

  const std::string path = fuzz::WriteInput("F.DBF", data, size);
  ResetWorkFile();
  if (LoadDbaseFile("F.DBF").failure == DbaseLoadFailure::kNone) {
    if (FileBytes(path) != text) std::abort();  // loading changed the file
    Walk();
    WorkFile& w = Work();
    if (w.record_count > 0) {
      for (std::uint32_t k : {std::uint32_t{1}, w.record_count}) {
        RecordNode* node = WindowAtRecord(k);
        if (node == nullptr) continue;
        const RecordBuffer buffer = node->buffer;
        w.current_record = k;
        const std::string before = FileBytes(path);
        if (RewriteCurrentRecord(buffer) != 1 || FileBytes(path) != before) std::abort();
      }
    }
    RecordBuffer fresh = NewRecordBuffer();
    SetFieldText(fresh, 0, "x");
    ++w.record_count;
    AppendRecord(fresh);
    Walk();
  }
  ResetWorkFile();
  return 0;
}
