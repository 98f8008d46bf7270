// The figures of a shareable performance profile of a selection: summary, monthly returns, the
// drawdown curve and, when asked for, the last trades.
#include "analysis/public_profile.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/equity_floor.hpp>
#include <kovra/numeric.hpp>
#include <string>

#include "analysis/segment_kpis.hpp"
#include "common/time_text.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

// Caps the month rows and the size of the per-month vector, since each calendar month between the
// first and last close gets a slot, traded or not.
constexpr std::int64_t kMaxMonths = 1200;

Json rounded(double v, int digits) { return compute::json_f64(compute::round_away(v, digits)); }

// The balance's depth below its running peak after each trade (0 at the start), in percent,
// thinned to at most kProfileCurvePoints by keeping the deepest point of each run.
Json drawdown_curve(const store::TradeFrame& f, double start) {
  std::vector<double> depth;
  depth.reserve(f.size() + 1);
  depth.push_back(0.0);
  double equity = start, peak = start;
  // Started at 1000, results of +200 and then -300 lift the peak to 1200 and leave 900, a depth of
  // -25.
  for (double p : f.profit_net) {
    equity += p;
    peak = std::max(peak, equity);
    const auto fall = compute::drawdown_fraction(peak, equity);
    // The outer min also turns a negative zero into plain 0, because std::min returns its first
    // argument when the two compare equal.
    depth.push_back(fall ? std::min(0.0, -(*fall * 100.0)) : 0.0);
  }
  // Rounds up, so the cap holds: 500 points give runs of 1, 501 give runs of 2 and so 251 points.
  // The leading 0 keeps the vector from being empty, so a run is at least 1 and the loop below
  // moves on.
  const std::size_t run = (depth.size() + kProfileCurvePoints - 1) / kProfileCurvePoints;
  Json out = Json::array();
  for (std::size_t i = 0; i < depth.size(); i += run) {
    // The last run may be shorter than the others.
    const auto end = std::min(depth.size(), i + run);
    out.push_back(rounded(*std::min_element(depth.begin() + static_cast<std::ptrdiff_t>(i),
                                            depth.begin() + static_cast<std::ptrdiff_t>(end)),
                          2));
  }
  return out;
}

Json trade_rows(const store::TradeFrame& f) {
  Json rows = Json::array();
  const std::size_t n = f.size();
  // Rows are taken from the back of the frame, which is the newest first when it is in close
  // order. The bound by n keeps the unsigned index below from wrapping on short histories.
  for (std::size_t k = 0; k < std::min(n, kProfileTradeRows); ++k) {
    const std::size_t i = n - 1 - k;
    rows.push_back(Json{{"date", format_utc(f.close_time[i])},
                        {"symbol", f.symbol_of(i)},
                        {"side", f.side_of(i)},
                        {"lots", f.lots[i]},
                        {"pnl", compute::json_f64(f.profit_net[i])}});
  }
  return rows;
}

}  // namespace

// Relies on the frame being in close order: the front and back rows give the month range, and a
// row closed before the front one would index outside the month vector.
Json profile_figures(const AnalysisData& d, bool show_trade_details) {
  const store::TradeFrame& f = d.frame();
  if (f.empty()) return Json{{"available", false}, {"reason", "The selection holds no trades."}};
  const std::int64_t first_month = month_of(f.close_time.front());
  const std::int64_t last_month = month_of(f.close_time.back());
  // Checked before the vector is sized. A difference of 1199 still passes and makes 1200 slots.
  if (last_month - first_month >= kMaxMonths) {
    return Json{{"available", false}, {"reason", "The trade history spans more than 100 years."}};
  }
  const double start = d.initial_balance;
  std::vector<double> month_pnl(static_cast<std::size_t>(last_month - first_month + 1), 0.0);
  for (std::size_t i = 0; i < f.size(); ++i) {
    // The slot is the distance from the first month, so a close two months later lands in slot 2;
    // months without a close stay at 0 and still get a row.
    month_pnl[static_cast<std::size_t>(month_of(f.close_time[i]) - first_month)] += f.profit_net[i];
  }
  const std::string reason(compute::kEquityAtOrBelowZero);
  const std::vector<double> month_returns = period_returns(month_pnl, start);
  Json monthly = Json::array();
  double month_start = start;
  for (std::size_t m = 0; m < month_pnl.size(); ++m) {
    Json row{{"month", month_label(first_month + static_cast<std::int64_t>(m))},
             {"return_pct", rounded(month_returns[m] * 100.0, 4)},
             {"pnl_usd", rounded(month_pnl[m], 2)}};
    // No month's return is taken of a balance at or below zero.
    if (!(month_start > 0.0)) {
      row["return_pct"] = nullptr;
      row["return_pct_reason"] = reason;
    }
    // Advanced only after the row is judged, so the month that ruins the balance keeps its return.
    // From 1000, months of -1200 and +500 leave the first return standing and make the second
    // null, as it starts at -200.
    month_start += month_pnl[m];
    monthly.push_back(std::move(row));
  }

  const double net = compute::sum_left(f.profit_net);
  const double current = start + net;
  const double years = elapsed_years(f);
  // Once the balance has fallen to zero or below, the start's capital was lost: no return on it.
  bool ruined = !(start > 0.0);
  // Walked trade by trade because the final balance can hide a ruin: 100 followed by -100 and +300
  // ends at 300, yet touched zero.
  double balance = start;
  for (double p : f.profit_net) {
    balance += p;
    ruined = ruined || balance <= 0.0;
  }
  Json cagr;
  // These conditions keep the exponent finite and the base positive; otherwise the figure stays
  // null. Growth from 1000 to 1210 over two years gives 10 percent a year.
  if (years > 0.0 && current > 0.0 && !ruined) {
    cagr = compute::json_f64(
        compute::round_away((std::pow(current / start, 1.0 / years) - 1.0) * 100.0, 4));
  }
  // Searched over all rows, as close order says nothing about opens: a long-held trade may open
  // first and close last.
  const std::int64_t first_open = *std::min_element(f.open_time.begin(), f.open_time.end());
  const auto sharpe = annualised_sharpe(daily_returns(daily_pnl(f), start));

  const std::optional<double> dd = max_drawdown_fraction(f.profit_net, start);
  Json summary{{"period_start", format_utc(first_open).substr(0, 10)},
               {"period_end", format_utc(f.close_time.back()).substr(0, 10)},
               {"initial_balance", rounded(start, 2)},
               {"current_balance", rounded(current, 2)},
               {"total_return_pct", ruined ? Json() : rounded(net / start * 100.0, 4)},
               {"cagr_pct", cagr},
               {"n_months", month_pnl.size()},
               {"n_trades", f.size()}};
  if (ruined) {
    summary["total_return_pct_reason"] = reason;
    summary["cagr_pct_reason"] = reason;
  }
  Json kpi{{"max_dd_pct", dd ? rounded(*dd * 100.0, 2) : Json()},
           {"sharpe", sharpe ? rounded(*sharpe, 4) : Json()}};
  if (!dd) kpi["max_dd_pct_reason"] = reason;
  Json out = {
      {"available", true},
      {"summary", std::move(summary)},
      {"kpi_card", std::move(kpi)},
      {"monthly_returns", std::move(monthly)},
      {"drawdown_curve", drawdown_curve(f, start)},
  };
  // Without the flag the key is absent, not empty.
  if (show_trade_details) out["trade_details"] = trade_rows(f);
  return out;
}

}  // namespace kovra::engine::analysis
