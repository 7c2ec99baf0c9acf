#include "table_conflicts.h"

#include <algorithm>

namespace fontgen {
namespace {

void AddOnce(std::vector<int>& list, int s) {
  if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

bool Uses(const OrTerm& term, int part) {
  return std::find(term.parts.begin(), term.parts.end(), part) != term.parts.end();
}

}  // namespace

std::vector<TableConflict> FindTableConflicts(const std::vector<OrTerm>& terms,
                                              const std::vector<Bitmap>& composed,
                                              const PartRules& rules,
                                              const std::vector<int>& ranked) {
  // The state of a part at a pixel: free, kept off or on by the fit's
  // rules, or else the kept syllable that first needed it off.
  constexpr int kFree = -1, kRuledOff = -2, kRuledOn = -3;
  auto ruled = [](const std::vector<const Bitmap*>& images, std::size_t q, std::size_t p) {
    return q < images.size() && images[q] != nullptr ? images[q]->pixels[p] : -1;
  };
  std::size_t part_count = 0;
  for (const OrTerm& t : terms)
    for (int q : t.parts) part_count = std::max(part_count, static_cast<std::size_t>(q + 1));
  std::vector<TableConflict> found(ranked.size());
  const std::size_t pixels = ranked.empty() ? 0 : terms[ranked[0]].target->pixels.size();
  for (std::size_t p = 0; p < pixels; ++p) {
    // The state of each part here, and the kept syllables that show the pixel.
    std::vector<int> off_by(part_count, kFree);
    for (std::size_t q = 0; q < part_count; ++q) {
      const int fixed = ruled(rules.fixed, q, p);
      if (ruled(rules.barred, q, p) == 1 || fixed == 0) off_by[q] = kRuledOff;
      if (fixed == 1) off_by[q] = kRuledOn;
    }
    std::vector<int> shown;
    std::vector<int> order;  // positions in ranked
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t k = 0; k < ranked.size(); ++k) {
        const int s = ranked[k];
        const bool right = composed[s].pixels[p] == terms[s].target->pixels[p];
        if (right == (pass == 0)) order.push_back(static_cast<int>(k));
      }
    for (int k : order) {
      const int s = ranked[k];
      const OrTerm& a = terms[s];
      TableConflict& c = found[k];
      bool clash = false;
      if (a.target->pixels[p]) {
        bool free = false;
        for (int q : a.parts) free |= q >= 0 && (off_by[q] == kFree || off_by[q] == kRuledOn);
        if (!free) {
          clash = true;
          for (int q : a.parts)
            if (q >= 0 && off_by[q] >= 0) AddOnce(c.with, off_by[q]);
        }
      } else {
        // a's parts must be off here, and switching them off must leave
        // every kept syllable that shows the pixel a part to show it with.
        for (int q : a.parts) clash |= q >= 0 && off_by[q] == kRuledOn;
        for (int b : shown) {
          bool free = false;
          for (int q : terms[b].parts)
            free |= q >= 0 && (off_by[q] == kFree || off_by[q] == kRuledOn) && !Uses(a, q);
          if (!free) clash = true, AddOnce(c.with, b);
        }
      }
      if (clash) {
        ++c.pixels;
      } else if (a.target->pixels[p]) {
        shown.push_back(s);
      } else {
        for (int q : a.parts)
          if (q >= 0 && off_by[q] == kFree) off_by[q] = s;
      }
    }
  }
  std::vector<TableConflict> conflicts;
  for (std::size_t k = 0; k < ranked.size(); ++k)
    if (found[k].pixels > 0) {
      found[k].syllable = ranked[k];
      conflicts.push_back(found[k]);
    }
  return conflicts;
}

}  // namespace fontgen
