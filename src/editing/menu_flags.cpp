/*
 * Keeps one replaceable query that decides whether a menu is enabled; with none set, every menu
 * is.
 */
#include "editing/menu_flags.h"

namespace editing {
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

}  // namespace editing
