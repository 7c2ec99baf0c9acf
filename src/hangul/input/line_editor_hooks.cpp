/*
 * Keeps three replaceable function pointers in one shared static object and sends the editor's
 * calls through them. While a pointer is null, its caller falls back to a built-in result. A newly
 * set hook therefore takes effect at the next call, and a reset restores all three fallbacks.
 */
#include "hangul/input/line_editor_hooks.h"

#include <array>

#include "platform/speaker.h"

namespace hangul {
namespace {

struct Hooks {
  IndicatorHook indicator = nullptr;
  FieldTypeHook field_type = nullptr;
  DateCheckHook date_check = nullptr;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\0';
}

}  // namespace

void Beep() {
  platform::Beep(300, 80);
  platform::Beep(200, 80);
}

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
  return TheHooks().field_type != nullptr ? TheHooks().field_type() : kCharacterField;
}

int IsValidDateText(const char* text) {
  // The eight positions; whatever lies behind the terminator counts as blank.
  std::array<char, 8> d{};
  for (std::size_t i = 0; i < d.size() && text[i] != '\0'; ++i) d[i] = text[i];
  if (d[3] == '0' || d[3] == '1') {
    // A bad month returns at once, even with a blank year: "95/13/01" gives 0 here.
    if (d[3] == '1' && d[4] != '0' && d[4] != '1' && d[4] != '2') return 0;
    if (d[3] == '0' && d[4] == '0') return 0;
    const bool day_low =
        (d[6] == '0' || d[6] == '1' || d[6] == '2') && !(d[6] == '0' && d[7] == '0');
    const bool day_30s = d[6] == '3' && (d[7] == '0' || d[7] == '1');
    if (day_low || day_30s) return 1;
  }
  // Reached when the month's first digit is neither 0 nor 1, or the day fails; "  /  /  " gets its
  // 1 here.
  return IsBlank(d[0]) && IsBlank(d[1]) ? 1 : 0;
}

void SetDateCheckHook(DateCheckHook hook) {
  TheHooks().date_check = hook;
}

int CheckDate(const char* text) {
  return TheHooks().date_check != nullptr ? TheHooks().date_check(text) : IsValidDateText(text);
}

void ResetLineEditorHooks() {
  TheHooks() = Hooks{};
}

}  // namespace hangul
