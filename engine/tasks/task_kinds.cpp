#include "tasks/task_kinds.hpp"

#include "analysis/analysis_data.hpp"
#include "analysis/risk_budget.hpp"
#include "methods/core_bridge.hpp"

namespace kovra::engine::tasks {

namespace {

// A kind computed by one compute-core method on the selection's series. The core runs the
// whole computation in one call: a cancel takes effect when it returns, and its result is
// dropped.
TaskKind core_kind(std::string kind, std::string core_method) {
  return [kind, core_method](methods::MethodContext& ctx, const Json& params,
                             TaskControl& control) -> Result<Json> {
    KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, params));
    if (control.cancelled()) return Failure{"TASK.CANCELLED", "任务已取消", nullptr};
    control.progress(0, 1, "正在计算");
    auto out = methods::run_core_on(core_method, data, params);
    if (!out && out.error().code == "COMPUTE.UNAVAILABLE") {
      return Failure{"TASK.KIND_UNAVAILABLE",
                     "任务类型 " + kind + " 暂不可用：计算核心尚未提供 " + core_method, nullptr};
    }
    if (out) control.progress(1, 1, "已完成");
    return out;
  };
}

// The equity curve of a what-if figures object as chart points, the trade number as time.
Json curve_points(const Json& kpis) {
  Json out = Json::array();
  const auto it = kpis.is_object() ? kpis.find("equity_curve") : kpis.end();
  if (it == kpis.end() || !it->is_array()) return out;
  for (std::size_t i = 0; i < it->size(); ++i) {
    out.push_back(Json{{"time", i}, {"value", (*it)[i]}});
  }
  return out;
}

// The what-if scenarios, with the baseline and first scenario's equity curves as chart series.
TaskKind whatif_kind() {
  return [core = core_kind("whatif", "whatif.run")](methods::MethodContext& ctx, const Json& params,
                                                    TaskControl& control) -> Result<Json> {
    KOVRA_TRY(auto out, core(ctx, params, control));
    if (out.is_object() && out.contains("modified")) {
      out["curves"] = Json{{"baseline", curve_points(out.value("baseline", Json()))},
                           {"modified", curve_points(out["modified"])}};
    }
    return out;
  };
}

Result<Json> risk_budget_kind(methods::MethodContext& ctx, const Json& params,
                              TaskControl& control) {
  KOVRA_TRY(auto p, analysis::read_risk_budget_params(params));
  KOVRA_TRY(auto data, analysis::load_analysis_data(ctx, params));
  p.initial_balance = data.initial_balance;
  control.progress(0, 1, "正在整理交易样本并启动扫描…");
  const auto& f = data.frame();
  const std::vector<double> profits(f.profit_net.begin(), f.profit_net.end());
  analysis::RiskBudgetHooks hooks;
  hooks.cancelled = [&control] { return control.cancelled(); };
  hooks.progress = [&control](std::int64_t done, std::int64_t total) {
    control.progress(done, total,
                     "正在扫描风险档位 " + std::to_string(done) + "/" + std::to_string(total));
  };
  return analysis::risk_budget(profits, p, hooks);
}

}  // namespace

std::map<std::string, TaskKind> builtin_task_kinds() {
  return {{"montecarlo", core_kind("montecarlo", "montecarlo.run_montecarlo")},
          {"whatif", whatif_kind()},
          {"risk_budget", risk_budget_kind}};
}

}  // namespace kovra::engine::tasks
