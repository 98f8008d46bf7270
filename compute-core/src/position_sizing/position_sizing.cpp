// "position_sizing.simulate" and "position_sizing.compare_all": one sizing model, or all nine
// side by side ranked by return.
#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "kovra/position_sizing_request.hpp"
#include "method_rows.hpp"
#include "position_sizing/sizing_models.hpp"
#include "position_sizing/sizing_result.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

using position_sizing::SizingInputs;

// Sent only with a non-empty comparison. Kelly and Optimal-F derive their fraction from the whole
// history before the first trade is replayed, so even the earliest sizes depend on later trades.
constexpr std::string_view kDisclaimer =
    "各仓位模型都是在同一段历史交易上做的样本内回放：假设过去每笔交易在新仓位规则下仍原样发生，"
    "并按每手盈亏线性缩放。Kelly / Optimal-F "
    "在同一序列上拟合并评估，终值会偏乐观；非美元报价品种的每手风险换算亦为近似。"
    "结果用于横向比较各模型的风险收益形态，不代表未来可实现收益。";

// Shared end of the JSON and typed routes, so equal inputs are sized by the same code.
Json simulate_on(const SizingInputs& in, const std::string& model, const Json& params) {
  // With no trades the answer is given before the model name is looked up, so an unknown name gets
  // this empty result too, not the unknown-model error.
  if (in.size() == 0)
    return position_sizing::sizing_empty_result(model, in.initial_balance, "无数据");
  return position_sizing::run_sizing_model(model, in, params);
}

// The fallback stands in for an absent key only; a key present with null comes back as null.
Json member_or(const Json& r, const char* key, Json fallback) {
  const auto it = r.find(key);
  return it == r.end() ? std::move(fallback) : *it;
}

// One summary per model, in the order of `models`, whichever worker computed it.
std::vector<Json> simulate_models_parallel(std::span<const std::string_view> models,
                                           const SizingInputs& in, const Json& params) {
  return parallel_map(models.size(), [&](std::size_t i) {
    // The false skips storing the equity path, which the summary does not use. Drawdown does not
    // need it, because the tally is fed every equity point either way.
    const Json r = position_sizing::run_sizing_model(models[i], in, params, false);
    // A result without these keys reads as an account that never moved: a 10000 balance gives
    // final equity 10000, profit 0 and no ruin.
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
  // The empty settings object makes each model run on its defaults, such as 0.1 lots for
  // fixed_lots.
  std::vector<Json> summaries =
      simulate_models_parallel(position_sizing::kModels, in, Json::object());
  // Ranking has to wait until every model has its return.
  position_sizing::rank_by_return_pct(summaries);
  return Json{{"results", std::move(summaries)}, {"disclaimer", kDisclaimer}};
}

// The JSON form is read into the inputs the models take; the model's settings are read where they
// stand in the parameters.
struct SizingOwned {
  SizingInputs inputs;
  std::string model;
  // Not owned: it points into the request's JSON, which must outlive this struct.
  const Json* model_params = nullptr;
};

Check read_inputs(const Json& params, SizingOwned& owned, position_sizing::Request&) {
  KOVRA_TRY(owned.inputs, position_sizing::read_sizing_inputs(params));
  return std::nullopt;
}

Check read_simulate(const Json& params, SizingOwned& owned, position_sizing::Request& r) {
  // Trade data is checked first, so its error is returned before the model settings are looked at.
  if (auto e = read_inputs(params, owned, r)) return e;
  owned.model = param_string(params, "model", "fixed_lots");
  owned.model_params = find_member(params, "params");
  return std::nullopt;
}

// Absent or non-object settings become an empty object, leaving the model on its defaults.
JsonResult simulate_read(const SizingOwned& o, const position_sizing::Request&) {
  return simulate_on(
      o.inputs, o.model,
      o.model_params != nullptr && o.model_params->is_object() ? *o.model_params : Json::object());
}

JsonResult compare_all_read(const SizingOwned& o, const position_sizing::Request&) {
  return compare_all_on(o.inputs);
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

namespace {

constexpr TypedRow<SizingOwned, position_sizing::Request> kPositionSizingRows[] = {
    {"position_sizing.simulate",
     "profit_net",
     read_simulate,
     position_sizing::simulate,
     {},
     {.engine_name = "ps.simulate"},
     simulate_read},
    {"position_sizing.compare_all",
     "profit_net",
     read_inputs,
     position_sizing::compare_all,
     {},
     {.engine_name = "ps.compare_all"},
     compare_all_read},
};

}  // namespace

std::span<const MethodEntry> position_sizing_method_rows() {
  // Static storage keeps the returned span valid after the call.
  static constexpr auto kEntries = method_entries<kPositionSizingRows>();
  return kEntries;
}

}  // namespace kovra::compute
