// A selection set against a benchmark over aligned days, and the "benchmark.*" methods that set
// one selection against a reference line.
#include "analysis/benchmark.hpp"

#include <cmath>
#include <kovra/equity_floor.hpp>
#include <map>
#include <string>

#include "analysis/analysis_rows.hpp"
#include "common/day_text.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

constexpr double kTradingDays = 252.0;

bool weekday(std::int64_t day) {
  const auto w = ((day + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; 0 is Sunday
  return w != 0 && w != 6;
}

double mean_of(const std::vector<double>& v) {
  double m = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) m += (v[i] - m) / double(i + 1);
  return m;
}

// Sample covariance (n - 1).
double covariance(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = mean_of(a), mb = mean_of(b);
  double s = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) s += (a[i] - ma) * (b[i] - mb);
  return s / double(a.size() - 1);
}

Json finite_or_null(double v) { return std::isfinite(v) ? Json(v) : Json(); }

Json unavailable(const std::string& message, std::size_t days) {
  return {{"available", false}, {"message", message}, {"n_days", days}};
}

}  // namespace

DailyEquity daily_equity(const store::TradeFrame& f, double initial_balance) {
  DailyEquity out;
  out.start = initial_balance;
  if (f.empty()) return out;
  std::map<std::int64_t, double> by_day;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (std::isfinite(f.profit_net[i])) by_day[epoch_day(f.close_time[i])] += f.profit_net[i];
  if (by_day.empty()) return out;
  const std::int64_t first = by_day.begin()->first, last = by_day.rbegin()->first;
  if (last - first >= kMaxBenchmarkDays) return out;
  double equity = initial_balance;
  auto next = by_day.begin();
  for (std::int64_t day = first; day <= last; ++day) {
    const bool traded = next != by_day.end() && next->first == day;
    if (traded) equity += (next++)->second;
    if (!traded && !weekday(day)) continue;
    out.days.push_back(day);
    out.equity.push_back(equity);
  }
  return out;
}

Json benchmark_figures(const DailyEquity& p, const std::vector<double>& b) {
  const std::size_t n = p.days.size();
  if (n < 2 || b.size() != n) return unavailable("至少需要两个对齐的交易日才能与基准比较", n);
  std::vector<double> pr(n), excess(n);
  double before = p.start;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(before > 0.0) || !(p.equity[i] > 0.0))
      return unavailable(std::string(compute::kEquityAtOrBelowZero) + "，无法计算日收益率", n);
    pr[i] = p.equity[i] / before - 1.0;
    excess[i] = pr[i] - b[i];
    before = p.equity[i];
  }
  const double years = double(n) / kTradingDays;
  double bench_growth = 1.0;
  Json curve = Json::array();
  // The curves start at 100 on the weekday before the first aligned day.
  std::int64_t start_day = p.days.front() - 1;
  while (!weekday(start_day)) --start_day;
  curve.push_back({{"date", format_day(start_day)}, {"portfolio", 100.0}, {"benchmark", 100.0}});
  for (std::size_t i = 0; i < n; ++i) {
    bench_growth *= 1.0 + b[i];
    curve.push_back({{"date", format_day(p.days[i])},
                     {"portfolio", 100.0 * p.equity[i] / p.start},
                     {"benchmark", 100.0 * bench_growth}});
  }
  const double port_ann = std::pow(p.equity.back() / p.start, 1.0 / years) - 1.0;
  const double bench_ann = std::pow(bench_growth, 1.0 / years) - 1.0;
  const double var_b = covariance(b, b);
  // Alpha is the mean daily return left after the benchmark's share (beta times its return),
  // compounded over a year as the annual returns beside it are, so it never falls below -100 %.
  // Against a benchmark that does not move, beta (cov / var) is undefined and nothing is taken
  // out: alpha is the excess return itself.
  const double beta = var_b > 0.0 ? covariance(pr, b) / var_b : NAN;
  double alpha = port_ann - bench_ann;
  if (std::isfinite(beta)) {
    std::vector<double> left(n);
    for (std::size_t i = 0; i < n; ++i) left[i] = pr[i] - beta * b[i];
    alpha = std::pow(1.0 + mean_of(left), kTradingDays) - 1.0;
  }
  const double te = std::sqrt(covariance(excess, excess)) * std::sqrt(kTradingDays);
  const double ir = te > 0.0 ? mean_of(excess) * kTradingDays / te : NAN;
  return {{"available", true},
          {"n_days", n},
          {"alpha_annualized", finite_or_null(alpha)},
          {"beta", finite_or_null(beta)},
          {"tracking_error_annualized", finite_or_null(te)},
          {"information_ratio", finite_or_null(ir)},
          {"portfolio_return_annualized", finite_or_null(port_ann)},
          {"benchmark_return_annualized", finite_or_null(bench_ann)},
          {"excess_return_annualized", finite_or_null(port_ann - bench_ann)},
          {"comparison_curve", std::move(curve)},
          {"start_date", format_day(p.days.front())},
          {"end_date", format_day(p.days.back())}};
}

namespace {

struct Benchmark {
  const char* id;
  const char* name;
};
// Market series are not bundled with the workspace: the zero-growth line is the one benchmark
// whose every figure is known without them.
constexpr Benchmark kBenchmarks[] = {{"flat", "零增长基准线"}};

Result<Json> list_benchmarks(MethodContext&, const Json&) {
  Json list = Json::array();
  for (const Benchmark& b : kBenchmarks)
    list.push_back({{"id", b.id}, {"name", b.name}, {"is_real_market", false}});
  return Json{{"benchmarks", std::move(list)}};
}

Result<std::string> benchmark_id(const Json& p) {
  const auto it = p.find("benchmark_id");
  if (it == p.end() || it->is_null()) return std::string("flat");
  if (!it->is_string()) return invalid_params("benchmark_id must be a text");
  return it->get<std::string>();
}

Result<Json> benchmark_compare(const AnalysisData& data, const std::string& id) {
  if (id != "flat") {
    return Json{{"available", false},
                {"benchmark_id", id},
                {"message", "未知的基准：" + id},
                {"benchmark_is_real_market", false}};
  }
  const analysis::DailyEquity equity = analysis::daily_equity(data.frame(), data.initial_balance);
  Json out = analysis::benchmark_figures(equity, std::vector<double>(equity.days.size(), 0.0));
  out["benchmark_id"] = id;
  out["benchmark_is_real_market"] = false;
  out["benchmark_note"] = "零增长参考线：每个交易日收益为 0，不是市场数据。";
  out["initial_balance"] = data.initial_balance;
  return out;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(benchmark) {
  return {
      {"benchmark.list", list_benchmarks, linear_bench()},
      {"benchmark.compare", methods::over_selection(benchmark_id, benchmark_compare),
       linear_bench(R"({"benchmark_id": "flat"})")},
  };
}

}  // namespace kovra::engine::analysis
