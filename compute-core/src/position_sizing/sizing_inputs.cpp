// Reading the sizing inputs. Both roads run the same steps in the same order, so a request that
// fails fails with the same message whichever road it came by.
#include "position_sizing/sizing_inputs.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/format.hpp"

namespace kovra::compute::position_sizing {
namespace {

bool finite_positive(double x) { return std::isfinite(x) && x > 0.0; }

// An array of numbers as value_as_f64 reads them; null elements read as NaN.
Result<std::vector<double>> read_number_array(const Json& value, std::string_view name) {
  if (!value.is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {name}));
  if (auto e = check_max_items(name, value.size())) return *e;
  std::vector<double> out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto x = value_as_f64(value[i]);
    if (!x) return invalid_params_owned(fill_template("{}[{}] 非法", {name, uint_text(i)}));
    out.push_back(*x);
  }
  return out;
}

// Absent or null: none; otherwise the array.
Result<std::optional<std::vector<double>>> read_optional_array(const Json& params,
                                                               std::string_view name) {
  const Json* v = find_member(params, name);
  if (v == nullptr || v->is_null()) return std::optional<std::vector<double>>{};
  KOVRA_TRY(std::vector<double> values, read_number_array(*v, name));
  return std::optional<std::vector<double>>(std::move(values));
}

Check check_length(std::size_t n, std::size_t len, std::string_view name) {
  if (len == n) return std::nullopt;
  return invalid_params_owned(std::string(name) + " 长度必须与 profit_net 一致");
}

// One column of per-trade values with a default for the missing or unusable ones.
Result<std::vector<double>> column_or_default(std::size_t n,
                                              std::optional<std::span<const double>> c,
                                              std::string_view name, double def) {
  if (!c) return std::vector<double>(n, def);
  if (auto e = check_length(n, c->size(), name)) return *e;
  std::vector<double> out(c->begin(), c->end());
  for (double& x : out) {
    if (!finite_positive(x)) x = def;
  }
  return out;
}

// The steps after the columns are decoded. `decode_next` decodes the next column by name (or
// hands over the typed one), so a decode fault comes after the checks of the earlier columns.
template <class Decode>
Result<SizingInputs> assemble(std::span<const double> profit_net, Decode&& decode_next,
                              const Json* stop_risk_coverage, const Json* initial_balance) {
  SizingInputs in;
  const std::size_t n = profit_net.size();
  in.profits.assign(profit_net.begin(), profit_net.end());
  for (double& x : in.profits) {
    if (!std::isfinite(x)) x = 0.0;
  }
  KOVRA_TRY(const auto lots_column, decode_next("lots"));
  KOVRA_TRY(const std::vector<double> lots, column_or_default(n, lots_column, "lots", 0.1));
  in.pnl_per_lot.resize(n);
  for (std::size_t i = 0; i < n; ++i) in.pnl_per_lot[i] = in.profits[i] / lots[i];
  KOVRA_TRY(const auto pip_column, decode_next("pip_value_per_lot"));
  KOVRA_TRY(in.pip_value_per_lot, column_or_default(n, pip_column, "pip_value_per_lot", 10.0));
  KOVRA_TRY(const auto risk_column, decode_next("risk_per_lot"));
  if (risk_column) {
    if (auto e = check_length(n, risk_column->size(), "risk_per_lot")) return *e;
    if (!std::all_of(risk_column->begin(), risk_column->end(), finite_positive)) {
      return invalid_params("risk_per_lot 必须全部为有限正数");
    }
    in.risk_per_lot.emplace(risk_column->begin(), risk_column->end());
  }
  if (stop_risk_coverage != nullptr && !stop_risk_coverage->is_null()) {
    if (!stop_risk_coverage->is_object()) return invalid_params("stop_risk_coverage 必须是对象");
    in.stop_risk_coverage = *stop_risk_coverage;
  }
  if (initial_balance != nullptr) {
    const auto b = value_as_f64(*initial_balance);
    if (b && std::isfinite(*b)) in.initial_balance = std::clamp(*b, 1.0, 1e15);
  }
  return in;
}

}  // namespace

Result<SizingInputs> read_sizing_inputs(const Json& params) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  const Json* profit = find_member(params, "profit_net");
  static const Json kNull;
  KOVRA_TRY(const std::vector<double> profit_net,
            read_number_array(profit == nullptr ? kNull : *profit, "profit_net"));
  // Each decoded column lives here while the steps read it through a span.
  std::vector<double> held[3];
  std::size_t next = 0;
  auto decode = [&](std::string_view name) -> Result<std::optional<std::span<const double>>> {
    KOVRA_TRY(auto values, read_optional_array(params, name));
    if (!values) return std::optional<std::span<const double>>{};
    held[next] = std::move(*values);
    return std::optional<std::span<const double>>(held[next++]);
  };
  return assemble(profit_net, decode, find_member(params, "stop_risk_coverage"),
                  find_member(params, "initial_balance"));
}

Result<SizingInputs> sizing_inputs_of(const Request& r) {
  if (r.profit_net.size() > kMaxTypedTrades) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {"profit_net", uint_text(kMaxTypedTrades)}));
  }
  auto column = [&r](std::string_view name) -> Result<std::optional<std::span<const double>>> {
    if (name == "lots") return r.lots;
    if (name == "pip_value_per_lot") return r.pip_value_per_lot;
    return r.risk_per_lot;
  };
  const Json balance = r.initial_balance;
  return assemble(r.profit_net, column, r.stop_risk_coverage ? &*r.stop_risk_coverage : nullptr,
                  &balance);
}

}  // namespace kovra::compute::position_sizing
