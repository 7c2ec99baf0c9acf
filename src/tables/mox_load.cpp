/*
 * Switches the shared WorkFile record from one .MOX file to another, either by reading an existing
 * header or by writing a new one. Both paths first close the current work file, then keep the new
 * handle in a local dos::File while checks can still fail. SetMoxWorkFile comes after those checks
 * and takes the handle over. Failures after the close go through Fail, so the caller is left with
 * a reset work file and a value naming the cause.
 */
#include "tables/mox_load.h"

#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "tables/mox_records.h"
#include "tables/record_window.h"

namespace tables {

namespace {

namespace dos = platform::dos;

// Gives up the current work file and its handle, keeping the structure in
// memory (creating a file writes it).
void CloseWorkFile() {
  WorkFile& w = Work();
  FreeWindow();
  // A negative handle means no file is held; storing -1 afterwards lets a second call pass without
  // closing the same handle twice.
  if (w.file >= 0) dos::Close(w.file);
  w.file = -1;
  w.open = false;
}

void Fail() {
  ResetWorkFile();
}

// The fields every freshly set .MOX work file starts with.
void SetMoxWorkFile(WorkFile& w, std::string_view name, int handle) {
  w.name.assign(name);
  w.file = handle;
  w.dbase = false;
  w.format = &kMoxRecords;
  // The record length, record count and data start must already be in the WorkFile, since the
  // stride and file length are computed from them: a data start of 200 with 3 records of 50 bytes
  // gives a file length of 350.
  w.stride = w.record_length;
  w.current_record = 1;
  w.deleted.fill(0);
  w.window.Clear();
  // The table ends after its last counted record, whatever follows it.
  w.file_length = w.data_start + w.record_count * w.stride;
  w.open = true;
}

}  // namespace

HeaderTexts WorkHeaderTexts() {
  const WorkFile& w = Work();
  if (!w.open || w.dbase || w.file < 0) return {};
  const long length = dos::FileLength(w.file);
  if (length <= 0) return {};
  std::vector<std::uint8_t> bytes(
      std::min<std::size_t>(static_cast<std::size_t>(length), kMaxHeaderSize));
  // Any status but kInvalid is enough to show the texts, whereas LoadMoxFile insists on kOk.
  MoxHeader header;
  if (!dos::ReadAt(w.file, 0, bytes.data(), bytes.size()) ||
      ParseHeader(bytes, static_cast<std::uint64_t>(length), header) == HeaderStatus::kInvalid)
    return {};
  return {header.title, header.password};
}

LoadFailure LoadMoxFile(std::string_view name, bool check_password,
                        const PasswordQuestion& ask_password) {
  CloseWorkFile();
  // A file that may not be written, or that another instance holds, is
  // still shown.
  const WorkHandle opened = OpenWorkHandle(name);
  dos::File file(opened.handle);
  if (!file.valid()) {
    Fail();
    return LoadFailure::kOpen;
  }
  MoxHeader header;
  const HeaderStatus status = ReadHeader(file.get(), header);
  // The password is settled before the header status is acted on, so a refused password is
  // reported as such even when the status would have led to kRead.
  if (check_password && !header.password.empty()) {
    const std::optional<std::string> typed = ask_password();
    LoadFailure refusal = LoadFailure::kNone;
    if (!typed)
      refusal = LoadFailure::kPasswordCancelled;
    else if (*typed != header.password)
      refusal = LoadFailure::kPasswordWrong;
    if (refusal != LoadFailure::kNone) {
      file.Close();
      Fail();
      return refusal;
    }
  }
  if (status != HeaderStatus::kOk) {
    file.Close();
    Fail();
    return LoadFailure::kRead;
  }
  WorkFile& w = Work();
  w.structure = header.structure;
  w.record_length = header.record_length;
  w.reserved_word = header.reserved_word;
  w.record_count = header.record_count;
  w.count_offset = header.count_offset;
  w.data_start = header.data_start;
  SetMoxWorkFile(w, name, file.Release());
  w.read_only = opened.read_only;
  w.held_elsewhere = opened.held_elsewhere;
  return LoadFailure::kNone;
}

CreateFailure CreateMoxFile(std::string_view name, const HeaderQuestion& ask_texts) {
  CloseWorkFile();
  WorkFile& w = Work();
  // The structure in memory is the input here, which is why CloseWorkFile leaves it alone; its
  // offsets and length must be settled before the header is encoded.
  AssignOffsets(w.structure);
  w.record_length = static_cast<std::uint16_t>(RecordLengthOf(w.structure));
  const std::optional<HeaderTexts> texts = ask_texts();
  if (!texts) {
    Fail();
    return CreateFailure::kCancelled;
  }
  const std::vector<std::uint8_t> header =
      EncodeHeader(w.structure, w.record_length, 0, 0, texts->title, texts->password);
  std::optional<platform::FileReplacement> created = platform::FileReplacement::Begin(name);
  if (!created) {
    Fail();
    return CreateFailure::kOpen;
  }
  if (!created->Write(header) || !created->Commit()) {
    Fail();
    return CreateFailure::kWrite;
  }
  HeaderPlacement placement;
  placement.count_offset = kCountOffset;
  // Records start right behind the header, so its encoded size is the data start.
  placement.data_start = static_cast<std::uint32_t>(header.size());
  // The file is opened by name only after Commit has put the new one in place.
  dos::File file(dos::Open(name, kWorkFileMode));
  if (!file.valid()) {
    Fail();
    return CreateFailure::kOpen;
  }
  w.reserved_word = 0;
  w.record_count = 0;
  w.count_offset = placement.count_offset;
  w.data_start = placement.data_start;
  SetMoxWorkFile(w, name, file.Release());
  w.read_only = false;
  return CreateFailure::kNone;
}

}  // namespace tables
