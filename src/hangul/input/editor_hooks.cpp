/*
 * Keeps the editor's callbacks in one static record, which the setters fill and the readers
 * consult on each call. A reader whose callback is null falls back to a default of its own. An
 * override left by a live ScopedFieldType comes before the field-type hook.
 */
#include "hangul/input/editor_hooks.h"

#include "tables/field_rules.h"

namespace hangul {
namespace {

struct Hooks {
  IndicatorHook indicator = nullptr;
  FieldTypeHook field_type = nullptr;
  std::optional<int> field_type_override;
  DateCheckHook date_check = nullptr;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void SetIndicatorHook(IndicatorHook hook) {
  TheHooks().indicator = hook;
}

void RedrawIndicator(Indicator which) {
  if (TheHooks().indicator != nullptr) TheHooks().indicator(which);
}

void SetCurrentFieldTypeHook(FieldTypeHook hook) {
  TheHooks().field_type = hook;
}

int CurrentFieldType() {
  const Hooks& h = TheHooks();
  if (h.field_type_override) return *h.field_type_override;
  return h.field_type != nullptr ? h.field_type() : tables::kCharacterField;
}

// Saving the override found here lets scopes nest: inside a scope of 3, a scope of 1 puts 3 back
// when it ends. Scopes must therefore end in reverse order.
ScopedFieldType::ScopedFieldType(int type) : previous_(TheHooks().field_type_override) {
  TheHooks().field_type_override = type;
}

ScopedFieldType::~ScopedFieldType() {
  TheHooks().field_type_override = previous_;
}

void SetDateCheckHook(DateCheckHook hook) {
  TheHooks().date_check = hook;
}

DateCheckHook DateCheckInForce() {
  return TheHooks().date_check;
}

int CheckDate(const char* text) {
  const DateCheckHook check = TheHooks().date_check;
  return check != nullptr ? check(text) : tables::IsValidDateText(text);
}

void ResetEditorHooks() {
  TheHooks() = Hooks{};
}

}  // namespace hangul
