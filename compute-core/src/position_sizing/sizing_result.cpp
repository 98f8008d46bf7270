// The sizing result: the object that describes one finished replay, and its parts.
#include "position_sizing/sizing_result.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::position_sizing {

// Folds one equity value into the peak and both drawdowns in a single pass. The opening balance
// must come first, since result() takes the trade count as the points minus one. Points 100, 120,
// 90 leave a peak of 120 and a fall of 30, or 25 percent.
void SizingTally::point(double equity) {
  // The running peak as cummax takes it: a NaN stays for the rest of the path.
  if (points_ == 0 || std::isnan(peak_) || std::isnan(equity))
    peak_ = points_ == 0 ? equity : std::numeric_limits<double>::quiet_NaN();
  else if (equity > peak_)
    peak_ = equity;
  ++points_;
  last_ = equity;
  const double d = peak_ - equity;
  if (d > dd_abs_) dd_abs_ = d;
  const std::optional<double> fall = drawdown_fraction(peak_, equity);
  const double p = fall ? *fall * 100.0 : 0.0;
  // The two maxima are kept apart and may come from different falls: 10 to 5, then 1000 to 900,
  // gives 100 in money but 50 percent.
  if (p > dd_pct_) dd_pct_ = p;
}

void SizingTally::outcome(double pnl) {
  ++outcomes_;
  // A break-even or NaN result counts as an outcome but not as a win, so it lowers the win rate.
  wins_ += pnl > 0.0 ? 1 : 0;
}

void SizingTally::lots(double lots) {
  ++sized_;
  lots_sum_ += lots;
  // A NaN fails this comparison and leaves the maximum alone, but it stays in lots_sum_ and so
  // reaches the average.
  if (lots > lots_max_) lots_max_ = lots;
}

std::pair<double, double> max_drawdown_abs_pct(std::span<const double> equity) {
  SizingTally t;
  for (double e : equity) t.point(e);
  return t.drawdown_abs_pct();
}

Json sample_equity_curve(std::span<const double> equity) {
  // Integer division keeps up to 1999 values whole; 2500 values give step 2 and 1250 points. The
  // last value appears only if its index is a multiple of the step.
  const std::size_t step = std::max<std::size_t>(equity.size() / 1000, 1);
  Json out = Json::array();
  for (std::size_t i = 0; i < equity.size(); i += step) out.push_back(json_f64(equity[i]));
  return out;
}

Json replayed_curve(std::span<const double> equity) {
  // The empty case is split off because subspan(1) on an empty span is undefined.
  return sample_equity_curve(equity.empty() ? equity : equity.subspan(1));
}

Json SizingTally::result(std::string_view model, double b, bool ruined, Json params,
                         std::optional<Json> curve) const {
  // Every trade has its point after the opening balance; a list may hold fewer of either.
  const std::size_t trades = points_ == 0 ? 0 : points_ - 1;
  // These cuts limit only the divisors; wins_ and lots_sum_ already hold everything fed in. A
  // caller must therefore not add more outcomes than trades, nor more lots than outcomes.
  const std::size_t k = std::min(outcomes_, trades), k2 = std::min(sized_, k);
  const double win_rate = k > 0 ? static_cast<double>(wins_) / static_cast<double>(k) * 100.0 : 0.0;
  const double lots_avg = k2 > 0 ? lots_sum_ / static_cast<double>(k2) : 0.0;
  const double final_equity = points_ == 0 ? b : last_;
  // A zero, negative or NaN opening balance reports 0 instead of dividing by it; 1000 growing to
  // 1250 gives 25.
  const double return_pct = b > 0.0 ? (final_equity / b - 1.0) * 100.0 : 0.0;
  Json out{{"model", model}, {"params", std::move(params)}};
  if (curve) out["equity_curve"] = std::move(*curve);
  out.update(Json{{"final_equity", json_f64(final_equity)},
                  {"net_profit", json_f64(final_equity - b)},
                  {"return_pct", json_f64(return_pct)},
                  {"max_drawdown_abs", json_f64(dd_abs_)},
                  {"max_drawdown_pct", json_f64(dd_pct_)},
                  {"win_rate", json_f64(win_rate)},
                  {"trade_count", trades},
                  {"ruined", ruined},
                  {"lots_avg", json_f64(lots_avg)},
                  {"lots_max", json_f64(lots_max_)}});
  return out;
}

Json build_sizing_result(std::string_view model, std::span<const double> equity,
                         std::span<const double> lots, std::span<const double> pnl, double b,
                         bool ruined, Json params) {
  SizingTally t;
  for (double e : equity) t.point(e);
  const std::size_t trades = equity.empty() ? 0 : equity.size() - 1;
  // The lists are cut before they are tallied, so the sums and their divisors cover the same
  // trades. Four equity points with five results and two lots give 3 trades, k = 3 and k2 = 2.
  const std::size_t k = std::min(pnl.size(), trades), k2 = std::min(lots.size(), k);
  for (std::size_t i = 0; i < k; ++i) t.outcome(pnl[i]);
  for (std::size_t i = 0; i < k2; ++i) t.lots(lots[i]);
  return t.result(model, b, ruined, std::move(params), replayed_curve(equity));
}

Json sizing_empty_result(std::string_view model, double b,
                         std::optional<std::string_view> message) {
  // Carries the figures of result() under the same names, without "params", so a figure added
  // there belongs here too.
  Json out{{"model", model},
           {"equity_curve", Json::array()},
           {"final_equity", json_f64(b)},
           {"net_profit", 0.0},
           {"return_pct", 0.0},
           {"max_drawdown_abs", 0.0},
           {"max_drawdown_pct", 0.0},
           {"win_rate", 0.0},
           {"trade_count", 0},
           {"ruined", false},
           {"lots_avg", 0.0},
           {"lots_max", 0.0}};
  if (message) out["message"] = *message;
  return out;
}

// The return a summary ranks by: a JSON number, or 0 for anything else.
namespace {
double return_key(const Json& summary) {
  if (!summary.is_object()) return 0.0;
  const auto it = summary.find("return_pct");
  return it != summary.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

void rank_by_return_pct(std::vector<Json>& results) {
  // Comparing with > sorts downwards, and the stable sort leaves equal returns in the order they
  // arrived.
  std::stable_sort(results.begin(), results.end(),
                   [](const Json& a, const Json& b) { return return_key(a) > return_key(b); });
}

}  // namespace kovra::compute::position_sizing
