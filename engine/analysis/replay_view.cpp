// What the time machine shows of a replayed history, and no more: the equity curve as a chart
// of `columns` device pixels draws it (each column's first, lowest, highest and last second) and
// the running figures at the positions asked for. The history is the selection's first `limit`
// trades in closing order (ties by id), replayed from a starting balance; the figures are those
// the page computed trade by trade from every row, to the bit: the same additions in the same
// order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/analysis_data.hpp"
#include "frame/selection_frame.hpp"
#include "store/selection.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis {

namespace {

constexpr std::int64_t kMostReplayed = 50000;
constexpr std::int64_t kMostColumns = 65536;
constexpr std::int64_t kMostWindow = 5000;

struct ViewSettings {
  std::int64_t limit = kMostReplayed;
  double balance = 10000.0;
  std::int64_t columns = 0;  // 0: no curve
  // Positions of the window, a negative one counted back from the last trade (-1).
  std::optional<std::int64_t> from;
  std::int64_t to = -1;
};

Result<ViewSettings> view_settings(const Json& p) {
  ViewSettings s;
  KOVRA_TRY(s.limit, methods::integer(p, "limit", kMostReplayed, 1, kMostReplayed));
  // Any finite balance above zero, as the page takes a typed one.
  KOVRA_TRY(s.balance, methods::number(p, "balance", 10000.0, std::nextafter(0.0, 1.0),
                                       std::numeric_limits<double>::max()));
  KOVRA_TRY(s.columns, methods::integer(p, "columns", 0, 0, kMostColumns));
  constexpr std::int64_t reach = 1'000'000'000;
  if (auto it = p.find("from"); it != p.end() && !it->is_null()) {
    KOVRA_TRY(s.from, methods::integer(p, "from", 0, -reach, reach));
  }
  KOVRA_TRY(s.to, methods::integer(p, "to", -1, -reach, reach));
  return s;
}

// The chart's second of a closing time: whole seconds, the earliest being 1.
std::int64_t chart_second(std::int64_t close_time) { return std::max<std::int64_t>(1, close_time); }

// A net profit the page could not read as a finite number counts as 0.
double profit_of(double p) { return std::isfinite(p) ? p : 0.0; }

struct Curve {
  std::vector<std::int64_t> times;
  std::vector<double> values;
};

// One point per chart second, holding the equity of its last trade with a finite equity.
Curve seconds_of(const store::TradeFrame& f, const std::vector<double>& equity) {
  Curve c;
  for (std::size_t i = 0; i < equity.size(); ++i) {
    if (!std::isfinite(equity[i])) continue;
    const std::int64_t t = chart_second(f.close_time[i]);
    if (!c.times.empty() && c.times.back() == t) {
      c.values.back() = equity[i];
    } else {
      c.times.push_back(t);
      c.values.push_back(equity[i]);
    }
  }
  return c;
}

// The points a line `columns` pixels wide draws alike: with more than four points a column, each
// column's run keeps its first, lowest, highest and last point (the first of equal extremes).
Json drawn_curve(const Curve& c, std::int64_t columns) {
  const std::size_t n = c.times.size();
  const auto cols = static_cast<std::size_t>(columns);
  std::vector<std::size_t> kept;
  if (n <= 4 * cols) {
    kept.resize(n);
    for (std::size_t i = 0; i < n; ++i) kept[i] = i;
  } else {
    kept.reserve(4 * cols);
    std::optional<std::size_t> last;
    for (std::size_t col = 0; col < cols; ++col) {
      const std::size_t from = col * n / cols;
      const std::size_t to = (col + 1) * n / cols;
      std::size_t lo = from;
      std::size_t hi = from;
      for (std::size_t i = from + 1; i < to; ++i) {
        if (c.values[i] < c.values[lo]) lo = i;
        if (c.values[i] > c.values[hi]) hi = i;
      }
      for (const std::size_t i : {from, std::min(lo, hi), std::max(lo, hi), to - 1}) {
        if (!last || i > *last) {
          kept.push_back(i);
          last = i;
        }
      }
    }
  }
  Json times = Json::array();
  Json values = Json::array();
  for (const std::size_t i : kept) {
    times.push_back(c.times[i]);
    values.push_back(c.values[i]);
  }
  return Json{{"time", std::move(times)}, {"equity", std::move(values)}};
}

// A window position: a negative one counts back from the end; clamped into the history.
std::int64_t place(std::int64_t at, std::int64_t n) {
  return std::clamp<std::int64_t>(at < 0 ? n + at : at, 0, n - 1);
}

Json replay_view(const store::TradeFrame& f, std::int64_t total, const ViewSettings& s) {
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(total, s.limit));
  Json out{{"total", total}, {"count", n}};
  if (n == 0) return out;

  // The running series, in the page's own steps.
  std::vector<double> cumulative(n), equity(n), peak(n), deepest_pct(n), deepest_amount(n);
  std::vector<std::int64_t> wins(n);
  double cum = 0;
  double top = s.balance;
  double worst_pct = 0;
  double worst_amount = 0;
  std::int64_t won = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double p = profit_of(f.profit_net[i]);
    cum += p;
    const double eq = s.balance + cum;
    if (eq > top) top = eq;
    const double dd = top > 0 ? (eq - top) / top : 0;
    if (dd < worst_pct) worst_pct = dd;
    if (eq - top < worst_amount) worst_amount = eq - top;
    if (p > 0) ++won;
    cumulative[i] = cum;
    equity[i] = eq;
    peak[i] = top;
    deepest_pct[i] = worst_pct;
    deepest_amount[i] = worst_amount;
    wins[i] = won;
  }

  const Curve seconds = seconds_of(f, equity);
  if (s.columns > 0) out["curve"] = drawn_curve(seconds, s.columns);

  if (s.from) {
    const auto count = static_cast<std::int64_t>(n);
    const std::int64_t first = place(*s.from, count);
    const std::int64_t last = std::min(place(s.to, count), first + kMostWindow - 1);
    Json times = Json::array(), profits = Json::array(), cums = Json::array(),
         peaks = Json::array(), pcts = Json::array(), amounts = Json::array(),
         won_so_far = Json::array(), second_end = Json::array();
    for (std::int64_t k = first; k <= last; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // The equity the position's chart second ends on: where the part still to come starts.
      const std::int64_t t = chart_second(f.close_time[i]);
      const auto at = std::lower_bound(seconds.times.begin(), seconds.times.end(), t);
      const bool held = at != seconds.times.end() && *at == t;
      times.push_back(format_utc(f.close_time[i]));
      profits.push_back(f.profit_net[i]);
      cums.push_back(cumulative[i]);
      peaks.push_back(peak[i]);
      pcts.push_back(deepest_pct[i]);
      amounts.push_back(deepest_amount[i]);
      won_so_far.push_back(wins[i]);
      second_end.push_back(held ? Json(seconds.values[at - seconds.times.begin()]) : Json(nullptr));
    }
    out["window"] = Json{{"from", first},
                         {"close_time_utc", std::move(times)},
                         {"profit_net", std::move(profits)},
                         {"cumulative", std::move(cums)},
                         {"peak", std::move(peaks)},
                         {"deepest_pct", std::move(pcts)},
                         {"deepest_amount", std::move(amounts)},
                         {"wins", std::move(won_so_far)},
                         {"second_equity", std::move(second_end)}};
  }
  return out;
}

}  // namespace

// Any selection replays, accounts of several currencies too: the time machine adds up the net
// profits as the trade list shows them.
KOVRA_ANALYSIS_ROWS(replay_view) {
  return {{"trades.replay_view",
           [](MethodContext& ctx, const Json& p) -> Result<Json> {
             KOVRA_TRY(const ViewSettings s, view_settings(p));
             KOVRA_TRY(auto conn, methods::connect(ctx));
             KOVRA_TRY(const auto selection, store::resolve_selection(conn.db(), p));
             KOVRA_TRY(const auto frame, selection_frame(ctx, conn.db(), selection));
             return replay_view(*frame, static_cast<std::int64_t>(frame->size()), s);
           },
           linear_bench(R"({"balance": 10000, "columns": 1000, "from": -512, "to": -1})")}};
}

}  // namespace kovra::engine::analysis
