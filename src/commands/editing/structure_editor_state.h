// The structure editor's model, without the screen: the slots being
// edited (the work file's structure), the cursor and the last slot in use,
// and the bookkeeping of where each field's old data lies, which the
// record rewrite follows after a structure change.
//
// Slots 0..13 hold fields; `last` is the last slot in use, a completed
// field or the open slot (a slot prepared for a new field: empty name with
// the fresh flag, type character, length 0). A field's offset is the sum of
// (width + 4) over the slots before it.
#pragma once

#include <string_view>

#include "tables/record_rewrite.h"
#include "tables/structure.h"

namespace commands {

inline constexpr int kLastSlot = tables::kMaxFields - 1;

struct StructureEditor {
  tables::Structure* structure = nullptr;
  int cursor = 0;
  int last = 0;
  // The cursor slot is to be prepared as the open slot when the cursor
  // arrives on it.
  bool new_slot = false;
  // Set by 필드 삽입 until the inserted field is completed or deleted.
  bool insert_pending = false;
  // Mode 1: where the old data of each slot's field lies.
  tables::RewritePlan plan;

  tables::FieldDef& Slot(int s) const { return structure->fields[static_cast<std::size_t>(s)]; }
  tables::FieldDef& Cursor() const { return Slot(cursor); }
  // The cursor is on the open slot: the last slot in use with no length.
  bool OnOpenSlot() const { return cursor == last && Cursor().width == 0; }
};

// Mode 0: no fields, every name empty, slot 0 the open slot.
StructureEditor StartNewStructure(tables::Structure& structure);
// Mode 1: the loaded fields, their old layout, the slot after them
// prepared as the open slot (not counted in `last`).
StructureEditor StartStructureChange(tables::Structure& structure);

void PrepareOpenSlot(tables::FieldDef& field);

// The name check of Enter and Down.
enum class NameCheck { kAccepted, kEmpty, kDuplicate };
NameCheck CheckName(const StructureEditor& editor);

// A numeric or computed field whose index a computed field in a later slot
// (up to `last`) has in its operand list.
bool UsedByFormula(const StructureEditor& editor, int slot);

// The offset of slot s: the sum of (width + 4) over the slots before it.
int OffsetOf(const StructureEditor& editor, int slot);

// Moving the cursor down after a field (Enter, Down): cursor + 1, and past
// the last slot in use the new slot becomes the open slot. Not at slot 13.
void MoveDown(StructureEditor& editor);
// Up: cursor - 1 (not at slot 0).
void MoveUp(StructureEditor& editor);

// 필드 삽입 at the cursor (the caller has refused an empty name, 14 slots
// in use and the open slot): later formulas follow their fields, an open
// slot at the end is dropped, the cursor's field and those after it move
// down one slot, and the cursor slot keeps a copy of that field's type,
// length, attribute and formula with an empty name and no old data.
void InsertField(StructureEditor& editor);
// 필드 삭제 of the cursor field (the caller has refused a single field, the
// open slot, a field without length and a field a formula uses): later
// formulas follow their fields, an old field's bytes go into the deleted
// list, the fields after it move up, and the slot after the last is
// prepared as the open slot.
void DeleteField(StructureEditor& editor);

// Alt-S: drops a last slot without length (moving the cursor up when it is
// on it), gives a field left without length in the middle its type's
// default length (a file with a field of width 0 could not be loaded), sets
// the offsets and the field count. → false when no field remains.
bool FinishStructure(StructureEditor& editor);

// The lengths of the types.
int DefaultLength(tables::FieldType type);
int MaximumLength(tables::FieldType type);  // 0: fixed (logical 1, date 8)

}  // namespace commands
