// The two field choices: one field, and an ordered pick of several.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "hangul/input/keys.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/frame.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conditions.h"

namespace dialogs {
namespace {

// The names of the first n fields of the work file, and their text list.
struct FieldNames {
  explicit FieldNames(int n) {
    const tables::Structure& s = tables::Work().structure;
    for (int i = 0; i < n; ++i)
      names.emplace_back(tables::FieldName(s.fields[static_cast<std::size_t>(i)]));
    // The pointers are taken only once every name is in place: a growing vector moves its strings,
    // which would leave earlier pointers dangling. For the same reason names must not change
    // afterwards.
    for (const std::string& name : names) items.push_back(name.c_str());
  }
  std::vector<std::string> names;
  std::vector<const char*> items;
};

// The clamp keeps loops over the fields inside the structure's array whatever count it holds.
int FieldCount() {
  return std::clamp<int>(tables::Work().structure.count, 0, tables::kMaxFields);
}

}  // namespace

int ChooseField() {
  const int n = FieldCount();
  // A work file without fields gives the same answer as ESC, and no box is opened.
  if (n == 0) return status::kCancelled;
  const FieldNames fields(n);
  const int chosen = dialogs::ChooseTitled(0, n, "필드 선택"_jb, fields.items);
  return chosen < 0 ? status::kCancelled : chosen;
}

FieldPick PickFields(int column, int row, int count, const char* title) {
  const int n = std::clamp(count, 0, FieldCount());
  const FieldNames fields(n);
  const int longest = hangul::LongestTextLength(fields.items);
  const int title_length = hangul::TextLength(title);
  // A title at least as long as the longest name gets two spare columns: title 10 and name 10 give
  // 12, while title 10 and name 11 give 11.
  const int width = title_length >= longest ? title_length + 2 : longest;

  FieldPick pick;
  pick.flags.assign(static_cast<std::size_t>(n), 1);
  std::vector<std::int16_t>& flags = pick.flags;
  // Returns before anything is drawn, so there is no background to restore; cancelled stays false.
  if (n == 0) return pick;

  // Saving is on only while the box is drawn; RestoreBackground at the end puts back what the box
  // covered.
  hangul::SetSaveBackground(1);
  dialogs::ShowItemBox(column, row, title, fields.items, n, width);
  hangul::SetSaveBackground(0);
  const int x = 8 * column, y = 16 * row;
  hangul::HighlightBar bar = hangul::MakeHighlightBar(8 * width + 14, 20);
  // The next unpicked item from k in steps of `step`, wrapping.
  const auto next_unpicked = [&](int k, int step) {
    for (int i = 0; i < n; ++i) {
      // Adding n keeps the remainder from going negative: from 0 with step -1 and n = 5, k becomes
      // 4. After n steps k is back where it began, so the search ends even if nothing is unpicked.
      k = (k + step + n) % n;
      if (flags[static_cast<std::size_t>(k)] != 0) return k;
    }
    return k;
  };
  int k = 0;
  for (bool done = false; !done;) {
    // The bar starts 4 pixels above the item's text, which ShowItemBox puts at y + 20 * k + 38;
    // the two offsets must change together.
    hangul::ShowHighlight(bar, x + 16, y + 20 * k + 34, true);
    const hangul::KeyCode key = hangul::GetKey(0);
    hangul::ShowHighlight(bar, 0, 0, false);
    switch (key) {
      case hangul::key::kUp:
        k = next_unpicked(k, -1);
        break;
      case hangul::key::kDown:
        k = next_unpicked(k, 1);
        break;
      case hangul::key::kEnter:
        // The bar stays on a field after it is picked, so a second Enter there must do nothing;
        // otherwise the field would enter the order twice.
        if (flags[static_cast<std::size_t>(k)] == 0) break;
        flags[static_cast<std::size_t>(k)] = 0;
        pick.order.push_back(k);
        // Picking the last field ends the loop, so next_unpicked is never called with every flag
        // at 0.
        done = pick.order.size() == static_cast<std::size_t>(n);
        break;
      case hangul::key::kRight:
        done = true;
        break;
      case hangul::key::kEsc:
        pick.cancelled = true;
        done = true;
        break;
      default:
        break;
    }
  }
  hangul::RestoreBackground();
  return pick;
}

}  // namespace dialogs
