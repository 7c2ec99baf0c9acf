/*
 * Keeps the field list consistent while slots are added, inserted, deleted and closed up for
 * saving, without drawing anything. One of the two start functions ties the editor to a structure,
 * which must outlive it. Inserting and deleting change three things together: the slots, the
 * operand numbers in computed fields and the plan's record of the old data. `FinishStructure` has
 * to run before a save.
 */
#include "commands/editing/structure_editor_state.h"

#include <algorithm>

#include "tables/formula.h"

namespace commands {

namespace {

using tables::FieldDef;
using tables::FieldType;

// Adds `step` to every operand of `field` that names a slot >= `from`.
void ShiftOperands(FieldDef& field, int from, int step) {
  // With `from` 2 and `step` 1, operands 1 and 3 become 1 and 4. Values above `kLastSlot` are not
  // slot numbers and stay as they are.
  for (std::int16_t& operand : field.operands) {
    if (operand == tables::kFormulaEnd) break;
    if (operand >= from && operand <= kLastSlot)
      operand = static_cast<std::int16_t>(operand + step);
  }
}

// Moves slot `from` to slot `to`, its old layout with it.
void MoveSlot(StructureEditor& e, int from, int to) {
  // The target is overwritten, so callers moving several slots must start at the end they move
  // towards.
  e.Slot(to) = e.Slot(from);
  e.plan.old_layout[static_cast<std::size_t>(to)] =
      e.plan.old_layout[static_cast<std::size_t>(from)];
}

void DropOpenSlotAtEnd(StructureEditor& e) {
  if (e.last > e.cursor && e.Slot(e.last).width == 0) --e.last;
}

}  // namespace

void PrepareOpenSlot(FieldDef& field) {
  field.name.fill('\0');
  field.name_untouched = 1;
  field.type = FieldType::kCharacter;
  field.width = 0;
  field.attribute = 0;
}

StructureEditor StartNewStructure(tables::Structure& structure) {
  structure = tables::Structure{};
  StructureEditor e;
  e.structure = &structure;
  e.new_slot = true;
  return e;
}

StructureEditor StartStructureChange(tables::Structure& structure) {
  StructureEditor e;
  e.structure = &structure;
  // A count outside 0-14 is cut to the range, so the loop stays within the slots.
  const int count = std::clamp<int>(structure.count, 0, tables::kMaxFields);
  for (int s = 0; s < count; ++s)
    e.plan.old_layout[static_cast<std::size_t>(s)] = {
        static_cast<std::uint16_t>(std::max<int>(e.Slot(s).width, 0))};
  e.last = std::max(count - 1, 0);
  if (count < tables::kMaxFields) PrepareOpenSlot(e.Slot(count));
  if (count == 0) e.new_slot = true;
  return e;
}

// The open slot needs no special case: its empty name cannot equal the non-empty one being
// checked.
NameCheck CheckName(const StructureEditor& e) {
  const std::string_view name = tables::FieldName(e.Cursor());
  if (name.empty()) return NameCheck::kEmpty;
  for (int s = 0; s <= e.last; ++s)
    if (s != e.cursor && tables::FieldName(e.Slot(s)) == name) return NameCheck::kDuplicate;
  return NameCheck::kAccepted;
}

bool UsedByFormula(const StructureEditor& e, int slot) {
  if (!tables::IsNumberType(e.Slot(slot).type)) return false;
  for (int s = slot + 1; s <= e.last; ++s) {
    // Changing a computed field to another type leaves its operands in place, so the type is
    // tested before they count.
    if (e.Slot(s).type != FieldType::kComputed) continue;
    for (std::int16_t operand : e.Slot(s).operands) {
      if (operand == tables::kFormulaEnd) break;
      if (operand == slot) return true;
    }
  }
  return false;
}

int OffsetOf(const StructureEditor& e, int slot) {
  // With widths 20 and 4 before it, slot 2 lies at 24 + 8 = 32.
  int offset = 0;
  for (int s = 0; s < slot; ++s) offset += e.Slot(s).width + tables::kFieldPad;
  return offset;
}

void MoveDown(StructureEditor& e) {
  if (e.cursor >= kLastSlot) return;
  ++e.cursor;
  if (e.cursor > e.last) {
    e.last = e.cursor;
    e.new_slot = true;
  }
}

void MoveUp(StructureEditor& e) {
  if (e.cursor <= 0) return;
  --e.cursor;
  e.new_slot = false;
}

void InsertField(StructureEditor& e) {
  // Operands are renumbered before the slots move, while `cursor` to `last` still covers just the
  // fields that will move.
  for (int s = e.cursor; s <= e.last; ++s)
    if (e.Slot(s).type == FieldType::kComputed) ShiftOperands(e.Slot(s), e.cursor, 1);
  if (e.Slot(e.last).width == 0) --e.last;
  // Runs from the end down so no field is overwritten before it is copied. With the cursor on 1
  // and an open slot at 3, `last` drops to 2, slots 2 and 1 go to 3 and 2, and `last` returns to
  // 3.
  for (int s = e.last; s >= e.cursor; --s) MoveSlot(e, s, s + 1);
  for (tables::DeletedField& d : e.plan.deleted_fields)
    if (d.position > e.cursor) ++d.position;
  ++e.last;
  e.plan.old_layout[static_cast<std::size_t>(e.cursor)] = {};
  e.Cursor().name.fill('\0');
  e.Cursor().name_untouched = 0;
  e.insert_pending = true;
}

void DeleteField(StructureEditor& e) {
  // The caller has made sure no formula uses the cursor field; such an operand would otherwise
  // slide to the field before it.
  for (int s = e.cursor + 1; s <= e.last; ++s)
    if (e.Slot(s).type == FieldType::kComputed) ShiftOperands(e.Slot(s), e.cursor, -1);
  // Read before the moves below overwrite it. Length 0 means a field added in this session, with
  // no old bytes for the rewrite to leave out.
  const tables::OldField old = e.plan.old_layout[static_cast<std::size_t>(e.cursor)];
  if (old.length > 0) {
    for (tables::DeletedField& d : e.plan.deleted_fields)
      if (d.position > e.cursor) --d.position;
    e.plan.deleted_fields.push_back({e.cursor, old.length});
  } else {
    e.insert_pending = false;
  }
  DropOpenSlotAtEnd(e);
  // Runs upwards, the reverse of inserting, because each slot moves down by one number.
  for (int s = e.cursor + 1; s <= e.last; ++s) MoveSlot(e, s, s - 1);
  e.plan.old_layout[static_cast<std::size_t>(e.last)] = {};
  --e.last;
  if (e.last + 1 <= kLastSlot) PrepareOpenSlot(e.Slot(e.last + 1));
  if (e.cursor > e.last) {
    // The cursor was on the last field: it stands on the open slot now.
    e.last = e.cursor;
    e.new_slot = true;
  }
}

bool FinishStructure(StructureEditor& e) {
  // A last slot without length is dropped even if a name was typed on it; when it is the only
  // slot, nothing can be saved.
  if (e.Slot(e.last).width == 0) {
    if (e.last == 0) return false;
    if (e.cursor == e.last) --e.cursor;
    e.plan.old_layout[static_cast<std::size_t>(e.last)] = {};
    --e.last;
  }
  for (int s = 0; s <= e.last; ++s)
    if (e.Slot(s).width == 0)
      e.Slot(s).width = static_cast<std::int16_t>(DefaultLength(e.Slot(s).type));
  e.structure->count = static_cast<std::int16_t>(e.last + 1);
  for (int s = e.last + 1; s < tables::kMaxFields; ++s) e.Slot(s) = FieldDef{};
  // Offsets depend on the widths and the count, so they are assigned after both are final.
  tables::AssignOffsets(*e.structure);
  return true;
}

// For logical and date fields this is the only length there is, as `AskLength` takes it without a
// prompt.
int DefaultLength(FieldType type) {
  switch (type) {
    case FieldType::kNumeric:
      return 4;
    case FieldType::kLogical:
      return 1;
    case FieldType::kDate:
      return 8;
    case FieldType::kComputed:
      return 6;
    case FieldType::kCharacter:
    default:
      return 20;
  }
}

int MaximumLength(FieldType type) {
  switch (type) {
    case FieldType::kCharacter:
      return 60;
    case FieldType::kNumeric:
      return 8;
    case FieldType::kComputed:
      return 10;
    default:
      return 0;
  }
}

}  // namespace commands
