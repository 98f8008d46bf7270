// The accounts of a selection as the portfolio search reads them: each account's day returns over
// the days on which any of them closed a trade, its starting capital and its own figures.
#include "analysis/account_returns.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/numeric.hpp>
#include <map>

#include "common/time_text.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

// A day cannot lose more than the balance; the search refuses returns beyond a million-fold.
constexpr double kMinReturn = -1.0, kMaxReturn = 1000000.0;

double capital_of(const Json& caller, const std::string& id, double fallback) {
  const auto c = caller.find("constraints");
  if (c == caller.end() || !c->is_object()) return fallback;
  const auto b = c->find("initial_balances");
  if (b == c->end() || !b->is_object()) return fallback;
  const auto v = b->find(id);
  if (v == b->end() || !v->is_number()) return fallback;
  const double x = v->get<double>();
  return std::isfinite(x) && x > 0.0 && x <= 1e15 ? x : fallback;
}

Json figure(const Json& metrics, const char* key, int digits) {
  const auto it = metrics.find(key);
  return it != metrics.end() && it->is_number()
             ? compute::json_f64(compute::round_away(it->get<double>(), digits))
             : Json();
}

// Net profit, drawdown, Sharpe and Calmar of one account as traded, by the functions the dashboard
// reads them from: its trades on their own balance, shown as there.
Json account_figures(const std::string& id, const store::TradeFrame& f,
                     std::span<const std::size_t> rows, double capital) {
  const Json m = shown_metrics(metrics_of_rows(f, rows, capital));
  return Json{{"account_id", id},
              {"net_profit", figure(m, "net_profit", 2)},
              {"max_dd_pct", figure(m, "max_drawdown_pct", 2)},
              {"sharpe", figure(m, "sharpe", 4)},
              {"calmar", figure(m, "calmar", 4)}};
}

}  // namespace

AccountReturns account_returns(const AnalysisData& d, const Json& caller) {
  const store::TradeFrame& f = d.frame();
  AccountReturns out;
  out.ids = d.selection.account_ids;
  std::map<std::string, std::size_t, std::less<>> index;
  for (std::size_t a = 0; a < out.ids.size(); ++a) index.emplace(out.ids[a], a);
  std::vector<std::size_t> account_of(f.size());
  std::map<std::int64_t, std::size_t> days;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::string& id = f.account_of(i);
    auto [at, added] = index.emplace(id, out.ids.size());
    if (added) out.ids.push_back(id);
    account_of[i] = at->second;
    days.emplace(epoch_day(f.close_time[i]), 0);
  }
  std::size_t position = 0;
  for (auto& [day, slot] : days) slot = position++;
  const std::size_t n = out.ids.size();
  std::vector<std::vector<double>> pnl(n, std::vector<double>(days.size(), 0.0));
  std::vector<std::vector<std::size_t>> rows(n);
  for (std::size_t i = 0; i < f.size(); ++i) {
    pnl[account_of[i]][days.at(epoch_day(f.close_time[i]))] += f.profit_net[i];
    rows[account_of[i]].push_back(i);
  }
  out.returns.resize(n);
  for (std::size_t a = 0; a < n; ++a) {
    const double capital = capital_of(caller, out.ids[a], d.initial_balance);
    out.balances.push_back(capital);
    double balance = capital;
    std::vector<double>& row = out.returns[a];
    row.reserve(days.size());
    for (double p : pnl[a]) {
      const double r = balance > 0.0 ? p / balance : 0.0;
      row.push_back(std::isfinite(r) ? std::clamp(r, kMinReturn, kMaxReturn) : 0.0);
      balance += p;
    }
    out.stats.push_back(account_figures(out.ids[a], f, rows[a], capital));
  }
  return out;
}

}  // namespace kovra::engine::analysis
