// An XML text checked as it arrives, piece by piece: whether it is one
// element, its tags nested and closed by name, with nothing but white space,
// declarations and comments around it. Only the construct cut by a piece's
// end is kept between pieces, so a text of any length is checked in the
// same small memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moxtool {

class XmlScan {
 public:
  // Called with each start tag's name and its whole text ("<c r=\"A1\">").
  using StartTag = std::function<void(std::string_view name, std::string_view tag)>;
  explicit XmlScan(StartTag on_start = {}) : on_start_(std::move(on_start)) {}

  void Feed(std::string_view piece);
  // After the last piece → true when the text was well formed.
  bool Finish();

  // The most bytes of one construct (tag, comment, declaration) kept while
  // it is not yet closed: a longer one is refused, so memory stays bounded
  // on any input.
  static constexpr std::size_t kLongest = 1 << 20;

 private:
  // Takes the constructs of `xml` that are complete → the bytes taken;
  // `last` takes a cut one as the end of the text.
  std::size_t Scan(std::string_view xml, bool last);

  StartTag on_start_;
  std::string pending_;
  std::vector<std::string> open_;
  bool root_seen_ = false;
  bool failed_ = false;
};

// The number in `attribute="N"` of a tag's text; nullopt without it.
std::optional<std::uint64_t> TagNumber(std::string_view tag, std::string_view attribute);

}  // namespace moxtool
