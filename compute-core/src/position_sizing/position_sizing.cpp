// "position_sizing.simulate" and "position_sizing.compare_all": one sizing model, or all nine
// side by side ranked by return.
#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "kovra/position_sizing_request.hpp"
#include "method_rows.hpp"
#include "position_sizing/sizing_models.hpp"
#include "position_sizing/sizing_result.hpp"

namespace kovra::compute {
namespace {

using position_sizing::SizingInputs;

constexpr std::string_view kDisclaimer =
    "各仓位模型都是在同一段历史交易上做的样本内回放：假设过去每笔交易在新仓位规则下仍原样发生，"
    "并按每手盈亏线性缩放。Kelly / Optimal-F "
    "在同一序列上拟合并评估，终值会偏乐观；非美元报价品种的每手风险换算亦为近似。"
    "结果用于横向比较各模型的风险收益形态，不代表未来可实现收益。";

Json simulate_on(const SizingInputs& in, const std::string& model, const Json& params) {
  if (in.size() == 0)
    return position_sizing::sizing_empty_result(model, in.initial_balance, "无数据");
  return position_sizing::run_sizing_model(model, in, params);
}

Json member_or(const Json& r, const char* key, Json fallback) {
  const auto it = r.find(key);
  return it == r.end() ? std::move(fallback) : *it;
}

// One summary per model, in the order of `models`, whichever worker computed it.
std::vector<Json> simulate_models_parallel(std::span<const std::string_view> models,
                                           const SizingInputs& in, const Json& params) {
  return parallel_map(models.size(), [&](std::size_t i) {
    const Json r = position_sizing::run_sizing_model(models[i], in, params, false);
    return Json{{"model", models[i]},
                {"final_equity", member_or(r, "final_equity", json_f64(in.initial_balance))},
                {"net_profit", member_or(r, "net_profit", 0)},
                {"return_pct", member_or(r, "return_pct", 0)},
                {"max_drawdown_pct", member_or(r, "max_drawdown_pct", 0)},
                {"ruined", member_or(r, "ruined", false)}};
  });
}

Json compare_all_on(const SizingInputs& in) {
  if (in.size() == 0) return Json{{"results", Json::array()}, {"disclaimer", ""}};
  std::vector<Json> summaries =
      simulate_models_parallel(position_sizing::kModels, in, Json::object());
  position_sizing::rank_by_return_pct(summaries);
  return Json{{"results", std::move(summaries)}, {"disclaimer", kDisclaimer}};
}

JsonResult handle_position_sizing_simulate(const Json& params) {
  KOVRA_TRY(const SizingInputs in, position_sizing::read_sizing_inputs(params));
  const std::string model = param_string(params, "model", "fixed_lots");
  const Json* model_params = find_member(params, "params");
  return simulate_on(
      in, model,
      model_params != nullptr && model_params->is_object() ? *model_params : Json::object());
}

JsonResult handle_position_sizing_compare_all(const Json& params) {
  KOVRA_TRY(const SizingInputs in, position_sizing::read_sizing_inputs(params));
  return compare_all_on(in);
}

}  // namespace

JsonResult position_sizing::simulate(const Request& request) {
  KOVRA_TRY(const SizingInputs in, sizing_inputs_of(request));
  return simulate_on(in, request.model,
                     request.params.is_object() ? request.params : Json::object());
}

JsonResult position_sizing::compare_all(const Request& request) {
  KOVRA_TRY(const SizingInputs in, sizing_inputs_of(request));
  return compare_all_on(in);
}

std::span<const MethodEntry> position_sizing_method_rows() {
  static constexpr MethodEntry kRows[] = {
      {"position_sizing.simulate",
       "profit_net",
       &handle_position_sizing_simulate,
       {.engine_name = "ps.simulate"}},
      {"position_sizing.compare_all",
       "profit_net",
       &handle_position_sizing_compare_all,
       {.engine_name = "ps.compare_all"}},
  };
  return kRows;
}

}  // namespace kovra::compute
