/*
 * Checks XML as it streams in by taking whole constructs off the front of a buffer. Feed appends a
 * piece to pending_ and erases what Scan took; a cut construct stays and is scanned again from its
 * '<' with the next piece. open_ holds the names of the elements still open, and once failed_ is
 * set later pieces are ignored and Finish returns false.
 */
#include "xml_scan.h"

#include <algorithm>
#include <cstdlib>

namespace moxtool {
namespace {

bool Space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The longest opening a construct's kind is told by ("<![CDATA[").
constexpr std::size_t kLongestOpening = 9;

}  // namespace

void XmlScan::Feed(std::string_view piece) {
  if (failed_) return;
  pending_.append(piece);
  pending_.erase(0, Scan(pending_, false));
  // Tested after the complete constructs are gone, so a large piece is fine and only a cut
  // construct counts.
  if (pending_.size() > kLongest) {
    failed_ = true;
    pending_.clear();
  }
}

bool XmlScan::Finish() {
  if (!failed_) Scan(pending_, true);
  pending_.clear();
  return !failed_ && root_seen_ && open_.empty();
}

std::size_t XmlScan::Scan(std::string_view xml, bool last) {
  constexpr std::size_t npos = std::string_view::npos;
  const auto fail = [&] {
    failed_ = true;
    return xml.size();
  };
  std::size_t i = 0;
  while (i < xml.size()) {
    if (xml[i] != '<') {
      // Text: only white space outside the root element.
      const std::size_t lt = std::min(xml.find('<', i), xml.size());
      if (open_.empty() && !std::all_of(xml.begin() + i, xml.begin() + lt, Space)) return fail();
      i = lt;
      continue;
    }
    const std::string_view rest = xml.substr(i);
    // Too few bytes may not tell "<!--" from "<![CDATA[", so even a whole "</a>" at a piece's end
    // waits for more bytes or for Finish.
    if (rest.size() < kLongestOpening && !last) return i;
    // `from` steps over the opening, so the dashes of "<!-->" do not close the comment they open.
    const auto past = [&](std::string_view close, std::size_t from) {
      const std::size_t found = xml.find(close, i + from);
      return found == npos ? npos : found + close.size();
    };
    std::size_t end = npos;  // one past the construct; npos while it is cut
    if (rest.starts_with("<?")) {
      end = past("?>", 2);
    } else if (rest.starts_with("<!--")) {
      end = past("-->", 4);
    } else if (rest.starts_with("<![CDATA[")) {
      if (open_.empty()) return fail();
      end = past("]]>", kLongestOpening);
    } else if (rest.starts_with("</")) {
      if (const std::size_t close = xml.find('>', i); close != npos) {
        std::string_view name = xml.substr(i + 2, close - i - 2);
        while (!name.empty() && Space(name.back())) name.remove_suffix(1);
        if (open_.empty() || name != open_.back()) return fail();
        open_.pop_back();
        end = close + 1;
      }
    } else {
      std::size_t j = i + 1;
      while (j < xml.size() && !Space(xml[j]) && xml[j] != '>' && xml[j] != '/') ++j;
      const std::string_view name = xml.substr(i + 1, j - i - 1);
      if (j < xml.size() && name.empty()) return fail();
      // To the tag's end, past any '>' in a quoted attribute value.
      char quote = 0;
      for (; j < xml.size() && (quote != 0 || xml[j] != '>'); ++j) {
        if (quote != 0 && xml[j] == quote)
          quote = 0;
        else if (quote == 0 && (xml[j] == '"' || xml[j] == '\''))
          quote = xml[j];
        else if (quote == 0 && xml[j] == '<')
          return fail();
      }
      if (j < xml.size()) {
        if (open_.empty() && root_seen_) return fail();
        root_seen_ = true;
        // Reached only with the whole tag at hand, so a tag cut by a piece's end is reported once.
        // Both views point into pending_ and last only for the call.
        if (on_start_) on_start_(name, xml.substr(i, j + 1 - i));
        if (xml[j - 1] != '/') open_.emplace_back(name);
        end = j + 1;
      }
    }
    if (end == npos) return last ? fail() : i;
    i = end;
  }
  return i;
}

std::optional<std::uint64_t> TagNumber(std::string_view tag, std::string_view attribute) {
  // The blank before the name keeps "id" from matching inside `r:id="7"`.
  const std::string key = " " + std::string(attribute) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  // A string_view has no terminator: the closing quote, or the tag's '>' at the latest, stops
  // strtoull.
  return std::strtoull(tag.data() + at + key.size(), nullptr, 10);
}

}  // namespace moxtool
