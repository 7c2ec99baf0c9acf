#include "value_check.h"

#include <algorithm>
#include <cstring>

#include "table.h"
#include "tables/field_rules.h"

namespace moxtool {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool BlankDate(std::string_view text) {
  return Trim(text).empty() || text == "  /  /  ";
}

}  // namespace

std::optional<std::string_view> StoredDecimal(std::string_view text) {
  text = Trim(text);
  const std::string_view number = text;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (point == std::string_view::npos || (whole.empty() && fraction.empty()) || !digits(whole) ||
      !digits(fraction))
    return std::nullopt;
  return number;
}

std::string JsonDecimal(std::string_view decimal) {
  std::string out;
  if (decimal.front() == '-') {
    out += '-';
    decimal.remove_prefix(1);
  }
  if (decimal.front() == '.') out += '0';
  out += decimal;
  if (out.back() == '.') out.pop_back();
  return out;
}

std::optional<long long> StoredNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size() || text.size() > 18) return std::nullopt;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return text[0] == '-' ? -v : v;
}

bool IsOverflowMarker(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '*'; });
}

std::optional<std::string> IsoDate(std::string_view text, int pivot) {
  if (BlankDate(text)) return std::nullopt;
  std::string padded =
      std::string(text) + std::string(8 - std::min<std::size_t>(8, text.size()), ' ');
  // The editor leaves the year unchecked: a blank among its two digits is
  // read as 0, as a year " 9" stands for 09.
  if (padded[0] != padded[1] && (padded[0] == ' ' || padded[1] == ' ')) {
    if (padded[0] == ' ') padded[0] = '0';
    if (padded[1] == ' ') padded[1] = '0';
  }
  const bool digits = std::all_of(padded.begin(), padded.begin() + 8,
                                  [&](char c) { return (c >= '0' && c <= '9') || c == '/'; });
  if (!digits || padded[2] != '/' || padded[5] != '/' ||
      tables::IsValidDateText(padded.c_str()) == 0)
    return std::string(text);
  const int yy = (padded[0] - '0') * 10 + (padded[1] - '0');
  const int century_start = pivot - pivot % 100;
  int year = century_start + yy;
  if (year < pivot) year += 100;
  return std::to_string(year) + "-" + padded.substr(3, 2) + "-" + padded.substr(6, 2);
}

std::vector<std::string> RecordFaults(const tables::Structure& structure,
                                      std::span<const std::uint8_t> slot) {
  std::vector<std::string> faults;
  const std::span<const std::uint8_t> values = slot.subspan(1);
  for (int i = 0; i < structure.count; ++i) {
    const tables::FieldDef& f = structure.fields[static_cast<std::size_t>(i)];
    const std::string name = "field " + std::to_string(i + 1);
    const std::size_t room =
        std::min<std::size_t>(static_cast<std::size_t>(f.width + tables::kFieldPad),
                              values.size() - std::min<std::size_t>(f.offset, values.size()));
    const auto* start = reinterpret_cast<const char*>(
        values.data() + std::min<std::size_t>(f.offset, values.size()));
    if (memchr(start, 0, room) == nullptr) {
      faults.push_back(name + ": its text has no end within the field");
      continue;
    }
    const std::string text = FieldText(structure, i, values);
    if (text.size() > static_cast<std::size_t>(f.width))
      faults.push_back(name + ": a text longer than the field's width");
    switch (f.type) {
      case tables::FieldType::kNumeric:
        if (!Trim(text).empty() && !StoredNumber(text) && !StoredDecimal(text))
          faults.push_back(name + ": '" + text + "' is not a number");
        break;
      case tables::FieldType::kComputed:
        if (!Trim(text).empty() && !StoredNumber(text) && !IsOverflowMarker(text))
          faults.push_back(name + ": '" + text + "' is not a number");
        break;
      case tables::FieldType::kDate:
        if (const auto iso = IsoDate(text, 1950); iso && *iso == text)
          faults.push_back(name + ": '" + text + "' is not a date");
        break;
      default:
        break;
    }
  }
  return faults;
}

}  // namespace moxtool
