// The "packs.*" methods: the figures a page needs at once, gathered in one call over one selection.
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <kovra/parallel.hpp>
#include <memory>
#include <optional>

#include "analysis/analysis_parts.hpp"
#include "analysis/correlation.hpp"
#include "analysis/daily_pack.hpp"
#include "analysis/drawdown.hpp"
#include "common/json_number.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "core_bridge/core_bridge.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine::methods {

namespace {

// The pages that read the pack's drawdown periods show the deepest 20 at most (and count them
// by `drawdown_count`); a history of a quarter of a million trades has tens of thousands of
// periods, which would make the pack megabytes long. "metrics.drawdown" carries every period.
constexpr std::size_t kPackDrawdownPeriods = 100;

// Runs the pieces of work side by side on the compute pool's threads and returns when all are
// done. Those threads live as long as the engine and keep the memory they worked in for the next
// call, where threads made for one call would start afresh.
template <class... Work>
void side_by_side(Work&&... work) {
  compute::compute_pool().execute([&] {
    tbb::task_group group;
    (group.run([&work] { work(); }), ...);
    group.wait();
  });
}

Result<Json> core_pack(const analysis::AnalysisData& d, const Json&) {
  // The members are independent computations over one read-only trade frame.
  std::optional<Result<Json>> metrics, sessions, monthly, distribution;
  Json drawdown_analysis;
  side_by_side(
      [&] { sessions = analysis::sessions_of(d); }, [&] { monthly = analysis::monthly_of(d); },
      [&] {
        distribution = analysis::distribution_of(d, Json{{"by", "profit"}, {"bins", 50}});
      },
      [&] {
        drawdown_analysis =
            analysis::drawdown_analysis(d.frame(), d.initial_balance, 5000, kPackDrawdownPeriods);
      },
      [&] { metrics = analysis::basic_metrics(d); });
  if (!*metrics) return std::move(*metrics);
  for (auto* m : {&sessions, &monthly, &distribution}) {
    if (!**m) return std::move(**m);
  }
  Json drawdown = analysis::drawdown_of(std::move(drawdown_analysis), **metrics);
  return Json{{"metrics", std::move(**metrics)},     {"sessions", std::move(**sessions)},
              {"monthly", std::move(**monthly)},     {"distribution", std::move(**distribution)},
              {"drawdown", std::move(drawdown)},     {"trade_count", d.frame().size()},
              {"initial_balance", d.initial_balance}};
}

Result<Json> risk_pack(const analysis::AnalysisData& d, const Json&) {
  std::optional<Result<Json>> advanced, excursions;
  side_by_side([&] { excursions = analysis::mfe_mae_of(d); },
               [&] { advanced = analysis::risk_of(d); });
  if (!*advanced) return std::move(*advanced);
  if (!*excursions) return std::move(*excursions);
  return Json{{"advanced", std::move(**advanced)},
              {"mfe_mae", std::move(**excursions)},
              {"trade_count", d.frame().size()}};
}

Result<Json> daily(const analysis::AnalysisData& data, const Json&) {
  return analysis::daily_pack(data);
}

Result<Json> strategy(const analysis::AnalysisData& data, const Json&) {
  return analysis::strategy_pack(data);
}

// Each account on its own and all of them together, with the correlation of their day results.
Result<Json> portfolio(MethodContext& ctx, const Json& p) {
  auto ids = p.find("account_ids");
  if (ids == p.end() || !ids->is_array() || ids->empty()) {
    return invalid_params("account_ids must be a non-empty list of account ids");
  }
  // Each account is read and analysed on its own, and the correlation is pairwise: bound the work.
  constexpr std::size_t kMaxPortfolioAccounts = 100;
  if (ids->size() > kMaxPortfolioAccounts) {
    return invalid_params("account_ids must hold at most " + std::to_string(kMaxPortfolioAccounts) +
                          " accounts");
  }
  for (std::size_t i = 0; i < ids->size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if ((*ids)[i] == (*ids)[j]) return invalid_params("account_ids must not repeat an account");
    }
  }
  KOVRA_TRY(const double default_balance, number(p, "initial_balance", 10000.0, 1.0, 1e15));
  const Json balances = p.value("initial_balances", Json(nullptr));
  if (!balances.is_null() && !balances.is_object()) {
    return invalid_params("initial_balances must be an object or null");
  }
  Json accounts = Json::array();
  std::vector<std::string> names;
  std::vector<analysis::DailyResults> day_pnl;
  double combined_balance = 0.0;
  Json combined_params = {{"filter", p.value("filter", Json(nullptr))}};
  store::TradeFrame all;
  for (const auto& id : *ids) {
    if (!id.is_string()) return invalid_params("account_ids must hold strings");
    double balance = default_balance;
    if (balances.is_object() && balances.contains(id.get<std::string>())) {
      const Json& b = balances[id.get<std::string>()];
      if (!b.is_number() || !(b.get<double>() >= 1.0)) {
        return invalid_params("initial_balances values must be numbers of at least 1");
      }
      balance = b.get<double>();
    }
    Json one = {
        {"account_id", id}, {"filter", combined_params["filter"]}, {"initial_balance", balance}};
    KOVRA_TRY(const auto data, analysis::load_analysis_data(ctx, one));
    KOVRA_TRY(Json metrics, analysis::basic_metrics(data));
    accounts.push_back({{"account_id", id},
                        {"initial_balance", balance},
                        {"trade_count", metrics["trade_count"]},
                        {"net_profit", metrics["net_profit"]},
                        {"win_rate", metrics["win_rate"]},
                        {"profit_factor", metrics["profit_factor"]},
                        {"max_drawdown_pct", metrics["max_drawdown_pct"]},
                        {"sharpe", metrics["sharpe"]},
                        {"final_balance", metrics["final_balance"]}});
    analysis::DailyResults days;
    const store::TradeFrame& f = data.frame();
    for (std::size_t i = 0; i < f.size(); ++i) days[epoch_day(f.close_time[i])] += f.profit_net[i];
    day_pnl.push_back(std::move(days));
    names.push_back(id.get<std::string>());
    combined_balance += balance;
    all.append(f);
  }
  // Trade ids are unique, so close time and id order the combined trades fully.
  all.sort_by_close();
  analysis::AnalysisData combined;
  combined.frame_list = std::make_shared<const store::TradeFrame>(std::move(all));
  combined.initial_balance = combined_balance;
  auto combined_metrics =
      core_outcome(compute::basic::compute_metrics(analysis::basic_request(combined)));
  if (!combined_metrics) return combined_metrics;

  Json matrix = Json::array();
  for (const auto& correlations : analysis::daily_correlation_matrix(day_pnl)) {
    Json row = Json::array();
    for (double c : correlations) row.push_back(json_number(c));
    matrix.push_back(std::move(row));
  }
  return Json{
      {"accounts", std::move(accounts)},
      {"combined", std::move(*combined_metrics)},
      {"correlation",
       {{"account_ids", names}, {"matrix", std::move(matrix)}, {"basis", "daily_pnl_utc"}}}};
}

}  // namespace

MethodRows packs_method_rows() {
  return {
      {"packs.core", over_selection(core_pack)},
      {"packs.risk", over_selection(risk_pack)},
      {"packs.daily", over_selection(daily)},
      {"packs.strategy", over_selection(strategy)},
      {"packs.portfolio", portfolio},
  };
}

}  // namespace kovra::engine::methods
