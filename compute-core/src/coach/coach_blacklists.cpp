// Symbols and six-hour sessions whose trades lost over enough trades, and what leaving them out
// would have added to the history's net result.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "coach/coach_analyses.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "psychology/trade_tally.hpp"

namespace kovra::compute::coach {
namespace {

using Group = behaviour::Tally;

// IEEE total order of finite doubles and zeros: -0.0 before +0.0.
std::int64_t total_order_key(double x) {
  const auto bits = std::bit_cast<std::int64_t>(x);
  // Read as a signed integer, the bits of a positive double already ascend with its value, but
  // those of a negative one ascend with its magnitude. Flipping all but the sign bit reverses the
  // negatives: -0.0 becomes -1 and +0.0 stays 0.
  return bits < 0 ? bits ^ INT64_MAX : bits;
}

// Comparing integer keys gives std::stable_sort a strict weak order for every bit pattern, which <
// on doubles would not once a NaN appeared.
bool before(double a, double b) { return total_order_key(a) < total_order_key(b); }

// The group must hold at least one trade, since its count is the divisor; label_key is the field
// name the label is written under.
Json entry(const char* label_key, std::string_view label, const Group& g) {
  const double n = static_cast<double>(g.count);
  return Json{{label_key, label},
              {"count", g.count},
              {"win_rate", r2(static_cast<double>(g.wins) / n * 100.0)},
              {"avg_pnl", r2(g.sum / n)},
              {"total_pnl", r2(g.sum)}};
}

struct Improvement {
  double original = 0.0, improved = 0.0, gain = 0.0;
};
// Takes a sum that is zero or negative, so removing it raises the total: a history of 100 with -40
// blacklisted gives improved 140 and gain 40.
Improvement improvement(std::span<const double> profits, double blacklisted_sum) {
  Improvement out;
  out.original = historical_total(profits);
  out.improved = out.original - blacklisted_sum;
  out.gain = out.improved - out.original;
  return out;
}

void add_totals(Json& out, const Improvement& imp, std::int64_t min_count) {
  // potential_improvement looks this key up by name in both blacklist results.
  out["expected_improvement_usd"] = r2(imp.gain);
  out["improved_total_pnl"] = r2(imp.improved);
  out["original_total_pnl"] = r2(imp.original);
  out["params"] = Json{{"min_count", min_count}};
}

}  // namespace

Json analyze_symbol_blacklist(std::span<const double> p, std::span<const std::string_view> symbols,
                              std::int64_t min_count) {
  if (p.empty() || symbols.size() != p.size()) return unavailable("no_data");
  // Groups in order of first appearance, so that equal totals keep that order below.
  std::unordered_map<std::string_view, std::size_t> index;
  // names and groups grow together, and index maps a symbol to its position in both. Its keys are
  // views into the caller's text, not copies.
  std::vector<std::string_view> names;
  std::vector<Group> groups;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto [it, added] = index.try_emplace(symbols[i], groups.size());
    if (added) {
      names.push_back(symbols[i]);
      groups.emplace_back();
    }
    groups[it->second].add(p[i]);
  }
  // Positions are sorted instead of the groups, so names and groups stay aligned; the largest loss
  // comes first.
  std::vector<std::size_t> order(groups.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return before(groups[a].sum, groups[b].sum);
  });
  Json blacklist = Json::array();
  double blacklisted = 0.0;
  for (std::size_t k : order) {
    const Group& g = groups[k];
    // The signed cast keeps a negative min_count from turning into a huge unsigned one. The
    // negated test also drops a NaN sum.
    if (static_cast<std::int64_t>(g.count) < min_count || !(g.sum < 0)) continue;
    blacklist.push_back(entry("symbol", names[k], g));
    blacklisted += g.sum;
  }
  const Improvement imp = improvement(p, blacklisted);
  // Taken before the array is moved into the result, where n_blacklisted is filled in after the
  // move.
  const std::size_t n_black = blacklist.size();
  Json out{{"available", true},
           {"advice", n_black > 0
                          ? fill_template("剔除 {} 个长期负期望品种, 历史净利可改善 {} USD.",
                                          {uint_text(n_black), num_text_signed_fixed(imp.gain, 2)})
                          : std::string("暂无长期负期望品种, 当前品种组合健康.")},
           {"blacklist", std::move(blacklist)},
           {"confidence", confidence_label(p.size())},
           {"n_blacklisted", n_black}};
  add_totals(out, imp, min_count);
  return out;
}

Json analyze_session_blacklist(std::span<const double> p, std::span<const std::int64_t> hours,
                               std::int64_t min_count) {
  static constexpr std::array<std::string_view, 4> kLabels{
      "凌晨 (UTC 00-06)", "亚欧重叠 (UTC 06-12)", "欧美重叠 (UTC 12-18)", "美盘 (UTC 18-24)"};
  if (p.empty()) return unavailable("no_data");
  if (hours.size() != p.size()) return unavailable("no_valid_open_time");
  std::array<Group, 4> groups{};
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Hours 0-5 fall in group 0, 13 in group 2 and 23 in group 3; the clamp keeps an hour outside
    // the day, such as 24, within the four groups.
    groups[static_cast<std::size_t>(std::clamp<std::int64_t>(hours[i] / 6, 0, 3))].add(p[i]);
  }
  std::vector<std::size_t> listed, black;
  double blacklisted = 0.0;
  for (std::size_t b = 0; b < groups.size(); ++b) {
    const Group& g = groups[b];
    // A session without trades appears in neither list, which also keeps entry from dividing by
    // zero.
    if (g.count == 0) continue;
    listed.push_back(b);
    if (static_cast<std::int64_t>(g.count) >= min_count &&
        g.sum / static_cast<double>(g.count) < 0) {
      black.push_back(b);
      blacklisted += g.sum;
    }
  }
  // All sessions by the labels' bytes; the blacklist by its total as written, clock order kept
  // between equal ones.
  std::stable_sort(listed.begin(), listed.end(),
                   [&](std::size_t a, std::size_t b) { return kLabels[a] < kLabels[b]; });
  // Totals of -10.001 and -10.004 both round to -10.00 and so keep clock order, whereas the symbol
  // list is sorted on unrounded sums.
  std::stable_sort(black.begin(), black.end(), [&](std::size_t a, std::size_t b) {
    return before(round2_away(groups[a].sum), round2_away(groups[b].sum));
  });
  Json all = Json::array(), blacklist = Json::array();
  // Byte order is not clock order: in UTF-8 the 06-12 label sorts ahead of the 00-06 one.
  for (std::size_t b : listed) all.push_back(entry("session", kLabels[b], groups[b]));
  for (std::size_t b : black) blacklist.push_back(entry("session", kLabels[b], groups[b]));
  const Improvement imp = improvement(p, blacklisted);
  Json out{{"available", true},
           {"advice", black.empty() ? std::string("全部时段表现合理, 无需禁用.")
                                    : fill_template("建议禁用 {} 个负 EV 时段, 预计改善 {} USD.",
                                                    {uint_text(black.size()),
                                                     num_text_signed_fixed(imp.gain, 2)})},
           {"all_sessions", std::move(all)},
           {"blacklist_sessions", std::move(blacklist)},
           {"confidence", confidence_label(p.size())}};
  add_totals(out, imp, min_count);
  return out;
}

}  // namespace kovra::compute::coach
