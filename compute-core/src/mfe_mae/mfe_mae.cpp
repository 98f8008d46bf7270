// The seven MFE/MAE methods: their list reader, the common length check and "mfe_mae.full".
#include "mfe_mae.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

#include "kovra/format.hpp"
#include "kovra/mfe_mae_request.hpp"
#include "method_rows.hpp"
#include "series_readers.hpp"

namespace kovra::compute {
namespace {

using List = std::vector<double>;
using Column = std::span<const double>;
using Named = std::pair<std::string_view, Column>;

constexpr FiniteArrayRule kExcursionList{.max_items = 1000000, .not_array = "{} 必须是数组"};

// Non-empty lists must all have the length of the first non-empty one.
Check check_same_lengths(std::initializer_list<Named> lists) {
  std::optional<std::size_t> reference;
  for (const auto& [key, list] : lists) {
    if (list.empty()) continue;
    if (!reference) {
      reference = list.size();
    } else if (list.size() != *reference) {
      return invalid_params_owned(fill_template("{} 长度必须与其他交易数组一致", {key}));
    }
  }
  return std::nullopt;
}

List abs_values(Column v) {
  List out;
  out.reserve(v.size());
  for (double x : v) out.push_back(std::fabs(x));
  return out;
}

// Reads the named lists in order after the object check; the first failure wins.
template <std::size_t N>
Result<std::array<List, N>> read_lists(const Json& params,
                                       const std::array<std::string_view, N>& keys) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  std::array<List, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    KOVRA_TRY(auto list, read_finite_array(params, keys[i], kExcursionList));
    out[i] = std::move(list);
  }
  return out;
}

Json availability(Column mfe, Column mae) {
  if (mfe.empty() && mae.empty()) {
    return Json{{"available", false},
                {"coverage", 0},
                {"has_mae", false},
                {"has_mfe", false},
                {"message", "MT4 报告默认无 MFE/MAE，需 broker 提供逐 tick 数据或后期回放估算"}};
  }
  return Json{{"available", true},
              {"coverage", 100},
              {"has_mae", !mae.empty()},
              {"has_mfe", !mfe.empty()},
              {"message", "数据可用"}};
}

JsonResult full(Column mfe, Column mae, Column pips, Column sl) {
  if (auto e = check_same_lengths(
          {{"mfe_pips", mfe}, {"mae_pips", mae}, {"pips", pips}, {"sl_pips", sl}})) {
    return *e;
  }
  Json record = availability(mfe, mae);
  if (!record["available"].get<bool>()) return Json{{"availability", std::move(record)}};
  Json out{{"availability", std::move(record)}};
  out["mfe_histogram"] = excursion_histogram(mfe);
  out["mae_histogram"] = excursion_histogram(abs_values(mae));
  out["stop_loss_diag"] = stop_loss_diagnostics(mae, sl);
  out["take_profit_diag"] = take_profit_diagnostics(mfe, pips);
  out["scatter"] = excursion_scatter(mfe, pips);
  return out;
}

JsonResult handle_mfe_mae_full(const Json& params) {
  KOVRA_TRY(auto lists, read_lists<4>(params, {"mfe_pips", "mae_pips", "pips", "sl_pips"}));
  const auto& [mfe, mae, pips, sl] = lists;
  return full(mfe, mae, pips, sl);
}

JsonResult handle_mfe_mae_mfe_histogram(const Json& params) {
  KOVRA_TRY(auto lists, read_lists<1>(params, {"mfe_pips"}));
  return excursion_histogram(lists[0]);
}

JsonResult handle_mfe_mae_mae_histogram(const Json& params) {
  KOVRA_TRY(auto lists, read_lists<1>(params, {"mae_pips"}));
  return excursion_histogram(abs_values(lists[0]));
}

JsonResult handle_mfe_mae_stop_loss_diag(const Json& params) {
  KOVRA_TRY(auto lists, read_lists<2>(params, {"mae_pips", "sl_pips"}));
  const auto& [mae, sl] = lists;
  if (auto e = check_same_lengths({{"mae_pips", mae}, {"sl_pips", sl}})) return *e;
  return stop_loss_diagnostics(mae, sl);
}

JsonResult handle_mfe_mae_take_profit_diag(const Json& params) {
  KOVRA_TRY(auto lists, read_lists<2>(params, {"mfe_pips", "pips"}));
  const auto& [mfe, pips] = lists;
  if (auto e = check_same_lengths({{"mfe_pips", mfe}, {"pips", pips}})) return *e;
  return take_profit_diagnostics(mfe, pips);
}

JsonResult handle_mfe_mae_scatter(const Json& params) {
  KOVRA_TRY(auto lists, read_lists<2>(params, {"mfe_pips", "pips"}));
  const auto& [mfe, pips] = lists;
  if (auto e = check_same_lengths({{"mfe_pips", mfe}, {"pips", pips}})) return *e;
  return excursion_scatter(mfe, pips);
}

JsonResult handle_mfe_mae_sl_simulation(const Json& params) {
  KOVRA_TRY(auto lists, read_lists<2>(params, {"mae_pips", "pips"}));
  const auto& [mae, pips] = lists;
  if (auto e = check_same_lengths({{"mae_pips", mae}, {"pips", pips}})) return *e;
  return stop_loss_replay(mae, pips, params);
}

}  // namespace

JsonResult mfe_mae::compute_full(const mfe_mae::Request& r) {
  // The lists in the JSON form's order, each whole before the next, then their lengths.
  const Named columns[] = {
      {"mfe_pips", r.mfe_pips}, {"mae_pips", r.mae_pips}, {"pips", r.pips}, {"sl_pips", r.sl_pips}};
  for (const auto& [key, column] : columns) {
    if (auto e = check_finite_array(key, column, kUnboundedFinite)) return *e;
  }
  return full(r.mfe_pips, r.mae_pips, r.pips, r.sl_pips);
}

std::span<const MethodEntry> mfe_mae_method_rows() {
  static constexpr MethodEntry kRows[] = {
      {"mfe_mae.full",
       "mfe_pips",
       &handle_mfe_mae_full,
       {.always_engine = true, .engine_name = "advanced.mfe_mae"}},
      {"mfe_mae.mfe_histogram", "mfe_pips", &handle_mfe_mae_mfe_histogram, kAlwaysEngine},
      {"mfe_mae.mae_histogram", "mfe_pips", &handle_mfe_mae_mae_histogram, kAlwaysEngine},
      {"mfe_mae.stop_loss_diag", "mfe_pips", &handle_mfe_mae_stop_loss_diag, kAlwaysEngine},
      {"mfe_mae.take_profit_diag", "mfe_pips", &handle_mfe_mae_take_profit_diag, kAlwaysEngine},
      {"mfe_mae.scatter", "mfe_pips", &handle_mfe_mae_scatter, kAlwaysEngine},
      {"mfe_mae.sl_simulation", "mfe_pips", &handle_mfe_mae_sl_simulation, kAlwaysEngine},
  };
  return kRows;
}

}  // namespace kovra::compute
