// The monthly methods: year-by-month returns on the running balance, autocorrelation of monthly
// results, and trade frequency per week and month.
#include <cmath>
#include <map>
#include <utility>

#include "kovra/numeric.hpp"
#include "method_rows.hpp"
#include "monthly_params.hpp"

namespace kovra::compute {
namespace {

// Return of pnl on a balance that may have turned negative; 0 on a vanished balance.
double month_return(double pnl, double balance) {
  if (balance > 0) return pnl / balance * 100.0;
  if (std::fabs(balance) > 1e-9) return pnl / std::fabs(balance) * 100.0;
  return 0.0;
}

Json compute_monthly_returns(const monthly::Request& p) {
  Json months = Json::array();
  for (int m = 1; m <= 12; ++m) months.push_back(m);
  if (p.profit_net.empty()) {
    return Json{{"matrix", Json::array()},
                {"months", months},
                {"years", Json::array()},
                {"ytd", Json::array()}};
  }
  std::map<std::pair<std::int64_t, std::int64_t>, double> pnl_by_month;
  for (std::size_t i = 0; i < p.profit_net.size(); ++i) {
    auto [it, fresh] = pnl_by_month.try_emplace({p.year[i], p.month[i]}, 0.0);
    it->second += p.profit_net[i];
  }
  Json matrix = Json::array(), years = Json::array(), ytd = Json::array();
  double balance = p.initial_balance;
  for (auto it = pnl_by_month.begin(); it != pnl_by_month.end();) {
    const std::int64_t year = it->first.first;
    const double start = balance;
    double year_pnl = -0.0;
    Json cells = Json::array();
    for (std::int64_t m = 1; m <= 12; ++m) {
      double pnl = 0.0;
      if (it != pnl_by_month.end() && it->first == std::make_pair(year, m)) pnl = (it++)->second;
      cells.push_back(Json{{"month", m},
                           {"pnl", json_f64(pnl)},
                           {"return_pct", json_f64(month_return(pnl, balance))}});
      balance += pnl;
      year_pnl += pnl;
    }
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

double mean_of(const std::vector<double>& x, std::size_t from, std::size_t count) {
  double s = -0.0;
  for (std::size_t i = 0; i < count; ++i) s += x[from + i];
  return s / static_cast<double>(count);
}

// Pearson correlation of x with itself shifted by k; 0 when the head or the tail is constant.
double lag_correlation(const std::vector<double>& x, std::size_t k) {
  const std::size_t c = x.size() - k;
  const double head_mean = mean_of(x, 0, c), tail_mean = mean_of(x, k, c);
  double prod = 0.0, tail_sq = 0.0, head_sq = 0.0;
  for (std::size_t i = 0; i < c; ++i) {
    const double t = x[k + i] - tail_mean, h = x[i] - head_mean;
    prod += t * h;
    tail_sq += t * t;
    head_sq += h * h;
  }
  const double r = prod / (std::sqrt(head_sq) * std::sqrt(tail_sq));
  return std::isfinite(r) ? r : 0.0;
}

Json compute_monthly_autocorr(const MonthlyParams& p) {
  if (p.profit_net.empty()) {
    return Json{{"interpretation", "n/a"}, {"lags", Json::object()}, {"n_months", 0}};
  }
  std::map<std::string, double> by_label;
  for (std::size_t i = 0; i < p.profit_net.size(); ++i) {
    auto [it, fresh] = by_label.try_emplace(p.month_period[i], 0.0);
    it->second += p.profit_net[i];
  }
  std::vector<double> x;
  x.reserve(by_label.size());
  for (const auto& [label, sum] : by_label) x.push_back(sum);
  const std::size_t n = x.size();
  const auto max_lag = static_cast<std::size_t>(p.max_lag);
  if (n < max_lag + 2) {
    return Json{{"interpretation", "样本不足"}, {"lags", Json::object()}, {"n_months", n}};
  }
  const double threshold = 2.0 / std::sqrt(static_cast<double>(n));
  Json lags = Json::object();
  double lag1 = 0.0;
  for (std::size_t k = 1; k <= max_lag; ++k) {
    const double r = lag_correlation(x, k);
    if (k == 1) lag1 = r;
    lags["lag_" + std::to_string(k)] = Json{{"autocorrelation", json_f64(round_to(r, 4))},
                                            {"lag", k},
                                            {"significant", std::fabs(r) > threshold}};
  }
  const char* interpretation = lag1 > 0.3 ? "月度正自相关较强：盈利月倾向于连续出现"
                               : lag1 < -0.3 ? "月度负自相关：盈利月与亏损月倾向于交替"
                                             : "月度自相关较弱：月度间相对独立";
  return Json{{"interpretation", interpretation}, {"lags", std::move(lags)}, {"n_months", n}};
}

std::map<std::string, std::uint64_t> count_by(const std::vector<std::string>& labels) {
  std::map<std::string, std::uint64_t> counts;
  for (const std::string& l : labels) ++counts[l];
  return counts;
}

double average_count(const std::map<std::string, std::uint64_t>& counts) {
  double total = -0.0;
  for (const auto& [label, c] : counts) total += static_cast<double>(c);
  return round_to(total / static_cast<double>(counts.size()), 1);
}

const char* frequency_trend(const std::map<std::string, std::uint64_t>& monthly) {
  const std::size_t m = monthly.size();
  if (m < 3) return "stable";
  std::vector<double> y;
  y.reserve(m);
  for (const auto& [label, c] : monthly) y.push_back(static_cast<double>(c));
  double x_sum = -0.0, y_sum = -0.0;
  for (std::size_t i = 0; i < m; ++i) x_sum += static_cast<double>(i), y_sum += y[i];
  const double mx = x_sum / static_cast<double>(m), my = y_sum / static_cast<double>(m);
  double sxy = 0.0, sxx = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    const double dx = static_cast<double>(i) - mx;
    sxy += dx * (y[i] - my);
    sxx += dx * dx;
  }
  if (!(my > 0)) return "stable";
  const double relative = (sxy / sxx) / my;
  if (relative > 0.05) return "increasing";
  if (relative < -0.05) return "decreasing";
  return "stable";
}

Json period_counts(const std::map<std::string, std::uint64_t>& counts, std::size_t last) {
  Json out = Json::array();
  std::size_t skip = counts.size() > last ? counts.size() - last : 0;
  for (const auto& [label, c] : counts) {
    if (skip > 0) {
      --skip;
      continue;
    }
    out.push_back(Json{{"count", c}, {"period", label}});
  }
  return out;
}

Json compute_frequency_trend(const MonthlyParams& p) {
  if (p.profit_net.empty()) {
    return Json{{"monthly", Json::array()}, {"trend", "n/a"}, {"weekly", Json::array()}};
  }
  const auto weekly = count_by(p.week_period);
  const auto monthly = count_by(p.month_period);
  return Json{{"avg_trades_per_month", json_f64(average_count(monthly))},
              {"avg_trades_per_week", json_f64(average_count(weekly))},
              {"monthly", period_counts(monthly, monthly.size())},
              {"trend", frequency_trend(monthly)},
              {"weekly", period_counts(weekly, 52)}};
}

}  // namespace

JsonResult monthly::compute_returns(const Request& request) {
  if (auto e = check_monthly_request(request)) return *e;
  return compute_monthly_returns(request);
}

namespace {

JsonResult handle_monthly_returns_compute(const Json& params) {
  KOVRA_TRY(auto p, read_monthly_params(params));
  return monthly::compute_returns(p.request());
}

JsonResult handle_monthly_autocorr_compute(const Json& params) {
  KOVRA_TRY(auto p, read_monthly_params(params));
  return compute_monthly_autocorr(p);
}

JsonResult handle_frequency_trend_compute(const Json& params) {
  KOVRA_TRY(auto p, read_monthly_params(params));
  return compute_frequency_trend(p);
}

JsonResult handle_monthly_full_compute(const Json& params) {
  KOVRA_TRY(auto p, read_monthly_params(params));
  Json out = compute_monthly_returns(p.request());
  out["autocorrelation"] = compute_monthly_autocorr(p);
  out["frequency_trend"] = compute_frequency_trend(p);
  return out;
}

}  // namespace

std::span<const MethodEntry> monthly_method_rows() {
  static constexpr MethodEntry kRows[] = {
      {"monthly_returns.compute", "profit_net", &handle_monthly_returns_compute},
      {"monthly_autocorr.compute", "profit_net", &handle_monthly_autocorr_compute},
      {"frequency_trend.compute", "profit_net", &handle_frequency_trend_compute},
      {"monthly_full.compute", "profit_net", &handle_monthly_full_compute},
  };
  return kRows;
}

}  // namespace kovra::compute
