// The kinds of background task the engine runs: Monte Carlo, what-if scenarios and the risk-budget
// search.
#include "tasks/task_kinds.hpp"

#include <functional>
#include <kovra/whatif_request.hpp>
#include <optional>

#include "analysis/risk_budget.hpp"
#include "common/message_codes.hpp"
#include "common/time_text.hpp"
#include "core_bridge/core_bridge.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/analysis_data.hpp"
#include "kovra/error_code.hpp"

namespace kovra::engine::tasks {

namespace {

// What a kind adds to its core result, from the selection's data.
using Finish = std::function<void(const analysis::AnalysisData&, Json&)>;

// A kind computed by one compute-core method on the selection's series. The core runs the
// whole computation in one call: a cancel takes effect when it returns, and its result is
// dropped.
TaskKind core_kind(std::string kind, std::string core_method, Finish finish = nullptr) {
  return [kind, core_method, finish](methods::MethodContext& ctx, const Json& params,
                                     TaskControl& control) -> Result<Json> {
    KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, params));
    if (control.cancelled()) return make_failure(ErrorCode::TaskCancelled, "任务已取消");
    control.progress(0, 1, message(MessageCode::TaskComputing, "正在计算"));
    auto out = methods::run_core_on(core_method, data, params);
    if (!out && out.error().code == error_code_text(ErrorCode::ComputeUnavailable)) {
      return make_failure(ErrorCode::TaskKindUnavailable,
                          "任务类型 " + kind + " 暂不可用：计算核心尚未提供 " + core_method);
    }
    if (out && finish) finish(data, *out);
    if (out) control.progress(1, 1, message(MessageCode::TaskDone, "已完成"));
    return out;
  };
}

// The equity curve of a what-if figures object as chart points on the closing time of the last
// trade each point includes (`trade_at(k)` for the k-th point; none for the starting balance,
// which stands at the first trade's opening). Without the trades, the point's number is its time.
Json curve_points(const Json& kpis, const store::TradeFrame& f,
                  const std::function<std::optional<std::size_t>(std::size_t)>& trade_at) {
  Json out = Json::array();
  const auto it = kpis.is_object() ? kpis.find("equity_curve") : kpis.end();
  if (it == kpis.end() || !it->is_array()) return out;
  for (std::size_t k = 0; k < it->size(); ++k) {
    Json time = k;
    if (f.size() > 0) {
      const std::optional<std::size_t> i = trade_at(k);
      if (!i)
        time = format_utc(f.open_time[0]);
      else if (*i < f.size())
        time = format_utc(f.close_time[*i]);
    }
    out.push_back(Json{{"time", std::move(time)}, {"value", (*it)[k]}});
  }
  return out;
}

// Each affected trade of each scenario named by its ticket, symbol, side and closing time.
void name_affected_trades(const analysis::AnalysisData& data, Json& out) {
  const store::TradeFrame& f = data.frame();
  if (!out.contains("scenarios") || !out["scenarios"].is_array()) return;
  for (Json& scenario : out["scenarios"]) {
    if (!scenario.is_object() || !scenario.contains("affected_trades")) continue;
    for (Json& trade : scenario["affected_trades"]) {
      const auto it = trade.find("index");
      if (it == trade.end() || !it->is_number_unsigned()) continue;
      const auto i = it->get<std::size_t>();
      if (i >= f.size()) continue;
      trade["ticket"] = std::string(f.ticket(i));
      trade["symbol"] = f.symbol_of(i);
      trade["side"] = f.side_of(i);
      trade["close_time"] = format_utc(f.close_time[i]);
    }
  }
}

// The what-if scenarios, with their affected trades named and the baseline and first
// scenario's equity curves as chart series.
void finish_whatif(const analysis::AnalysisData& data, Json& out) {
  if (!out.is_object()) return;
  name_affected_trades(data, out);
  const store::TradeFrame& f = data.frame();
  if (out.contains("modified")) {
    const std::vector<std::size_t> counts = compute::whatif::curve_trade_counts(f.size());
    Json first_points = Json::array();
    if (out.contains("scenarios") && out["scenarios"].is_array() && !out["scenarios"].empty()) {
      first_points = out["scenarios"][0].value("curve_trades", Json::array());
    }
    out["curves"] =
        Json{{"baseline", curve_points(out.value("baseline", Json()), f,
                                       [&](std::size_t k) -> std::optional<std::size_t> {
                                         if (k >= counts.size() || counts[k] == 0)
                                           return std::nullopt;
                                         return counts[k] - 1;
                                       })},
             {"modified",
              curve_points(out["modified"], f, [&](std::size_t k) -> std::optional<std::size_t> {
                if (k >= first_points.size() || !first_points[k].is_number_unsigned())
                  return std::nullopt;
                return first_points[k].get<std::size_t>();
              })}};
  }
  // The points' trades served only the curves above.
  if (out.contains("scenarios") && out["scenarios"].is_array()) {
    for (Json& scenario : out["scenarios"]) {
      if (scenario.is_object()) scenario.erase("curve_trades");
    }
  }
}

// The what-if scenarios, each also telling which rules and trades made it; the core runs them
// in one call, like a core kind.
Result<Json> whatif_kind(methods::MethodContext& ctx, const Json& params, TaskControl& control) {
  KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, params));
  if (control.cancelled()) return make_failure(ErrorCode::TaskCancelled, "任务已取消");
  control.progress(0, 1, message(MessageCode::TaskComputing, "正在计算"));
  KOVRA_TRY(auto out, methods::core_outcome(compute::whatif::run_explained(
                          analysis::whatif_request(data, params).request)));
  finish_whatif(data, out);
  control.progress(1, 1, message(MessageCode::TaskDone, "已完成"));
  return out;
}

Result<Json> risk_budget_kind(methods::MethodContext& ctx, const Json& params,
                              TaskControl& control) {
  KOVRA_TRY(auto p, analysis::read_risk_budget_params(params));
  KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, params));
  p.initial_balance = data.initial_balance;
  control.progress(0, 1, message(MessageCode::RiskBudgetPreparing, "正在整理交易样本并启动扫描…"));
  const auto& f = data.frame();
  const std::vector<double> profits(f.profit_net.begin(), f.profit_net.end());
  analysis::RiskBudgetHooks hooks;
  hooks.cancelled = [&control] { return control.cancelled(); };
  hooks.progress = [&control](std::int64_t done, std::int64_t total) {
    control.progress(
        done, total,
        message(MessageCode::RiskBudgetScanning,
                "正在扫描风险档位 " + std::to_string(done) + "/" + std::to_string(total),
                Json{{"done", done}, {"total", total}}));
  };
  return analysis::risk_budget(profits, p, hooks);
}

}  // namespace

std::map<std::string, TaskKind> builtin_task_kinds() {
  return {{"montecarlo", core_kind("montecarlo", "montecarlo.run_montecarlo")},
          {"whatif", whatif_kind},
          {"risk_budget", risk_budget_kind}};
}

}  // namespace kovra::engine::tasks
