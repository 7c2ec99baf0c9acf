/*
 * Turns a script text into a list of steps, each a key press or a wait. The text is cut at white
 * space, then each token is tried as a wait, next as a bracketed key name, and last as plain
 * characters typed one by one. A token that fails one reading falls through to the next, so only a
 * character without a key makes the whole parse fail. The tokens are views into the script and own
 * no text.
 */
#include "platform/headless/key_script.h"

#include <cctype>

#include "platform/pc_keys.h"

namespace platform::headless {
namespace {

std::vector<std::string_view> Tokens(std::string_view script) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < script.size()) {
    while (i < script.size() && std::isspace(static_cast<unsigned char>(script[i]))) ++i;
    const std::size_t start = i;
    while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i]))) ++i;
    if (i > start) tokens.push_back(script.substr(start, i - start));
  }
  return tokens;
}

ScriptStep KeyStep(BiosKey key) {
  ScriptStep step;
  step.key = key;
  return step;
}

std::optional<BiosKey> TypeChar(char c) {
  const auto typed = KeyForChar(c);
  if (!typed) return std::nullopt;
  return TypeKey(typed->key, Modifiers{typed->shift, false, false});
}

// "<Alt-X>", "<Ctrl-PgUp>", "<F1>", "<Shift-Space>" ...; nullopt when the
// token is not such a name.
std::optional<BiosKey> NamedKey(std::string_view token) {
  if (token.size() < 3 || token.front() != '<' || token.back() != '>') return std::nullopt;
  std::string_view name = token.substr(1, token.size() - 2);
  Modifiers modifiers;
  // Goes round again after each prefix found, so the order is free: "Shift-Ctrl-X" loses "Shift-"
  // in the first pass and "Ctrl-" in the second. A prefix is taken only when something follows it,
  // which leaves the name never empty.
  for (bool more = true; more;) {
    more = false;
    for (auto [prefix, flag] : {std::pair<std::string_view, bool*>{"Alt-", &modifiers.alt},
                                {"Ctrl-", &modifiers.ctrl},
                                {"Shift-", &modifiers.shift}}) {
      if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        *flag = true;
        name.remove_prefix(prefix.size());
        more = true;
      }
    }
  }
  std::optional<PcKey> key = KeyForName(name);
  if (!key && name.size() == 1) {
    const auto typed = KeyForChar(name[0]);
    if (!typed) return std::nullopt;
    key = typed->key;
    // <Alt-X> and <Alt-x> are the same key; a shifted symbol keeps its Shift.
    if (!std::isalpha(static_cast<unsigned char>(name[0])))
      modifiers.shift = modifiers.shift || typed->shift;
  }
  if (!key) return std::nullopt;
  return TypeKey(*key, modifiers);
}

// "N>" after "<Wait": the tick count.
std::optional<int> WaitTicks(std::string_view token) {
  // At most ten bytes with the '>' means at most nine digits, so the sum stays within 999999999
  // and cannot overflow a 32-bit int.
  if (token.size() < 2 || token.back() != '>' || token.size() > 10) return std::nullopt;
  int ticks = 0;
  for (const char c : token.substr(0, token.size() - 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    ticks = ticks * 10 + (c - '0');
  }
  return ticks;
}

}  // namespace

std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view script, std::string& error) {
  const auto tokens = Tokens(script);
  std::vector<ScriptStep> steps;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string_view token = tokens[t];
    // White space splits "<Wait 18>" into "<Wait" and "18>", so a wait uses up two tokens.
    if (token == "<Wait" && t + 1 < tokens.size()) {
      if (const auto ticks = WaitTicks(tokens[t + 1])) {
        ScriptStep step;
        step.is_wait = true;
        step.wait_ticks = *ticks;
        steps.push_back(step);
        ++t;
        continue;
      }
    }
    if (token.size() > 1) {
      if (const auto key = NamedKey(token)) {
        steps.push_back(KeyStep(*key));
        continue;
      }
    }
    for (const char c : token) {
      const auto key = TypeChar(c);
      if (!key) {
        error = "no key types the character in \"" + std::string(token) + "\"";
        return std::nullopt;
      }
      steps.push_back(KeyStep(*key));
    }
  }
  return steps;
}

}  // namespace platform::headless
