// The monthly methods: year-by-month returns on the running balance, autocorrelation of monthly
// results, and trade frequency per week and month.
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kovra/numeric.hpp"
#include "kovra/timestamps.hpp"
#include "method_rows.hpp"
#include "monthly_params.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

// Return of pnl on a balance that may have turned negative; 0 on a vanished balance.
double month_return(double pnl, double balance) {
  if (balance > 0) return pnl / balance * 100.0;
  // Dividing by the magnitude keeps the sign of the result: a gain of 50 on a balance of -200
  // reads +25, where plain division would give -25.
  if (std::fabs(balance) > 1e-9) return pnl / std::fabs(balance) * 100.0;
  // Reached for zero and for negative balances no larger than 1e-9 in size, where a quotient would
  // explode.
  return 0.0;
}

// Carries one balance through all months in calendar order, across year ends. year and month are
// indexed alongside profit_net, so the columns must have passed check_monthly_request.
Json compute_monthly_returns(const monthly::Request& p) {
  Json months = Json::array();
  for (int m = 1; m <= 12; ++m) months.push_back(m);
  // Without trades the month headings are still returned, so the reply keeps its four keys.
  if (p.profit_net.empty()) {
    return Json{{"matrix", Json::array()},
                {"months", months},
                {"years", Json::array()},
                {"ytd", Json::array()}};
  }
  // The ordered map sorts by year and then month, so the trades themselves may come in any order.
  std::map<std::pair<std::int64_t, std::int64_t>, double> pnl_by_month;
  for (std::size_t i = 0; i < p.profit_net.size(); ++i) {
    auto [it, fresh] = pnl_by_month.try_emplace({p.year[i], p.month[i]}, 0.0);
    it->second += p.profit_net[i];
  }
  Json matrix = Json::array(), years = Json::array(), ytd = Json::array();
  double balance = p.initial_balance;
  // The loop header has no increment, because the inner loop advances it past each month it uses.
  // This ends only if every month is within 1 to 12; a key outside that range would never be
  // consumed. Years without trades get no row, so trades in 2021 and 2023 give two rows.
  for (auto it = pnl_by_month.begin(); it != pnl_by_month.end();) {
    const std::int64_t year = it->first.first;
    const double start = balance;
    double year_pnl = -0.0;
    Json cells = Json::array();
    for (std::int64_t m = 1; m <= 12; ++m) {
      double pnl = 0.0;
      // A month without trades keeps a pnl of 0 and leaves the iterator where it is, so every row
      // has twelve cells.
      if (it != pnl_by_month.end() && it->first == std::make_pair(year, m)) pnl = (it++)->second;
      cells.push_back(Json{{"month", m},
                           {"pnl", json_f64(pnl)},
                           {"return_pct", json_f64(month_return(pnl, balance))}});
      // The balance moves only after the cell is written, so each return is measured on the
      // balance before that month. From 1000, a January of +100 reads 10% and a February of +55 on
      // 1100 reads 5%.
      balance += pnl;
      year_pnl += pnl;
    }
    // The year is measured on its opening balance, not by adding the monthly percentages: 1000
    // growing to 1155 gives 15.5%, while the months of 10% and 5% add up to 15%.
    const double year_return =
        std::fabs(start) > 1e-9 ? (balance - start) / std::fabs(start) * 100.0 : 0.0;
    matrix.push_back(Json{{"cells", std::move(cells)},
                          {"year", year},
                          {"year_pnl", json_f64(year_pnl)},
                          {"year_return_pct", json_f64(year_return)}});
    years.push_back(year);
    ytd.push_back(
        Json{{"pnl", json_f64(year_pnl)}, {"return_pct", json_f64(year_return)}, {"year", year}});
  }
  return Json{{"matrix", std::move(matrix)},
              {"months", std::move(months)},
              {"years", std::move(years)},
              {"ytd", std::move(ytd)}};
}

// count must be above zero and from + count must not pass the end of x; neither is checked here.
double mean_of(const std::vector<double>& x, std::size_t from, std::size_t count) {
  double s = -0.0;
  for (std::size_t i = 0; i < count; ++i) s += x[from + i];
  return s / static_cast<double>(count);
}

// Pearson correlation of x with itself shifted by k; 0 when the head or the tail is constant.
double lag_correlation(const std::vector<double>& x, std::size_t k) {
  // The subtraction is unsigned, so k must not exceed the size; the length test in
  // compute_monthly_autocorr leaves at least two pairs. With six values and k = 2, the head is
  // x[0] to x[3] and the tail x[2] to x[5].
  const std::size_t c = x.size() - k;
  // Head and tail each get their own mean, as they are treated as two separate samples.
  const double head_mean = mean_of(x, 0, c), tail_mean = mean_of(x, k, c);
  double prod = 0.0, tail_sq = 0.0, head_sq = 0.0;
  for (std::size_t i = 0; i < c; ++i) {
    const double t = x[k + i] - tail_mean, h = x[i] - head_mean;
    prod += t * h;
    tail_sq += t * t;
    head_sq += h * h;
  }
  // Taking the roots separately avoids multiplying two large sums of squares, which could overflow
  // though each is finite.
  const double r = prod / (std::sqrt(head_sq) * std::sqrt(tail_sq));
  // A constant side makes this 0 / 0, and the NaN becomes 0.
  return std::isfinite(r) ? r : 0.0;
}

// Per period, in label order: the label, the sum of the results and the count of trades.
struct PeriodTotals {
  // The three vectors run in parallel: index i means the same period in each.
  std::vector<std::string> labels;
  std::vector<double> pnl;
  std::vector<std::uint64_t> count;
};

// Gathers the trades by `key_of(i)` in key order, each key named by `label_of(key)`. Trades come
// mostly in close order, so the last period found is tried first.
template <typename Key, typename KeyOf, typename LabelOf>
PeriodTotals period_totals(std::span<const double> pnl, KeyOf&& key_of, LabelOf&& label_of) {
  std::map<Key, std::pair<double, std::uint64_t>> by_key;
  // end() stands for "no period yet". Map iterators stay valid when other keys are inserted, so
  // last can be kept between trades.
  auto last = by_key.end();
  for (std::size_t i = 0; i < pnl.size(); ++i) {
    const Key key = key_of(i);
    if (last == by_key.end() || last->first != key) {
      // A key seen before returns its existing entry, so trades that go back to an earlier period
      // still add to its totals.
      last = by_key.try_emplace(key, 0.0, std::uint64_t{0}).first;
    }
    last->second.first += pnl[i];
    ++last->second.second;
  }
  PeriodTotals out;
  for (auto& [key, totals] : by_key) {
    // Labels are made here, once per period, rather than once per trade.
    out.labels.push_back(label_of(key));
    out.pnl.push_back(totals.first);
    out.count.push_back(totals.second);
  }
  return out;
}

// The periods of the JSON form: its own labels.
PeriodTotals label_totals(std::span<const double> pnl, const std::vector<std::string>& labels) {
  // The map keys are views into labels, which must therefore live through the call and hold an
  // entry for each trade. The second lambda copies the text, so the result owns its labels.
  return period_totals<std::string_view>(
      pnl, [&](std::size_t i) { return std::string_view(labels[i]); },
      [](std::string_view l) { return std::string(l); });
}

// "YYYY-MM" sorts as (year, month) does for years 1..9999.
PeriodTotals month_totals(const monthly::Request& r) {
  return period_totals<std::pair<std::int64_t, std::int64_t>>(
      r.profit_net, [&](std::size_t i) { return std::pair(r.year[i], r.month[i]); },
      [](const auto& ym) { return month_label(ym.first, ym.second); });
}

// "YYYY-MM-DD/YYYY-MM-DD" sorts as its Monday does for years 1..9999.
PeriodTotals week_totals(const monthly::Request& r) {
  return period_totals<std::int64_t>(
      r.profit_net, [&](std::size_t i) { return r.week_monday[i]; },
      [](std::int64_t monday) {
        // Days become seconds for the formatter, and the first ten characters are the date. Monday
        // plus 6 is the Sunday: epoch day 4 gives 1970-01-05/1970-01-11.
        return format_epoch_seconds(monday * 86400).substr(0, 10) + "/" +
               format_epoch_seconds((monday + 6) * 86400).substr(0, 10);
      });
}

// The series holds only months that have trades. A lag therefore counts entries, not calendar
// months: with trades in January and March alone, lag 1 pairs those two.
Json compute_monthly_autocorr(const PeriodTotals& months, std::int64_t max_lag_param) {
  if (months.labels.empty()) {
    return Json{{"interpretation", "n/a"}, {"lags", Json::object()}, {"n_months", 0}};
  }
  const std::vector<double>& x = months.pnl;
  const std::size_t n = x.size();
  // The cast relies on a positive lag, which check_max_lag ensures.
  const auto max_lag = static_cast<std::size_t>(max_lag_param);
  // Leaves at least two pairs at the longest lag: max_lag 3 needs 5 months.
  if (n < max_lag + 2) {
    return Json{{"interpretation", "样本不足"}, {"lags", Json::object()}, {"n_months", n}};
  }
  // The usual approximate 95% band for an uncorrelated series, so 16 months give a threshold of
  // 0.5.
  const double threshold = 2.0 / std::sqrt(static_cast<double>(n));
  Json lags = Json::object();
  double lag1 = 0.0;
  for (std::size_t k = 1; k <= max_lag; ++k) {
    const double r = lag_correlation(x, k);
    if (k == 1) lag1 = r;
    // Only the reported value is rounded; significance is tested on the full r, so a value near
    // the threshold can look equal to it and still be significant.
    lags["lag_" + std::to_string(k)] = Json{{"autocorrelation", json_f64(round_to(r, 4))},
                                            {"lag", k},
                                            {"significant", std::fabs(r) > threshold}};
  }
  // The wording depends on lag 1 alone and on fixed bounds of 0.3, whether or not that lag is
  // marked significant.
  const char* interpretation = lag1 > 0.3 ? "月度正自相关较强：盈利月倾向于连续出现"
                               : lag1 < -0.3 ? "月度负自相关：盈利月与亏损月倾向于交替"
                                             : "月度自相关较弱：月度间相对独立";
  return Json{{"interpretation", interpretation}, {"lags", std::move(lags)}, {"n_months", n}};
}

// Averages over periods that have trades, so idle weeks and months do not lower it: counts 3, 4
// and 4 give 3.7. Needs at least one period.
double average_count(const PeriodTotals& periods) {
  double total = -0.0;
  for (const std::uint64_t c : periods.count) total += static_cast<double>(c);
  return round_to(total / static_cast<double>(periods.count.size()), 1);
}

// Fits a least-squares line through the counts by position and compares its slope with the mean
// count.
const char* frequency_trend(const PeriodTotals& monthly) {
  const std::size_t m = monthly.count.size();
  if (m < 3) return "stable";
  double x_sum = -0.0, y_sum = -0.0;
  for (std::size_t i = 0; i < m; ++i) {
    x_sum += static_cast<double>(i), y_sum += static_cast<double>(monthly.count[i]);
  }
  const double mx = x_sum / static_cast<double>(m), my = y_sum / static_cast<double>(m);
  double sxy = 0.0, sxx = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    const double dx = static_cast<double>(i) - mx;
    sxy += dx * (static_cast<double>(monthly.count[i]) - my);
    sxx += dx * dx;
  }
  if (!(my > 0)) return "stable";
  // The slope becomes a fraction of the mean count per month, so the 5% bounds suit any trading
  // volume. Counts 10, 12 and 14 give sxy 4 and sxx 2, a slope of 2 on a mean of 12, about 0.17,
  // hence "increasing".
  const double relative = (sxy / sxx) / my;
  if (relative > 0.05) return "increasing";
  if (relative < -0.05) return "decreasing";
  return "stable";
}

// The last `last` periods.
Json period_counts(const PeriodTotals& periods, std::size_t last) {
  Json out = Json::array();
  const std::size_t n = periods.count.size();
  // The comparison comes before the subtraction because the sizes are unsigned: 60 periods with
  // last 52 start at index 8, and 10 periods start at 0.
  for (std::size_t i = n > last ? n - last : 0; i < n; ++i) {
    out.push_back(Json{{"count", periods.count[i]}, {"period", periods.labels[i]}});
  }
  return out;
}

Json compute_frequency_trend(const PeriodTotals& monthly, const PeriodTotals& weekly) {
  if (monthly.labels.empty()) {
    return Json{{"monthly", Json::array()}, {"trend", "n/a"}, {"weekly", Json::array()}};
  }
  // The weekly average covers all weeks, although only the latest 52 are listed. Both totals come
  // from the same trades, so weekly is not empty when monthly is not.
  return Json{{"avg_trades_per_month", json_f64(average_count(monthly))},
              {"avg_trades_per_week", json_f64(average_count(weekly))},
              {"monthly", period_counts(monthly, monthly.count.size())},
              {"trend", frequency_trend(monthly)},
              {"weekly", period_counts(weekly, 52)}};
}

// The returns object stays at the top level, and the other two results are nested in it under
// their own keys.
Json compute_full(const monthly::Request& r, const PeriodTotals& months,
                  const PeriodTotals& weeks) {
  Json out = compute_monthly_returns(r);
  out["autocorrelation"] = compute_monthly_autocorr(months, r.max_lag);
  out["frequency_trend"] = compute_frequency_trend(months, weeks);
  return out;
}

}  // namespace

JsonResult monthly::compute_returns(const Request& request) {
  // Must come first: the calculation indexes the columns by position and needs months within 1 to
  // 12 to finish.
  if (auto e = check_monthly_request(request)) return *e;
  return compute_monthly_returns(request);
}

JsonResult monthly::compute_autocorr(const Request& request) {
  if (auto e = check_monthly_request(request)) return *e;
  return compute_monthly_autocorr(month_totals(request), request.max_lag);
}

JsonResult monthly::compute_frequency_trend(const Request& request) {
  if (auto e = check_monthly_request(request)) return *e;
  // The week column has its own check because only this method and compute_full read it; the other
  // two accept a request without it.
  if (auto e = check_week_mondays(request)) return *e;
  return compute_frequency_trend(month_totals(request), week_totals(request));
}

JsonResult monthly::compute_full(const Request& request) {
  if (auto e = check_monthly_request(request)) return *e;
  if (auto e = check_week_mondays(request)) return *e;
  return compute_full(request, month_totals(request), week_totals(request));
}

namespace {

Check read_monthly(const Json& params, MonthlyParams& owned, monthly::Request& request) {
  KOVRA_TRY(owned, read_monthly_params(params));
  request = owned.request();
  return std::nullopt;
}

// The JSON form carries its own period labels: its periods are those labels' totals.
JsonResult autocorr_of_labels(const MonthlyParams& p, const monthly::Request&) {
  // read_monthly_params has already matched each month_period with month_label of its year and
  // month, so these totals equal those of month_totals.
  return compute_monthly_autocorr(label_totals(p.profit_net, p.month_period), p.max_lag);
}

JsonResult frequency_trend_of_labels(const MonthlyParams& p, const monthly::Request&) {
  return compute_frequency_trend(label_totals(p.profit_net, p.month_period),
                                 label_totals(p.profit_net, p.week_period));
}

JsonResult full_of_labels(const MonthlyParams& p, const monthly::Request& request) {
  // The returns still come from year and month in the request; the labels feed only
  // autocorrelation and frequency.
  return compute_full(request, label_totals(p.profit_net, p.month_period),
                      label_totals(p.profit_net, p.week_period));
}

// The last member, where given, computes from the labels of the JSON form. The returns row has
// none, as its method reads no period labels.
constexpr TypedRow<MonthlyParams, monthly::Request> kMonthlyRows[] = {
    {"monthly_returns.compute",
     "profit_net",
     read_monthly,
     monthly::compute_returns,
     {},
     {.engine_name = "metrics.monthly_returns"}},
    {"monthly_autocorr.compute",
     "profit_net",
     read_monthly,
     monthly::compute_autocorr,
     {},
     {.engine_name = "strategy.monthly_autocorrelation",
      .bench = {BenchClass::Linear, R"({"max_lag": 3})"}},
     autocorr_of_labels},
    {"frequency_trend.compute",
     "profit_net",
     read_monthly,
     monthly::compute_frequency_trend,
     {},
     {.engine_name = "strategy.frequency_trend", .bench = {BenchClass::Linear}},
     frequency_trend_of_labels},
    {"monthly_full.compute",
     "profit_net",
     read_monthly,
     monthly::compute_full,
     {},
     {.engine_name = "strategy.monthly_full", .bench = {BenchClass::Linear}},
     full_of_labels},
};

}  // namespace

std::span<const MethodEntry> monthly_method_rows() {
  // Static storage is needed because the returned span only points at the entries.
  static constexpr auto kEntries = method_entries<kMonthlyRows>();
  return kEntries;
}

}  // namespace kovra::compute
