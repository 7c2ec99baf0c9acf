/*
 * Keeps one replaceable function pointer; the null test comes first, so an unset query is never
 * called.
 */
#include "hangul/widgets/menu_flags.h"

namespace hangul {
namespace {

MenuEnabledQuery& Query() {
  static MenuEnabledQuery query = nullptr;
  return query;
}

}  // namespace

void SetMenuEnabledQuery(MenuEnabledQuery query) {
  Query() = query;
}

bool MenuEnabled(int menu) {
  return Query() == nullptr || Query()(menu);
}

}  // namespace hangul
