// The structure editor's bookkeeping without the screen: insert and delete
// with the formulas following their fields, the old layout and the deleted
// list the rewrite reads, the used-by-a-formula test, and the save.
#include "commands/editing/structure_editor_state.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/table_builder.h"

namespace commands {
namespace {

using tables::FieldType;
using tables::Structure;
using tables::test_support::StructureOf;

// Turns the field at a slot into a computed one whose first operands are the given ones, in order.
// The list must fit in the operands array, and the slot must already hold a field, because the
// count is left as it was.
void Computes(Structure& s, int slot, std::initializer_list<std::int16_t> operands) {
  auto& f = s.fields[static_cast<std::size_t>(slot)];
  f.type = FieldType::kComputed;
  // Entries not listed stay at 27, which is none of the slots used here, so a stale slot number
  // cannot pass for an operand.
  f.operands.fill(27);
  std::size_t i = 0;
  for (std::int16_t o : operands) f.operands[i++] = o;
}

TEST(StructureEditorState, InsertCopiesTheFieldAtTheCursorWithAnEmptyName) {
  Structure s = StructureOf({{"A", FieldType::kCharacter, 3}, {"N", FieldType::kNumeric, 5}});
  StructureEditor e = StartStructureChange(s);
  e.cursor = 1;
  InsertField(e);
  // N moves from slot 1 to slot 2, so last, an index and not a count, goes from 1 to 2.
  EXPECT_EQ(e.last, 2);
  EXPECT_TRUE(e.insert_pending);
  EXPECT_EQ(e.Slot(1).type, FieldType::kNumeric);
  EXPECT_EQ(e.Slot(1).width, 5);
  EXPECT_EQ(tables::FieldName(e.Slot(1)), "");
  EXPECT_EQ(tables::FieldName(e.Slot(2)), "N");
  // The old layout shifts together with the fields: N takes its old length of 5 along to slot 2,
  // and the gap gets length 0.
  EXPECT_EQ(e.plan.old_layout[1].length, 0) << "the inserted field has no old data";
  EXPECT_EQ(e.plan.old_layout[2].length, 5);
}

TEST(StructureEditorState, FormulasFollowInsertedAndDeletedFields) {
  Structure s = StructureOf({{"A", FieldType::kNumeric, 3},
                             {"B", FieldType::kNumeric, 3},
                             {"C", FieldType::kNumeric, 3},
                             {"D", FieldType::kNumeric, 3},
                             {"E", FieldType::kNumeric, 3},
                             {"F", FieldType::kNumeric, 3}});
  // F is computed from D in slot 3, A in slot 0 and the value 25, which must stay fixed when slots
  // move.
  Computes(s, 5, {3, 0, 25});
  StructureEditor e = StartStructureChange(s);
  e.cursor = 2;
  InsertField(e);
  EXPECT_EQ(e.Slot(6).operands[0], 4) << "slot 3 moved to 4";
  EXPECT_EQ(e.Slot(6).operands[1], 0) << "slots before the insertion stay";
  EXPECT_EQ(e.Slot(6).operands[2], 25) << "a constant is no field";
  // The test takes current slot numbers: D is now at 4, while slot 3 holds C, which no formula
  // uses.
  EXPECT_TRUE(UsedByFormula(e, 4));
  EXPECT_FALSE(UsedByFormula(e, 3));
  // Deleting the inserted field again puts everything back.
  DeleteField(e);
  // The deletion also ends the pending insertion, and the operand that went from 3 to 4 comes back
  // to 3.
  EXPECT_FALSE(e.insert_pending);
  EXPECT_EQ(e.Slot(5).operands[0], 3);
  EXPECT_TRUE(e.plan.deleted_fields.empty()) << "no old data to skip";
}

TEST(StructureEditorState, DeletedFieldListPositions) {
  Structure s = StructureOf({{"A", FieldType::kCharacter, 2},
                             {"B", FieldType::kCharacter, 3},
                             {"C", FieldType::kCharacter, 4},
                             {"D", FieldType::kCharacter, 5}});
  StructureEditor e = StartStructureChange(s);
  e.cursor = 2;  // delete C: its bytes lie before D, now at slot 2
  DeleteField(e);
  ASSERT_EQ(e.plan.deleted_fields.size(), 1u);
  EXPECT_EQ(e.plan.deleted_fields[0].position, 2);
  // An entry holds the slot before which the old bytes lie and how many there are: C was 4 wide.
  EXPECT_EQ(e.plan.deleted_fields[0].old_length, 4);
  EXPECT_EQ(tables::FieldName(e.Slot(2)), "D");
  e.cursor = 1;  // delete B: the earlier entry moves up with D
  DeleteField(e);
  ASSERT_EQ(e.plan.deleted_fields.size(), 2u);
  // The old bytes of B and C both lie before D, now at slot 1, so two entries share one position.
  EXPECT_EQ(e.plan.deleted_fields[0].position, 1);
  EXPECT_EQ(e.plan.deleted_fields[1].position, 1);
  e.cursor = 1;  // an insertion at the slot of the entries keeps them before the new field
  InsertField(e);
  // Only entries past the insertion slot move. Position 1 equals the slot here and stays, but the
  // next insertion, at slot 0, turns 1 into 2.
  EXPECT_EQ(e.plan.deleted_fields[0].position, 1);
  e.cursor = 0;  // an insertion before moves them
  InsertField(e);
  EXPECT_EQ(e.plan.deleted_fields[0].position, 2);
  EXPECT_EQ(e.plan.deleted_fields[1].position, 2);
}

TEST(StructureEditorState, LastFieldDeletedLeavesTheCursorOnTheOpenSlot) {
  Structure s = StructureOf({{"A", FieldType::kCharacter, 2}, {"B", FieldType::kCharacter, 3}});
  StructureEditor e = StartStructureChange(s);
  e.cursor = 1;
  DeleteField(e);
  // With B gone the cursor keeps its slot, which is now the open one after A, so cursor and last
  // are both 1.
  EXPECT_EQ(e.cursor, 1);
  EXPECT_EQ(e.last, 1);
  EXPECT_TRUE(e.new_slot);
  EXPECT_EQ(e.plan.deleted_fields[0].position, 1) << "at the end of the old record";
}

TEST(StructureEditorState, MovesAndTheOpenSlot) {
  Structure s;
  StructureEditor e = StartNewStructure(s);
  EXPECT_TRUE(e.new_slot);
  PrepareOpenSlot(e.Cursor());
  EXPECT_TRUE(e.OnOpenSlot());
  e.Cursor().width = 4;
  // Slot 0 has a width by now, so moving down from it opens slot 1 and raises last with it.
  MoveDown(e);
  EXPECT_EQ(e.cursor, 1);
  EXPECT_EQ(e.last, 1);
  EXPECT_TRUE(e.new_slot);
  MoveUp(e);
  EXPECT_EQ(e.cursor, 0);
  // A width of 4 in slot 0 puts slot 1 at offset 8, just as a width of 2 gives offset 6 in the
  // Finish test: the width plus 4 both times.
  EXPECT_EQ(OffsetOf(e, 1), 8);
}

TEST(StructureEditorState, Finish) {
  {
    Structure s;
    StructureEditor e = StartNewStructure(s);
    PrepareOpenSlot(e.Cursor());
    EXPECT_FALSE(FinishStructure(e)) << "no completed field";
  }
  {
    Structure s = StructureOf({{"A", FieldType::kCharacter, 2}, {"B", FieldType::kNumeric, 3}});
    StructureEditor e = StartStructureChange(s);
    e.cursor = e.last = 2;  // on the open slot after B
    e.Slot(1).width = 0;    // B left without a length by Down
    // The results are read from s, so the structure must outlive the editor started on it.
    ASSERT_TRUE(FinishStructure(e));
    // The open slot at 2 is not counted, and the cursor steps back from it to B.
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(e.cursor, 1);
    EXPECT_EQ(s.fields[1].width, 4) << "the numeric default";
    EXPECT_EQ(s.fields[1].offset, 6);
  }
}

TEST(StructureEditorState, Lengths) {
  const struct {
    FieldType type;
    int default_length, maximum;
  } cases[] = {{FieldType::kCharacter, 20, 60},
               {FieldType::kNumeric, 4, 8},
               {FieldType::kLogical, 1, 0},
               {FieldType::kDate, 8, 0},
               {FieldType::kComputed, 6, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultLength(c.type), c.default_length);
    // A maximum of 0 is no upper bound on the width: logical and date fields have it although
    // their defaults are 1 and 8.
    EXPECT_EQ(MaximumLength(c.type), c.maximum);
  }
}

}  // namespace
}  // namespace commands
