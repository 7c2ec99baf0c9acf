/*
 * Converts one old record at a time to the structure in memory. A single walk over the new slots
 * finds each field's old bytes by adding up old widths and deleted fields, and both the rewrite
 * and the count of misfits go through it, so they read the same values. The plan must describe the
 * record as it was loaded, since a wrong old width shifts the fields after it.
 */
#include "tables/record_rewrite.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "tables/field_values.h"

namespace tables {

namespace {

// The bytes of an old field: `size` bytes from `from`, those beyond the old
// record read as zeros.
struct OldBytes {
  std::span<const char> record;
  std::size_t from;
  std::size_t size;
  // The text: up to the first NUL within the first `width` bytes.
  std::string_view Text(std::size_t width) const {
    if (from >= record.size()) return {};
    // Clamped to the record because the work file's scan passes L - 1 bytes, one short of the last
    // field's padding.
    const std::size_t n = std::min({width, size, record.size() - from});
    const char* p = record.data() + from;
    return {p, static_cast<std::size_t>(std::find(p, p + n, '\0') - p)};
  }
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Walks the slots of the new structure over one old record, calling
// `visit(slot, field, old_bytes)` for every slot with old data.
template <typename Visit>
void WalkOldFields(const Structure& structure, const RewritePlan& plan,
                   std::span<const char> old_record, Visit visit) {
  // With old length 10 in slot 0 and a deleted field of 5 at position 1, slot 0 reads from 0, the
  // cursor goes to 14, the deletion adds 9, and slot 1 reads from 23.
  std::size_t cursor = 0;
  for (int s = 0; s < structure.count; ++s) {
    for (const DeletedField& d : plan.deleted_fields)
      if (d.position == s) cursor += static_cast<std::size_t>(d.old_length) + kFieldPad;
    const std::size_t old_length = plan.old_layout[static_cast<std::size_t>(s)].length;
    const auto& field = structure.fields[static_cast<std::size_t>(s)];
    // An inserted field takes nothing from the old record, so the cursor stays put.
    if (old_length == 0) {
      visit(s, field, std::optional<OldBytes>{});
      continue;
    }
    visit(s, field, std::optional<OldBytes>{OldBytes{old_record, cursor, old_length + kFieldPad}});
    cursor += old_length + kFieldPad;
  }
}

std::size_t OldLength(const RewritePlan& plan, int slot) {
  return plan.old_layout[static_cast<std::size_t>(slot)].length;
}

bool DoesNotFit(std::string_view value, std::size_t width) {
  return Trimmed(value).size() > width;
}

}  // namespace

void RewriteRecord(const Structure& structure, const RewritePlan& plan,
                   std::span<const char> old_record, std::span<char> new_record) {
  // The rebuild reuses its output buffer between chunks, so earlier bytes must go; the zeros also
  // end short texts and fill the padding.
  std::fill(new_record.begin(), new_record.end(), '\0');
  WalkOldFields(structure, plan, old_record,
                [&](int s, const FieldDef& field, const std::optional<OldBytes>& old) {
                  const std::size_t width = static_cast<std::size_t>(std::max<int>(field.width, 0));
                  if (field.offset + width + kFieldPad > new_record.size()) return;
                  std::span<char> place = new_record.subspan(field.offset, width + kFieldPad);
                  if (!old) {
                    // The template takes eight bytes, so a narrower date field stays zero.
                    if (field.type == FieldType::kDate && width >= 8)
                      std::memcpy(place.data(), "  /  /  ", 8);
                    return;
                  }
                  const std::size_t old_length = OldLength(plan, s);
                  std::string_view text = old->Text(old_length);
                  if (old_length == width || !IsNumberType(field.type)) {
                    // Unchanged widths copy the text as it is; a cut keeps
                    // whole characters.
                    const std::size_t n =
                        text.size() <= width ? text.size() : JohabPrefixLength(text, width);
                    std::memcpy(place.data(), text.data(), n);
                    return;
                  }
                  if (old_length > width) {
                    // Blanks are dropped before measuring: going from width 10 to 4, a padded 12.5
                    // fits, while 123.5 has five characters and becomes four asterisks.
                    text = Trimmed(text);
                    if (text.size() > width) {
                      std::fill_n(place.data(), width, '*');
                      return;
                    }
                  }
                  // The text is at most width bytes here: either the field widened, or the trimmed
                  // text passed the test above.
                  std::memcpy(place.data(), text.data(), text.size());
                  RightAlign(place, static_cast<int>(width));
                });
}

int ValuesThatDoNotFit(const Structure& structure, const RewritePlan& plan,
                       std::span<const char> old_record) {
  int count = 0;
  WalkOldFields(structure, plan, old_record,
                [&](int s, const FieldDef& field, const std::optional<OldBytes>& old) {
                  const std::size_t width = static_cast<std::size_t>(std::max<int>(field.width, 0));
                  // The same condition makes RewriteRecord write asterisks, so the two must change
                  // together.
                  if (old && IsNumberType(field.type) && OldLength(plan, s) > width &&
                      DoesNotFit(old->Text(OldLength(plan, s)), width))
                    ++count;
                });
  return count;
}

bool NarrowsANumber(const Structure& structure, const RewritePlan& plan) {
  for (int s = 0; s < structure.count; ++s) {
    const auto& field = structure.fields[static_cast<std::size_t>(s)];
    // An inserted field has old length 0 and so does not count as narrowed.
    if (IsNumberType(field.type) && OldLength(plan, s) > static_cast<std::size_t>(field.width))
      return true;
  }
  return false;
}

}  // namespace tables
