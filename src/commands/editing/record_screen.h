// The loop and the record the two record screens share, the entry form
// (자료 추가) and the browse grid (자료 요약): one field at a time, the keys
// both screens know dispatched alike (each screen moving in its own way),
// and a stop asked for that leaves the record as a move would.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "commands/editing/record_editing.h"
#include "hangul/input/keys.h"
#include "tables/structure.h"
#include "tables/workfile.h"

namespace commands {

class RecordScreen {
 public:
  virtual ~RecordScreen() = default;

 protected:
  RecordScreen();

  const tables::FieldDef& Def(int field) const {
    return work_.structure.fields[static_cast<std::size_t>(field)];
  }
  std::uint32_t RecordNumber() const { return n_; }
  void SetRecordNumber(std::uint32_t n) {
    n_ = n;
    work_.current_record = n;
  }
  // The record of `node` becomes the current one; false, with nothing
  // changed, when there is no node.
  bool TakeRecord(const tables::RecordNode* node);

  // Until Finish: the field under the cursor is worked out when it is a
  // computed one under automatic calculation (or passed over towards
  // FieldToBackUpTo), else edited, with F10 or F1 opening `menu`; then the
  // key is dispatched. A stop that comes as the program stops (in a box, or
  // asked for once the field's text is taken) goes to Stop.
  void RunFields(std::span<const EditingMenuItem> menu);
  void Finish() { done_ = true; }
  // One key as if typed at the field: the shared ones here, the rest to
  // DispatchOwn.
  void Dispatch(hangul::KeyCode key);

  tables::WorkFile& work_;
  const int count_;              // the fields of the table
  std::uint32_t n_ = 1;          // the record number on the screen
  tables::RecordBuffer record_;  // the record on the screen
  int cursor_ = 0;               // the field under the cursor
  bool auto_calculation_ = true;
  hangul::KeyCode last_key_ = hangul::key::kEnter;

 private:
  // Whether the record on the screen is a new one, not yet stored.
  virtual bool OnNewRecord() const = 0;
  // Where the cursor goes instead of a computed field under automatic
  // calculation when the last key moved it back; nullopt: the field is
  // worked out.
  virtual std::optional<int> FieldToBackUpTo() const = 0;
  virtual hangul::KeyCode EditCurrentField() = 0;
  virtual void ComputeCurrentField() = 0;
  // The moves and commands of the shared keys.
  virtual void Enter() = 0;
  virtual void Up() = 0;
  virtual void Down() = 0;
  virtual void PageUp() = 0;
  virtual void PageDown() = 0;
  virtual void FirstRecord() = 0;
  virtual void LastRecord() = 0;
  virtual void Find() = 0;
  virtual void Batch() = 0;
  virtual void Recalculate() = 0;
  virtual void Escape() = 0;
  // A key only this screen knows → whether it was one.
  virtual bool DispatchOwn(hangul::KeyCode /*key*/) { return false; }
  // Leaves the record as a move to another would leave it, then stops.
  [[noreturn]] virtual void Stop() = 0;

  bool done_ = false;
};

}  // namespace commands
