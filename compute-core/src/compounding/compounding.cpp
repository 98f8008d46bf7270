// "compounding.compute": the trade history replayed as traded (profits add up) and compounded
// (each trade rescaled to the equity reached, or re-sized by a fixed-risk rule where lot sizes
// are known), with the two final balances compared.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kovra/compounding_request.hpp"
#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

using compounding::Request;

// Average loss per lot assumed before any earlier trade lost.
constexpr double kFirstAverageLoss = 100.0;
constexpr double kMinLots = 0.01;
constexpr std::size_t kMaxCurvePoints = 500;

// The balance after each trade, sized to the equity so far. Ruin (equity not finite or not
// above 0) is final: every later balance is 0.
std::vector<double> compounded_curve(const Request& r, double balance) {
  const std::size_t n = r.profit_net.size();
  std::vector<double> curve(n, 0.0);
  double equity = balance;
  // The losing per-lot results of the trades before the current one, summed in trade order.
  double loss_sum = -0.0;
  std::size_t loss_count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double profit = r.profit_net[i];
    const bool sized = r.lots && (*r.lots)[i] > 0.0;
    const double per_lot = sized ? profit / (*r.lots)[i] : 0.0;
    if (equity > 0.0) {
      double result;
      if (sized) {
        double average = kFirstAverageLoss;
        if (loss_count > 0) {
          average = std::abs(loss_sum / static_cast<double>(loss_count));
          if (!(average >= 1.0)) average = 1.0;
        }
        double size = r.risk_pct * equity / 100.0 / average;
        if (!(size >= kMinLots)) size = kMinLots;
        result = size * per_lot;
      } else {
        result = profit / balance * equity;
      }
      equity = equity + result;
      if (!std::isfinite(equity) || equity <= 0.0) equity = 0.0;
      curve[i] = equity;
    }
    if (per_lot < 0.0) {
      loss_sum += per_lot;
      ++loss_count;
    }
  }
  return curve;
}

Json curve_points(std::span<const double> curve, std::span<const std::string> times) {
  const std::size_t n = curve.size();
  const std::size_t step = std::max<std::size_t>(1, n / kMaxCurvePoints);
  Json points = Json::array();
  for (std::size_t i = 0; i < n; i += step) {
    points.push_back({{"time", i < times.size() ? times[i] : std::string()},
                      {"equity", json_f64(round_to(curve[i], 2))}});
  }
  return points;
}

double f64_or(const Json& params, std::string_view key, double def) {
  const Json* v = find_member(params, key);
  return v == nullptr ? def : value_as_f64(*v).value_or(def);
}

}  // namespace

Request compounding::with_settings(Request r, const Json& settings) {
  r.risk_pct = f64_or(settings, "risk_pct", 2.0);
  r.initial_balance = f64_or(settings, "initial_balance", 10000.0);
  return r;
}

JsonResult compounding::compute(const Request& r) {
  const std::size_t n = r.profit_net.size();
  if (n == 0) {
    return Json{
        {"comparison", Json::object()}, {"compounded", Json::object()}, {"fixed", Json::object()}};
  }
  if (r.lots && r.lots->size() < n) {
    return invalid_params("lots 长度必须不少于 profit_net");
  }
  const double balance = r.initial_balance >= 1.0 ? r.initial_balance : 1.0;
  std::vector<double> fixed = cumsum(r.profit_net);
  for (double& x : fixed) x += balance;
  // Traded at fixed size the account is ruined as the compounded one is: at zero it stays.
  end_at_ruin(fixed);
  const std::vector<double> compounded = compounded_curve(r, balance);
  const double fixed_final = fixed.back(), compounded_final = compounded.back();
  const double fixed_pct = (fixed_final / balance - 1.0) * 100.0;
  const double compounded_pct = (compounded_final / balance - 1.0) * 100.0;
  return Json{{"fixed",
               {{"final_balance", json_f64(round_to(fixed_final, 2))},
                {"total_return_pct", json_f64(round_to(fixed_pct, 2))},
                {"curve", curve_points(fixed, r.close_times)}}},
              {"compounded",
               {{"final_balance", json_f64(round_to(compounded_final, 2))},
                {"total_return_pct", json_f64(round_to(compounded_pct, 2))},
                {"risk_pct", json_f64(r.risk_pct)},
                {"curve", curve_points(compounded, r.close_times)}}},
              {"comparison",
               {{"extra_profit", json_f64(round_to(compounded_final - fixed_final, 2))},
                {"extra_return_pct", json_f64(round_to(compounded_pct - fixed_pct, 2))},
                {"compounding_beneficial", compounded_final > fixed_final}}},
              {"initial_balance", json_f64(balance)},
              {"trade_count", n}};
}

namespace {

Result<std::vector<std::string>> read_close_times(const Json& params) {
  std::vector<std::string> out;
  const Json* v = find_member(params, "close_times");
  if (v == nullptr || v->is_null()) return out;
  if (!v->is_array()) return invalid_params("close_times 必须为数组或 null");
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_string()) {
      return invalid_params_owned(fill_template("close_times[{}] 非字符串", {uint_text(i)}));
    }
    out.push_back((*v)[i].get<std::string>());
  }
  return out;
}

struct CompoundingOwned {
  std::vector<double> profits, lots;
  std::vector<std::string> times;
};

// Without trades the request keeps its defaults: the answer of no trades.
Check read_compounding(const Json& params, CompoundingOwned& o, Request& r) {
  KOVRA_TRY(o.profits, param_f64_list(params, "profit_net"));
  if (o.profits.empty()) return std::nullopt;
  const Json* lots = find_member(params, "lots");
  if (lots != nullptr && !lots->is_null()) {
    if (!lots->is_array()) return invalid_params("lots 必须为数组或 null");
    KOVRA_TRY(o.lots, param_f64_list(params, "lots"));
  }
  KOVRA_TRY(o.times, read_close_times(params));
  r.profit_net = o.profits;
  r.close_times = o.times;
  if (lots != nullptr && !lots->is_null()) r.lots = std::span<const double>(o.lots);
  r = compounding::with_settings(r, params);
  return std::nullopt;
}

constexpr TypedRow<CompoundingOwned, Request> kCompoundingRows[] = {
    {"compounding.compute",
     "profit_net",
     read_compounding,
     compounding::compute,
     {},
     {.engine_name = "strategy.compounding",
      .bench = {BenchClass::Linear, R"({"risk_pct": 2.0})"}}},
};

}  // namespace

std::span<const MethodEntry> compounding_method_rows() {
  static constexpr auto kEntries = method_entries<kCompoundingRows>();
  return kEntries;
}

}  // namespace kovra::compute
