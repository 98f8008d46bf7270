// "drawdown_behavior.compute": trades closed below the running peak against those closed at a
// high: win rate, average result, volume and holding time.
#include <cmath>
#include <limits>

#include "kovra/drawdown_behavior_request.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

using Series = std::optional<std::vector<double>>;
using Column = std::optional<std::span<const double>>;

// A missing key and an explicit null both mean the list was not given. An empty array is
// different: it comes back as a present list of length 0 and still goes through the length check.
Result<Series> param_optional_f64_list(const Json& params, std::string_view key) {
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) return Series{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组或 null", {key}));
  KOVRA_TRY(auto list, param_f64_list(params, key));
  return Series(std::move(list));
}

// The trades of one group, added in trade order.
struct GroupSums {
  // Trades are counted once in count, and also in wins when the profit is above zero, so wins
  // cannot exceed count.
  std::size_t count = 0, wins = 0;
  double profit = 0.0, lots = 0.0, duration_sec = 0.0;
};

// The flags tell a list that was not given from one that sums to zero. Both report 0.0, but
// without the list no sum was gathered.
Json drawdown_group_stats(const GroupSums& g, const char* label, bool has_lots, bool has_duration) {
  // An empty group returns here because the averages below divide by the count. It carries the
  // same keys as a filled group, which stat_or_zero relies on when it looks them up with at().
  if (g.count == 0) {
    return Json{{"avg_duration_h", 0.0}, {"avg_lots", 0.0},  {"avg_profit", 0.0}, {"label", label},
                {"total_profit", 0.0},   {"trade_count", 0}, {"win_rate", 0.0}};
  }
  const double c = static_cast<double>(g.count);
  const double avg_lots = has_lots ? g.lots / c : 0.0;
  // Seconds become hours after averaging: two trades totalling 5400 s give 5400 / 2 / 3600 = 0.75
  // h.
  const double avg_hours = has_duration ? g.duration_sec / c / 3600.0 : 0.0;
  // Averages are rounded from the raw sums, not from the rounded total. The win rate is a
  // percentage, so 3 wins in 8 trades give 37.5.
  return Json{{"avg_duration_h", json_f64(round_to(avg_hours, 2))},
              {"avg_lots", json_f64(round_to(avg_lots, 4))},
              {"avg_profit", json_f64(round_to(g.profit / c, 2))},
              {"label", label},
              {"total_profit", json_f64(round_to(g.profit, 2))},
              {"trade_count", g.count},
              {"win_rate", json_f64(round_to(static_cast<double>(g.wins) / c * 100.0, 2))}};
}

// A statistic that is not a JSON number counts as 0.0, so the comparison can still subtract it.
double stat_or_zero(const Json& group, const char* key) {
  const Json& v = group.at(key);
  return v.is_number() ? v.get<double>() : 0.0;
}

Check check_lengths(std::size_t n, const Column& lots, const Column& duration) {
  // The group statistics index both lists by trade; a shorter list would be read past its end.
  if (lots) {
    // The first mismatch ends the check, so a request with two wrong lists reports only lots.
    if (auto e = check_len_matches_profit_net(n, lots->size(), "lots")) return e;
  }
  if (duration) {
    if (auto e = check_len_matches_profit_net(n, duration->size(), "duration_sec")) return e;
  }
  return std::nullopt;
}

Json behaviour_of(std::span<const double> p, const Column& lots, const Column& duration,
                  double initial) {
  const std::size_t n = p.size();
  // One pass: the equity after each trade against its running peak (NaN once either is NaN, when
  // a trade counts in neither group), summed into the two groups as it goes.
  GroupSums in_dd, out_dd;
  // The peak starts at the initial balance, so a first losing trade is already in drawdown. With
  // 10000 and trades -100, +50, +60 the equity runs 9900, 9950, 10010: the first two fall in the
  // drawdown group, although the second is a win, and the third falls outside it.
  double running = 0.0, peak = initial;
  for (std::size_t j = 0; j < n; ++j) {
    running += p[j];
    const double equity = running + initial;
    peak = std::isnan(peak) || std::isnan(equity) ? std::numeric_limits<double>::quiet_NaN()
                                                  : (equity > peak ? equity : peak);
    // The peak already includes this trade's equity, so the second test holds only when the two
    // are equal: a new high or an exact return to the old one. With NaN both comparisons are false
    // and the pointer stays null.
    GroupSums* g = peak > equity ? &in_dd : equity >= peak ? &out_dd : nullptr;
    if (g == nullptr) continue;
    ++g->count;
    // A break-even trade raises the count but not the wins, so it lowers the win rate.
    g->wins += p[j] > 0 ? 1 : 0;
    g->profit += p[j];
    // The index is valid only because check_lengths ran before this function; compute keeps that
    // order.
    if (lots) g->lots += (*lots)[j];
    if (duration) g->duration_sec += (*duration)[j];
  }
  Json in_group = drawdown_group_stats(in_dd, "回撤期", lots.has_value(), duration.has_value());
  Json out_group = drawdown_group_stats(out_dd, "非回撤期", lots.has_value(), duration.has_value());
  Json comparison = Json::object();
  for (const char* key : {"win_rate", "avg_profit", "avg_lots", "avg_duration_h"}) {
    // The difference is taken from the already rounded group figures, drawdown minus outside: 40.0
    // against 62.5 gives -22.5. A group without trades enters as zeros, so the delta is then just
    // the other group's figure, negated when the drawdown group is the empty one.
    const double a = stat_or_zero(in_group, key), b = stat_or_zero(out_group, key);
    comparison[key] = Json{{"delta", json_f64(round_to(a - b, 4))},
                           {"in_dd", json_f64(a)},
                           {"outside_dd", json_f64(b)}};
  }
  // n counts all trades given, so it exceeds the sum of the two group counts when NaN left trades
  // in neither group.
  return Json{{"comparison", std::move(comparison)}, {"dd_trade_count", in_dd.count},
              {"in_drawdown", std::move(in_group)},  {"n", n},
              {"ok_trade_count", out_dd.count},      {"outside_drawdown", std::move(out_group)}};
}

// The groups and the comparison are empty objects here, so a reader of the result has to look at n
// before asking for a statistic.
Json no_trades() {
  return Json{{"comparison", Json::object()},
              {"in_drawdown", Json::object()},
              {"n", 0},
              {"outside_drawdown", Json::object()}};
}

// A missing balance and one that cannot be read as a number both give the fallback without an
// error.
double initial_of(const Json& params, double fallback) {
  if (const Json* v = find_member(params, "initial_balance")) {
    if (auto x = value_as_f64(*v)) return *x;
  }
  return fallback;
}

// The returned span points into the vector held by s, so that Series must outlive the view and
// stay unchanged.
Column view(const Series& s) {
  if (!s) return std::nullopt;
  return std::span<const double>(*s);
}

// Holds the storage behind the views that read_drawdown_behavior puts in the request, so it must
// live at least as long as that request is used.
struct DrawdownOwned {
  std::vector<double> profits;
  Series lots, duration;
};

// Without trades the request stays empty: the answer of no trades.
Check read_drawdown_behavior(const Json& params, DrawdownOwned& o, drawdown_behavior::Request& r) {
  KOVRA_TRY(o.profits, param_f64_list(params, "profit_net"));
  r.initial_balance = initial_of(params, 10000);
  // Returning before the optional lists are read means that a malformed lots or duration_sec
  // raises no error when there are no trades.
  if (o.profits.empty()) return std::nullopt;
  KOVRA_TRY(o.lots, param_optional_f64_list(params, "lots"));
  KOVRA_TRY(o.duration, param_optional_f64_list(params, "duration_sec"));
  if (auto e = check_lengths(o.profits.size(), view(o.lots), view(o.duration))) return e;
  // The views are set only after all lists are read and checked, since assigning to a vector later
  // could leave its view dangling.
  r.profit_net = o.profits;
  r.lots = view(o.lots);
  r.duration_sec = view(o.duration);
  return std::nullopt;
}

}  // namespace

// The fallback is the balance already in the request, not the reader's 10000, so options without a
// usable initial_balance change nothing.
drawdown_behavior::Request drawdown_behavior::with_options(Request r, const Json& params) {
  r.initial_balance = initial_of(params, r.initial_balance);
  return r;
}

JsonResult drawdown_behavior::compute(const Request& r) {
  if (r.profit_net.empty()) return no_trades();
  // The lengths are checked here as well as in the reader, because compute takes a Request however
  // it was filled and behaviour_of indexes without checks.
  if (auto e = check_lengths(r.profit_net.size(), r.lots, r.duration_sec)) return *e;
  return behaviour_of(r.profit_net, r.lots, r.duration_sec, r.initial_balance);
}

namespace {

constexpr TypedRow<DrawdownOwned, drawdown_behavior::Request> kDrawdownRows[] = {
    {"drawdown_behavior.compute",
     "profit_net",
     read_drawdown_behavior,
     drawdown_behavior::compute,
     {},
     {.engine_name = "strategy.drawdown_behavior", .bench = {BenchClass::Linear}}},
};

}  // namespace

// The entries are static, so the returned span stays valid after the call.
std::span<const MethodEntry> drawdown_behavior_method_rows() {
  static constexpr auto kEntries = method_entries<kDrawdownRows>();
  return kEntries;
}

}  // namespace kovra::compute
