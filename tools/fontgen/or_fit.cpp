/*
 * Every pixel position is solved on its own, since OR never mixes positions. FitOrParts inverts
 * the terms into a list of terms per part, then for each pixel builds a PixelProblem, calls
 * Measure once and runs Start, Descend and Cost for each start share, copying the cheapest values
 * into the part images. Measure has to come before Start, which reads share and agreement. After
 * Start, value and on_count change only through Flip, which keeps them in step, and FlipDelta and
 * Cost rely on that.
 */
#include "or_fit.h"

#include <algorithm>
#include <cstdint>

namespace fontgen {
namespace {

// Each flip lowers the cost, or keeps it and switches a part off, so the descent cannot cycle;
// this only bounds its time.
constexpr int kMaxSweeps = 100;

// Holds references to the caller's data, so it must not outlive the loop step that builds it. It
// is filled by position, so the order of the members matters.
struct PixelProblem {
  const std::vector<OrTerm>& terms;
  const std::vector<std::vector<int>>& terms_of_part;
  const OrFitOptions& options;
  const std::vector<int>& order;     // parts in the order they are visited
  int x, y;                          // the pixel
  std::vector<std::uint8_t> target;  // per term
  std::vector<std::uint8_t> value;   // per part
  std::vector<double> share;         // per part, by weight
  std::vector<double> agreement;     // per part, by count
  std::vector<int> on_count;         // per term: parts that are on

  // Per part, the share of its targets' weight that shows the pixel (for
  // the starts) and the share of its targets that do (for the limit).
  void Measure() {
    const int parts = static_cast<int>(terms_of_part.size());
    share.assign(parts, 0.0);
    agreement.assign(parts, 0.0);
    for (int p = 0; p < parts; ++p) {
      // A part without terms keeps 0 for both shares, which also avoids dividing by zero.
      if (terms_of_part[p].empty()) continue;
      long on = 0, on_weight = 0, weight = 0;
      // With weights 5, 1, 1 and only the first target showing the pixel, share is 5/7 (0.71) but
      // agreement is 1/3.
      for (int t : terms_of_part[p]) {
        on += target[t];
        on_weight += target[t] * terms[t].weight;
        weight += terms[t].weight;
      }
      share[p] = static_cast<double>(on_weight) / weight;
      agreement[p] = static_cast<double>(on) / terms_of_part[p].size();
    }
  }

  bool Limited(int p) const { return !options.limited.empty() && options.limited[p]; }
  bool Fixed(int p) const { return !options.fixed.empty() && options.fixed[p] != nullptr; }
  bool Barred(int p) const {
    return !options.barred.empty() && options.barred[p] != nullptr && options.barred[p]->at(x, y);
  }

  void Start(double start_share) {
    const int parts = static_cast<int>(terms_of_part.size());
    value.assign(parts, 0);
    // The first rule that applies wins: fixed pixels override barred ones, and barred ones
    // override the limit. A limited part ignores start_share and so begins alike in every start.
    for (int p = 0; p < parts; ++p)
      value[p] = Fixed(p)     ? options.fixed[p]->at(x, y)
                 : Barred(p)  ? 0
                 : Limited(p) ? agreement[p] >= options.limit_share
                              : !terms_of_part[p].empty() && share[p] >= start_share;
    on_count.assign(terms.size(), 0);
    for (std::size_t t = 0; t < terms.size(); ++t)
      for (int p : terms[t].parts)
        if (p >= 0 && value[p]) ++on_count[t];
  }

  long Cost() const {
    long cost = 0;
    for (std::size_t t = 0; t < terms.size(); ++t)
      if ((on_count[t] > 0) != (target[t] != 0)) cost += terms[t].weight;
    return cost;
  }

  // Change in the weight of differing pixels when part p flips.
  long FlipDelta(int p) const {
    long delta = 0;
    for (int t : terms_of_part[p]) {
      const bool before = on_count[t] > 0;
      // Switching off uncovers the pixel only when no other part of the term holds it; switching
      // on always covers it.
      const bool after = value[p] ? on_count[t] > 1 : true;
      if (before == after) continue;
      // Coverage changes here, so if the new state matches the target a difference disappears,
      // otherwise one appears.
      delta += after == (target[t] != 0) ? -terms[t].weight : terms[t].weight;
    }
    return delta;
  }

  void Flip(int p) {
    const int step = value[p] ? -1 : 1;
    value[p] ^= 1;
    for (int t : terms_of_part[p]) on_count[t] += step;
  }

  // A pixel that makes no difference is switched off, so that no part
  // carries strays that another part always covers.
  void Descend() {
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
      bool changed = false;
      for (int p : order) {
        // A limited part below the limit starts off and is kept from coming on here, so it stays
        // off.
        if (Fixed(p) || Barred(p) ||
            (!value[p] && Limited(p) && agreement[p] < options.limit_share))
          continue;
        const long delta = FlipDelta(p);
        // If two parts cover the same wanted pixel, the one visited first sees a delta of 0 and
        // goes off; the other would now uncover it and stays on.
        if (delta < 0 || (delta == 0 && value[p])) {
          Flip(p);
          changed = true;
        }
      }
      if (!changed) break;
    }
  }
};

}  // namespace

std::vector<Bitmap> FitOrParts(int part_count, int width, int height,
                               const std::vector<OrTerm>& terms, const OrFitOptions& options) {
  std::vector<std::vector<int>> terms_of_part(part_count);
  for (std::size_t t = 0; t < terms.size(); ++t)
    for (int p : terms[t].parts)
      if (p >= 0) terms_of_part[p].push_back(static_cast<int>(t));

  std::vector<Bitmap> parts(part_count, Bitmap(width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::vector<int> order(part_count), rank(part_count, 0);
      for (int p = 0; p < part_count; ++p) {
        order[p] = p;
        if (!options.rank.empty()) rank[p] = options.rank[p];
        if (!options.own.empty() && options.own[p] != nullptr && !options.own[p]->at(x, y))
          rank[p] = -1;
      }
      // Lower ranks are visited first and so give up shared pixels first; the stable sort leaves
      // equal ranks in part order.
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank[a] < rank[b]; });
      PixelProblem problem{terms, terms_of_part, options, order, x, y, {}, {}, {}, {}, {}};
      problem.target.resize(terms.size());
      for (std::size_t t = 0; t < terms.size(); ++t) problem.target[t] = terms[t].target->at(x, y);
      problem.Measure();
      // A negative cost means no result yet. On a tie the earlier start wins, and options.starts
      // needs at least one entry, or best stays empty.
      long best_cost = -1;
      std::vector<std::uint8_t> best;
      for (double start : options.starts) {
        problem.Start(start);
        problem.Descend();
        if (const long cost = problem.Cost(); best_cost < 0 || cost < best_cost)
          best_cost = cost, best = problem.value;
      }
      for (int p = 0; p < part_count; ++p) parts[p].at(x, y) = best[p];
    }
  return parts;
}

Bitmap ComposeParts(const std::vector<Bitmap>& parts, const OrTerm& term, int width, int height) {
  Bitmap out(width, height);
  for (int p : term.parts)
    if (p >= 0) out = Or(out, parts[p]);
  return out;
}

}  // namespace fontgen
