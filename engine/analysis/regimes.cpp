// Performance regimes: each trade placed by the results of the `window` trades closed before it
// opened.
#include "analysis/regimes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// The position in kRegimes is the regime's number: classify returns it, and the totals and both
// sides of the transition counts are indexed by it, so the order must change in all of them
// together.
struct Regime {
  const char* id;
  const char* label_zh;
};
constexpr std::array<Regime, 4> kRegimes{{{"strong_up", "强势盈利"},
                                          {"weak_up", "温和盈利"},
                                          {"weak_down", "温和回撤"},
                                          {"strong_down", "强势回撤"}}};
// Lies outside the array range, so it must be tested for before a regime number is used as an
// index.
constexpr int kNone = -1;

// Tested from the best class down, so each boundary belongs to one class: 0 is weak_up, -0.5 is
// weak_down and exactly -1 is strong_down.
int classify(double t) {
  if (t >= 1.0) return 0;
  if (t >= 0.0) return 1;
  if (t > -1.0) return 2;
  return 3;
}

}  // namespace

// Needs a window of at least 2, as the sample variance divides by window - 1, and a frame in close
// order, as both the binary search and the prefix sums depend on it.
Json regimes(const store::TradeFrame& f, std::size_t window) {
  const std::size_t n = f.size();
  Json out{{"n_trades", n}, {"window", window}};
  // One more than the window, because the first `window` rows can never have a full window of
  // earlier closes.
  if (n < window + 1) {
    out["available"] = false;
    out["reason"] = "insufficient_trades";
    out["message"] = "At least " + std::to_string(window + 1) +
                     " trades are needed for a window of " + std::to_string(window);
    return out;
  }
  // Prefix sums over the close order; trade i sees the trades closed at or before its open.
  std::vector<double> sum(n + 1, 0.0), sq(n + 1, 0.0);
  // With these sums a window's total and sum of squares are each one subtraction, whatever the
  // window's length.
  for (std::size_t i = 0; i < n; ++i) {
    sum[i + 1] = sum[i] + f.profit_net[i];
    sq[i + 1] = sq[i] + f.profit_net[i] * f.profit_net[i];
  }
  std::vector<int> regime(n, kNone);
  const double w = double(window);
  for (std::size_t i = 0; i < n; ++i) {
    // Counts the closes up to and including the second of the open.
    const auto seen =
        std::size_t(std::upper_bound(f.close_time.begin(), f.close_time.end(), f.open_time[i]) -
                    f.close_time.begin());
    // A trade opened and closed in the same second is among those counted, hence the cap at its
    // own row.
    const std::size_t k = std::min(seen, i);  // never the trade itself or a later one
    if (k < window) continue;
    const double m = (sum[k] - sum[k - window]) / w;
    // Rounding in the subtraction can leave a tiny negative number, whose square root would be
    // NaN.
    const double var = std::max(0.0, (sq[k] - sq[k - window] - w * m * m) / (w - 1));
    // Results of 3, -1, 3, -1 in a window of 4 have mean 1 and variance 16/3, so t is about 0.87
    // and the trade is weak_up. Identical results have no spread to divide by, so the sign alone
    // decides: equal gains count as strong_up, equal losses as strong_down, all zeros as weak_up.
    const double t = var > 0 ? m / std::sqrt(var / w) : (m > 0 ? 1.0 : m < 0 ? -1.0 : 0.0);
    regime[i] = classify(t);
  }

  struct Totals {
    std::size_t trades = 0, wins = 0;
    double net = 0, gross_win = 0, gross_loss = 0;
  };
  std::array<Totals, 4> totals{};
  // Indexed by the regime left, then the regime entered.
  std::array<std::array<std::size_t, 4>, 4> moves{};
  std::size_t classified = 0;
  int previous = kNone;
  // Transitions follow the trades in open order.
  std::vector<std::size_t> by_open(n);
  for (std::size_t i = 0; i < n; ++i) by_open[i] = i;
  // Stable, so trades opened in the same second keep their close order and the transitions come
  // out the same on each run.
  std::stable_sort(by_open.begin(), by_open.end(),
                   [&](std::size_t a, std::size_t b) { return f.open_time[a] < f.open_time[b]; });
  for (std::size_t i : by_open) {
    const int r = regime[i];
    // A trade without a regime leaves `previous` untouched, so a transition links one classified
    // trade to the next classified one.
    if (r == kNone) continue;
    ++classified;
    Totals& t = totals[std::size_t(r)];
    const double p = f.profit_net[i];
    ++t.trades;
    t.net += p;
    if (p > 0) {
      ++t.wins;
      t.gross_win += p;
    } else {
      // A break-even trade comes here too: it adds nothing to the loss but still counts in the win
      // rate's denominator. Losses are summed as a positive amount.
      t.gross_loss -= p;
    }
    if (previous != kNone) ++moves[std::size_t(previous)][std::size_t(r)];
    previous = r;
  }
  // Possible even with enough trades, when they overlap so much that all were opened before a full
  // window had closed.
  if (classified == 0) {
    out["available"] = false;
    out["reason"] = "insufficient_history";
    out["message"] = "No trade opened after a full window of closed trades";
    return out;
  }

  Json rows = Json::array(), matrix = Json::array();
  const Totals* best = nullptr;
  const Regime* best_regime = nullptr;
  for (std::size_t r = 0; r < 4; ++r) {
    const Totals& t = totals[r];
    // An unvisited regime gets no row of its own in either table, but still appears as a target
    // cell with count 0.
    if (t.trades == 0) continue;
    const double c = double(t.trades);
    // The share is of all trades, classified or not, so the shares can add up to less than 1.
    rows.push_back({{"regime", kRegimes[r].id},
                    {"label_zh", kRegimes[r].label_zh},
                    {"trades", t.trades},
                    {"share", c / double(n)},
                    {"net_profit", t.net},
                    {"win_rate", double(t.wins) / c},
                    {"win_rate_pct", double(t.wins) / c * 100.0},
                    {"expectancy", t.net / c},
                    {"profit_factor",
                     t.gross_loss > 0 ? json_number(t.gross_win / t.gross_loss) : Json(nullptr)}});
    // Compares net result per trade; the strict comparison leaves a tie with the earlier regime in
    // the table.
    if (!best || t.net / c > best->net / double(best->trades)) {
      best = &t;
      best_regime = &kRegimes[r];
    }
    // The last classified trade has no move out, so its regime's total is one below its trade
    // count. If that was its only trade, the total is 0 and the probabilities are null.
    std::size_t total = 0;
    for (std::size_t to = 0; to < 4; ++to) total += moves[r][to];
    Json to_cells = Json::array();
    for (std::size_t to = 0; to < 4; ++to) {
      to_cells.push_back({{"regime", kRegimes[to].id},
                          {"label_zh", kRegimes[to].label_zh},
                          {"count", moves[r][to]},
                          {"probability", total ? json_number(double(moves[r][to]) / double(total))
                                                : Json(nullptr)}});
    }
    matrix.push_back({{"from", kRegimes[r].id},
                      {"label_zh", kRegimes[r].label_zh},
                      {"total", total},
                      {"to", std::move(to_cells)}});
  }

  Json dates = Json::array(), ids = Json::array();
  const std::size_t count = std::min(n, kRegimeMaxTimeline);
  for (std::size_t k = 0; k < count; ++k) {
    // Spreads the picks from the first row to the last: with 5000 trades and 2000 picks, k = 1
    // gives row 2 and k = 1999 gives row 4999. When all trades fit, the row is k itself. A single
    // pick is set apart to avoid dividing by zero.
    const std::size_t i = count == 1 ? 0 : (n - 1) * k / (count - 1);
    dates.push_back(format_utc(f.close_time[i]).substr(0, 10));
    ids.push_back(regime[i] == kNone ? Json(nullptr) : Json(kRegimes[std::size_t(regime[i])].id));
  }
  out["available"] = true;
  out["n_classified"] = classified;
  out["by_regime"] = std::move(rows);
  out["transition_matrix"] = std::move(matrix);
  out["regimes_over_time"] = {{"dates", std::move(dates)}, {"regimes", std::move(ids)}};
  out["regime_kind"] = "performance";
  // The best regime is set by now, because at least one classified trade means at least one row
  // was built above.
  const Message narrative = message(
      MessageCode::RegimeNarrative,
      "在按此前 " + std::to_string(window) + " 笔结果归类的 " + std::to_string(classified) +
          " 笔交易中，表现最好的状态是**" + best_regime->label_zh + "**（" +
          std::to_string(best->trades) + " 笔）。",
      {{"n", classified}, {"window", window}, {"best", best_regime->id}, {"trades", best->trades}});
  out["narrative"] = narrative.text;
  out["narrative_code"] = message_json(narrative);
  return out;
}

namespace {

// Defaults to 20; the lower bound of 2 is what the variance in regimes() needs.
Result<std::size_t> regime_window(const Json& p) {
  KOVRA_TRY(const auto w, methods::integer(p, "window", 20, 2, 1000));
  return std::size_t(w);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(regimes) {
  return {{"regime.compute",
           methods::over_selection(regime_window,
                                   [](const AnalysisData& d, std::size_t w) -> Result<Json> {
                                     return regimes(d.frame(), w);
                                   }),
           linear_bench(R"({"window": 20})")}};
}

}  // namespace kovra::engine::analysis
