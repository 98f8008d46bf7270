// "stress_test.run": the closed trades replayed under adverse scenarios (higher costs, slippage,
// missed best trades, clustered losses, a random order, a tail-loss shock), each compared with
// the unchanged baseline.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "kovra/rng.hpp"
#include "kovra/stress_test_request.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"

namespace kovra::compute::stress_test {
namespace {

// Applies to each JSON array by itself, before any of its values are read.
constexpr std::size_t kMaxTrades = 250000;
// Keeps the arithmetic finite: 250000 values of 1e100 sum to 2.5e105, and a square is 1e200, both
// well inside a double. The messages spell the limit as the text "1e100" in two places, which must
// follow a change here.
constexpr double kMaxMagnitude = 1e100;
constexpr std::size_t kMaxScenarios = 16;
constexpr std::size_t kMaxNameBytes = 80;
constexpr std::size_t kMaxSettings = 32;

// The names a request may use. Each one apart from baseline has a branch in Transform; a name
// added here without one would replay the unchanged trades. label_zh needs an entry as well, or it
// shows the raw name.
constexpr std::array<std::string_view, 7> kKnownScenarios{
    "baseline",       "tail_loss",        "higher_costs",    "random_order",
    "slippage_shock", "miss_best_trades", "clustered_losses"};

// tail_loss is left out, so it runs only when a request names it.
std::vector<std::string> default_stress_scenarios() {
  return {"baseline",         "higher_costs",     "slippage_shock",
          "miss_best_trades", "clustered_losses", "random_order"};
}

// One accepted custom parameter with its inclusive range. An empty def marks a setting with no
// default of its own.
struct Setting {
  std::string_view key;
  double lower, upper;
  std::optional<double> def;
};
constexpr std::array<Setting, 6> kSettings{{
    {"higher_costs_per_lot", 0, 1e9, 3},
    {"slippage_pct_of_abs_pnl", 0, 1, 0.05},
    {"slippage_floor", 0, 1e15, 1},
    {"miss_best_pct", 0, 1, 0.1},
    {"tail_loss_pct", 0, 1, 0.05},
    {"tail_loss_multiple", 0, 1000, std::nullopt},
}};

// Gives null for an unknown key, which the checks use as their test for an unsupported setting.
const Setting* find_setting(std::string_view key) {
  for (const Setting& s : kSettings) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

// The element checks of a column in memory; the count bounds only what comes as JSON.
Check check_trade_values(std::string_view key, std::span<const double> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Written as a negated "<=" so that a NaN is refused too: its comparison is false, while a
    // plain ">" test would let it through. Infinities fail the same test.
    if (!(std::fabs(values[i]) <= kMaxMagnitude)) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须是有限数字且绝对值不超过 {}", {key, uint_text(i), "1e100"}));
    }
  }
  return std::nullopt;
}

Check check_scenario_name(std::size_t i, std::string_view name) {
  if (name.empty()) {
    return invalid_params_owned(fill_template("scenarios[{}] 不能为空", {uint_text(i)}));
  }
  // This limit is in bytes, unlike the character limits on symbols.
  if (name.size() > kMaxNameBytes) {
    return invalid_params_owned(
        fill_template("scenarios[{}] 最多允许 {} 字节", {uint_text(i), uint_text(kMaxNameBytes)}));
  }
  if (std::find(kKnownScenarios.begin(), kKnownScenarios.end(), name) == kKnownScenarios.end()) {
    return invalid_params_owned(fill_template("不支持的压力场景: {}", {name}));
  }
  return std::nullopt;
}

Check check_setting(std::string_view key, double value) {
  const Setting* s = find_setting(key);
  if (s == nullptr) return invalid_params_owned(fill_template("不支持的压力参数: {}", {key}));
  // A NaN would pass both range comparisons below, so it has to be caught first.
  if (!std::isfinite(value)) {
    return invalid_params_owned(fill_template("custom_params.{} 必须是有限数字", {key}));
  }
  if (value < s->lower || value > s->upper) {
    return invalid_params_owned(fill_template("custom_params.{} 必须在 {} 到 {} 之间",
                                              {key, num_text(s->lower), num_text(s->upper)}));
  }
  return std::nullopt;
}

Check check_series(const Request& r) {
  if (auto e = check_trade_values("profit_net", r.profit_net)) return e;
  if (r.lots) {
    // The lots' values are checked before their length, so a column with both faults reports the
    // bad value.
    if (auto e = check_trade_values("lots", *r.lots)) return e;
    if (r.lots->size() != r.profit_net.size()) {
      return invalid_params("lots 长度必须与 profit_net 一致");
    }
  }
  return std::nullopt;
}

// The checks of the typed road, in the JSON method's reading order.
Check check_request(const Request& r) {
  if (auto e = check_series(r)) return e;
  if (!std::isfinite(r.initial_balance)) return invalid_params("initial_balance 必须是有限数字");
  if (auto e = check_f64_between("initial_balance", r.initial_balance, 1, 1e15)) return e;
  if (r.scenarios) {
    // Counts the names as given, repeats included; run_scenarios drops the repeats later.
    // Seventeen times "baseline" is refused here.
    if (r.scenarios->size() > kMaxScenarios) {
      return invalid_params_owned(
          fill_template("scenarios 最多允许 {} 项", {uint_text(kMaxScenarios)}));
    }
    for (std::size_t i = 0; i < r.scenarios->size(); ++i) {
      if (auto e = check_scenario_name(i, (*r.scenarios)[i])) return e;
    }
  }
  if (r.custom_params.size() > kMaxSettings) {
    return invalid_params_owned(
        fill_template("custom_params 最多允许 {} 个字段", {uint_text(kMaxSettings)}));
  }
  for (const auto& [key, value] : r.custom_params) {
    if (auto e = check_setting(key, value)) return e;
  }
  return std::nullopt;
}

// ceil(n × share) as a count; a negative product counts 0.
std::size_t share_count(std::size_t n, double share) {
  // Rounds up, so any positive share of at least one trade counts one or more: 25 trades at 0.1
  // give 2.5 and thus 3. A NaN also ends as 0, since it fails the test below.
  const double k = std::ceil(static_cast<double>(n) * share);
  return k > 0.0 ? static_cast<std::size_t>(k) : 0;
}

double sum_from_negative_zero(std::span<const double> x) {
  // Negative zero is the start that leaves every addend unchanged, its sign included. Starting
  // from 0.0 would turn a sum of negative zeros into a positive one.
  double s = -0.0;
  for (double v : x) s += v;
  return s;
}

// Builds the profits of one scenario from the unchanged trades. The generator is held by
// reference, so even the const call operator advances it, and a later random scenario goes on from
// where the earlier one stopped.
struct Transform {
  std::span<const double> profits, lots;
  const std::map<std::string, double>& settings;
  Pcg64& generator;

  double setting(std::string_view key) const {
    const auto it = settings.find(std::string(key));
    // The request's value wins over the default. The key must be one of kSettings, because the
    // lookup's pointer is used without a test.
    return it != settings.end() ? it->second : find_setting(key)->def.value_or(1.0);
  }

  std::vector<double> operator()(std::string_view name) const {
    // Each scenario starts from a fresh copy, so the effects do not add up across scenarios. The
    // baseline matches no branch and returns the copy as it is.
    std::vector<double> x(profits.begin(), profits.end());
    const std::size_t n = x.size();
    if (name == "higher_costs") {
      const double cost = setting("higher_costs_per_lot");
      const std::size_t t = std::min(n, lots.size());
      x.resize(t);
      for (std::size_t i = 0; i < t; ++i) {
        // Lots below 0.01, negative ones included, are charged as 0.01: at a cost of 3 a lot that
        // is 0.03. The NaN test is separate because std::max with a NaN as its first argument
        // returns the NaN.
        const double lot = std::isnan(lots[i]) ? 0.01 : std::max(lots[i], 0.01);
        x[i] = profits[i] - lot * cost;
      }
    } else if (name == "slippage_shock") {
      // Each trade loses the larger of the floor and the share of its size. With 1 and 0.05, a
      // profit of 200 becomes 190, and a loss of 10 becomes 11 because 0.5 is under the floor.
      const double floor = setting("slippage_floor"), pct = setting("slippage_pct_of_abs_pnl");
      for (std::size_t i = 0; i < n; ++i)
        x[i] = profits[i] - std::max(floor, std::fabs(profits[i]) * pct);
    } else if (name == "miss_best_trades") {
      // The count is a share of all the trades, but only winners can be dropped. Of 20 trades at
      // 0.1 two are due, and with a single winner only that one goes.
      const std::size_t k = share_count(n, setting("miss_best_pct"));
      std::vector<std::size_t> winners;
      for (std::size_t i = 0; i < n; ++i) {
        if (x[i] > 0.0) winners.push_back(i);
      }
      std::stable_sort(winners.begin(), winners.end(),
                       [&x](std::size_t a, std::size_t b) { return x[a] < x[b]; });
      const std::size_t drop = std::min(k, winners.size());
      // The winners are in ascending order, so the best are at the end; among equal profits the
      // later trades go first. They are set to zero and not removed, so the trade count stays
      // while the win rate falls.
      for (std::size_t j = winners.size() - drop; j < winners.size(); ++j) x[winners[j]] = 0.0;
    } else if (name == "clustered_losses") {
      // Moves the losses to the front and keeps the order within both groups: 5, -2, 3, -4 becomes
      // -2, -4, 5, 3. The sum is unchanged, but the equity takes all its falls first.
      std::stable_partition(x.begin(), x.end(), [](double v) { return v < 0.0; });
    } else if (name == "random_order") {
      const std::vector<std::uint64_t> p = permutation(generator, n);
      // Reads from profits and not from x, which this loop is overwriting.
      for (std::size_t i = 0; i < n; ++i) x[i] = profits[p[i]];
    } else if (name == "tail_loss") {
      const std::size_t k = share_count(n, setting("tail_loss_pct"));
      // With no trades to shock, no permutation is drawn, so the generator stays where it was for
      // a later random_order.
      if (k > 0) {
        const std::vector<std::uint64_t> p = permutation(generator, n);
        // The shock is sized by the spread of the profits before any is changed. The floor of 1.0
        // gives equal profits, whose deviation is 0, a shock as well. A deviation of 20 with a
        // multiple of 3 takes 60 off each chosen trade.
        double shock = std::max(std_dev(x, 1), 1.0);
        if (const auto it = settings.find("tail_loss_multiple"); it != settings.end()) {
          shock *= it->second;
        }
        for (std::size_t j = 0; j < std::min(k, n); ++j) x[p[j]] -= shock;
      }
    }
    return x;
  }
};

// The scenarios' display names, as the compute core writes its texts.
std::string_view label_zh(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLabels{{
      {"baseline", "基准"},
      {"higher_costs", "成本上升"},
      {"slippage_shock", "滑点冲击"},
      {"miss_best_trades", "错过最佳交易"},
      {"clustered_losses", "亏损聚集"},
      {"random_order", "随机顺序"},
      {"tail_loss", "尾部亏损"},
  }};
  for (const auto& [id, label] : kLabels) {
    if (id == name) return label;
  }
  return name;
}

// The two rounded figures are kept as numbers beside the JSON, because the comparison works out
// its differences from them.
struct Replay {
  Json result;
  double rounded_net = 0.0, rounded_dd = 0.0;
};

Replay replay(std::string_view name, std::span<const double> x, double ib) {
  // One point more than there are trades: e[0] is the balance before the first trade and e[k] the
  // equity after k trades.
  const std::size_t m = x.size() + 1;
  std::vector<double> e(m);
  e[0] = ib;
  double c = 0.0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    c += x[k];
    e[k + 1] = c + ib;
  }
  // The replay stops at ruin: the trade that takes the equity to zero or below leaves it at 0 and
  // the later trades are not taken.
  const std::optional<std::size_t> ruin = end_at_ruin(e);
  // The ruin position serves as a number of trades, which fits because e[k] stands after k trades.
  // The win and loss figures below use only these trades.
  const std::span<const double> taken = ruin ? x.first(*ruin) : x;
  const std::size_t t = taken.size();
  const std::vector<double> peak = cummax(e);
  double dd = -INFINITY, pct = -INFINITY, lowest = e[0];
  // std::max and std::min, as called below, would quietly skip a NaN and report the extreme of the
  // remaining points. The flags record it, so the figure comes out as NaN instead.
  bool dd_nan = false, pct_nan = false, low_nan = false;
  for (std::size_t k = 0; k < m; ++k) {
    const double d = peak[k] - e[k];
    const std::optional<double> fall = drawdown_fraction(peak[k], e[k]);
    const double p = fall ? *fall * 100.0 : 0.0;
    if (std::isnan(d))
      dd_nan = true;
    else
      dd = std::max(dd, d);
    if (std::isnan(p))
      pct_nan = true;
    else
      pct = std::max(pct, p);
    if (std::isnan(e[k]))
      low_nan = true;
    else
      lowest = std::min(lowest, e[k]);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double gross_profit = -0.0, gross_loss = -0.0;
  std::size_t wins = 0;
  // A trade of exactly zero is neither a win nor a loss, but it still counts in t and so lowers
  // the win rate.
  for (double v : taken) {
    if (v > 0.0) {
      gross_profit += v;
      ++wins;
    } else if (v < 0.0) {
      gross_loss += v;
    }
  }
  // A ruined replay lost the whole initial balance, whatever its last trade would have lost.
  const double net = ruin ? -ib : sum_from_negative_zero(x);
  // A profit of 300 against losses of 150 gives 2. Profits with no loss give infinity, which the
  // result writes as null, and no profit and no loss give 0.
  const double pf =
      gross_loss < 0.0 ? gross_profit / (-gross_loss) : (gross_profit > 0.0 ? INFINITY : 0.0);
  const double win_rate =
      t == 0 ? 0.0 : round_to(static_cast<double>(wins) / static_cast<double>(t) * 100.0, 2);
  // Thins long curves: 1001 points take every second one and keep 501, while anything under 1000
  // points is kept whole. final_equity is read from e itself, so it does not depend on which
  // points are kept.
  const std::size_t step = std::max<std::size_t>(m / 500, 1);
  Json curve = Json::array();
  for (std::size_t k = 0; k < m; k += step) curve.push_back(json_f64(round_to(e[k], 2)));

  Replay out;
  out.rounded_net = round_to(net, 2);
  out.rounded_dd = round_to(pct_nan ? nan : pct, 2);
  out.result = Json{{"scenario", name},
                    {"trade_count", t},
                    {"net_profit", json_f64(out.rounded_net)},
                    {"final_equity", json_f64(round_to(e[m - 1], 2))},
                    {"min_equity", json_f64(round_to(low_nan ? nan : lowest, 2))},
                    {"max_drawdown_abs", json_f64(round_to(dd_nan ? nan : dd, 2))},
                    {"max_drawdown_pct", json_f64(out.rounded_dd)},
                    {"win_rate", json_f64(win_rate)},
                    {"profit_factor", std::isfinite(pf) ? json_f64(round_to(pf, 4)) : Json()},
                    {"ruined", ruin.has_value()},
                    {"equity_curve", std::move(curve)}};
  return out;
}

// Too few trades is an ordinary result and not a fault: the arrays are present but empty, and
// available tells the caller why.
Json unavailable(const char* message, std::size_t n, double ib) {
  return Json{{"available", false},
              {"message", message},
              {"n_trades", n},
              {"initial_balance", json_f64(ib)},
              {"results", Json::array()},
              {"comparison_table", Json::array()}};
}

Json run_scenarios(const Request& r) {
  const std::size_t n = r.profit_net.size();
  const double ib = r.initial_balance;
  if (n == 0) return unavailable("没有可用于压力测试的已平仓交易数据", 0, ib);
  if (n == 1) return unavailable("至少需要 2 笔交易才能运行压力测试", 1, ib);
  std::vector<double> default_lots;
  std::span<const double> lots;
  if (r.lots) {
    lots = *r.lots;
  } else {
    // Without lots each trade counts as 0.1 lot, so higher_costs at its default of 3 a lot takes
    // 0.3 from each.
    default_lots.assign(n, 0.1);
    lots = default_lots;
  }
  std::vector<std::string> names;
  if (r.scenarios) {
    for (const std::string& s : *r.scenarios) {
      // Keeps the first of any repeated name and the order given. The JSON reader has already done
      // this, but a typed request may still hold repeats.
      if (std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
    }
  }
  // An empty list is treated like an absent one and runs the default scenarios.
  if (names.empty()) names = default_stress_scenarios();
  if (std::find(names.begin(), names.end(), "baseline") == names.end()) {
    // The comparison needs a baseline, so one goes to the front if none was named. A baseline
    // named elsewhere in the list keeps its place.
    names.insert(names.begin(), "baseline");
  }
  // One generator serves the whole run, and the loop below calls the scenarios in the order of
  // names. The same seed therefore repeats a result only with the same order: swapping
  // random_order and tail_loss changes what each of them draws.
  Pcg64 g = seed_pcg64(r.seed);
  const Transform transform{r.profit_net, lots, r.custom_params, g};
  std::vector<Replay> replays;
  replays.reserve(names.size());
  for (const std::string& name : names) replays.push_back(replay(name, transform(name), ib));

  double b = 0.0, b_dd = 0.0;
  // The baseline is searched for because it need not be first. It is always found, as it was added
  // above if missing.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "baseline") {
      b = replays[i].rounded_net;
      b_dd = replays[i].rounded_dd;
      break;
    }
  }
  // Percentages are relative to the size of the baseline's net profit, or to the initial balance
  // when that profit is about zero. A difference of -300 is -60% of a baseline of 500, but -3% of
  // a balance of 10000 when the baseline is 0.
  const double base = std::fabs(b) > 1e-9 ? std::fabs(b) : std::max(std::fabs(ib), 1.0);
  Json results = Json::array(), table = Json::array();
  for (Replay& rep : replays) {
    // Taken from the rounded figures, so the difference agrees with the two net profits shown in
    // the table.
    const double diff = rep.rounded_net - b;
    const std::string& name = rep.result["scenario"].get_ref<const std::string&>();
    table.push_back(Json{{"scenario", name},
                         {"label_zh", label_zh(name)},
                         {"net_profit", rep.result["net_profit"]},
                         {"max_drawdown_pct", rep.result["max_drawdown_pct"]},
                         {"final_equity", rep.result["final_equity"]},
                         {"delta_vs_baseline", json_f64(round_to(diff, 2))},
                         {"delta_vs_baseline_pct", json_f64(round_to(diff / base * 100.0, 2))},
                         {"delta_dd_pct", json_f64(round_to(rep.rounded_dd - b_dd, 2))},
                         {"ruined", rep.result["ruined"]}});
    // Must stay last in the loop: it moves the result away, and name and the row above read from
    // it.
    results.push_back(std::move(rep.result));
  }
  return Json{{"available", true},
              {"message", "ok"},
              {"n_trades", n},
              {"initial_balance", json_f64(ib)},
              {"scenarios", names},
              {"results", std::move(results)},
              {"comparison_table", std::move(table)}};
}

// --- The JSON road ---

Result<std::vector<double>> read_bounded_array(const Json& v, std::string_view key) {
  if (!v.is_array()) return invalid_params_owned(fill_template("{} 必须为数组", {key}));
  if (v.size() > kMaxTrades) {
    return invalid_params_owned(fill_template("{} 最多允许 {} 项", {key, uint_text(kMaxTrades)}));
  }
  std::vector<double> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto x = value_as_f64(v[i]);
    if (!x) return invalid_params_owned(fill_template("{}[{}] 必须是数字", {key, uint_text(i)}));
    // The same negated test as for typed columns, so NaN and infinities are refused along with
    // values that are too large.
    if (!(std::fabs(*x) <= kMaxMagnitude)) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须是有限数字且绝对值不超过 {}", {key, uint_text(i), "1e100"}));
    }
    out.push_back(*x);
  }
  return out;
}

Result<std::optional<std::vector<std::string>>> read_scenarios(const Json& params) {
  const Json* v = find_member(params, "scenarios");
  // Absent and null both mean that no choice was made. An empty array is returned as a present,
  // empty list.
  if (v == nullptr || v->is_null()) return std::optional<std::vector<std::string>>{};
  if (!v->is_array()) return invalid_params("scenarios 必须为数组或 null");
  if (v->size() > kMaxScenarios) {
    return invalid_params_owned(
        fill_template("scenarios 最多允许 {} 项", {uint_text(kMaxScenarios)}));
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_string()) {
      return invalid_params_owned(fill_template("scenarios[{}] 必须是字符串", {uint_text(i)}));
    }
    const std::string& name = e.get_ref<const std::string&>();
    if (auto err = check_scenario_name(i, name)) return *err;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return std::optional<std::vector<std::string>>(std::move(names));
}

Result<std::map<std::string, double>> read_custom_params(const Json& params) {
  std::map<std::string, double> out;
  const Json* v = find_member(params, "custom_params");
  if (v == nullptr || v->is_null()) return out;
  if (!v->is_object()) return invalid_params("custom_params 必须为对象或 null");
  if (v->size() > kMaxSettings) {
    return invalid_params_owned(
        fill_template("custom_params 最多允许 {} 个字段", {uint_text(kMaxSettings)}));
  }
  for (const auto& [key, value] : v->items()) {
    // Tested before the value is read, so an unknown key holding a text is reported as unsupported
    // and not as a bad number.
    if (find_setting(key) == nullptr) {
      return invalid_params_owned(fill_template("不支持的压力参数: {}", {key}));
    }
    const auto x = value_as_f64(value);
    if (!x) return invalid_params_owned(fill_template("custom_params.{} 必须是数字", {key}));
    if (auto e = check_setting(key, *x)) return *e;
    out.emplace(key, *x);
  }
  return out;
}

// The value of a text of an optional "+" and decimal digits, when it fits 64 bits.
std::optional<std::uint64_t> parse_u64_text(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(ch - '0');
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next digit of
    // 5 gives the largest 64-bit value and passes, while a 6 is refused.
    if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    v = v * 10 + digit;
  }
  return v;
}

// Takes the seed as an integer, a whole float or a text of digits. Only an absent seed gives 42; a
// null is present and ends in the fault at the bottom.
Result<std::uint64_t> read_seed(const Json& params) {
  const Json* v = find_member(params, "seed");
  if (v == nullptr) return std::uint64_t{42};
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(v->get<std::int64_t>());
  }
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // The upper bound is 2 to the power 64 and is excluded, because converting a double outside
    // the target's range is undefined. 42.0 is accepted and 42.5 is not.
    if (std::isfinite(d) && d >= 0.0 && d < 18446744073709551616.0 && std::trunc(d) == d) {
      return static_cast<std::uint64_t>(d);
    }
  }
  if (v->is_string()) {
    if (auto u = parse_u64_text(v->get_ref<const std::string&>())) return *u;
  }
  return invalid_params("seed 必须是非负整数");
}

// Holds the columns read from JSON. The request only views them, so this must outlive it.
struct Owned {
  std::vector<double> profits, lots;
};

Check read_run(const Json& params, Owned& owned, Request& r) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  // A null profit_net is refused as not being an array, whereas a null lots counts as absent. A
  // missing profit_net leaves no trades, which ends in the unavailable result.
  if (const Json* v = find_member(params, "profit_net"); v != nullptr) {
    KOVRA_TRY(owned.profits, read_bounded_array(*v, "profit_net"));
  }
  // Set only after the array is read, since filling owned.profits replaces the storage this span
  // views.
  r.profit_net = owned.profits;
  if (const Json* v = find_member(params, "lots"); v != nullptr && !v->is_null()) {
    KOVRA_TRY(owned.lots, read_bounded_array(*v, "lots"));
    if (owned.lots.size() != owned.profits.size()) {
      return invalid_params("lots 长度必须与 profit_net 一致");
    }
    r.lots = std::span<const double>(owned.lots);
  }
  // Moving the request out and back keeps its spans valid, because they point into owned and not
  // into the request.
  KOVRA_TRY(r, with_options(std::move(r), params));
  return std::nullopt;
}

}  // namespace

// Fills the four options of a request whose columns are already set, overwriting what it held for
// them. The columns are checked first, so their faults come before any fault in the options.
Result<Request> with_options(Request r, const Json& params) {
  if (auto e = check_series(r)) return *e;
  KOVRA_TRY(r.initial_balance, param_f64_between(params, "initial_balance", 10000, 1, 1e15));
  KOVRA_TRY(r.scenarios, read_scenarios(params));
  KOVRA_TRY(r.custom_params, read_custom_params(params));
  KOVRA_TRY(r.seed, read_seed(params));
  return r;
}

JsonResult run(const Request& request) {
  // A typed request can be filled in by hand, so everything is checked here before run_scenarios,
  // which tests only the number of trades.
  if (auto e = check_request(request)) return *e;
  return run_scenarios(request);
}

namespace {

// `read` makes the typed entry's checks, so the JSON road runs the scenarios straight after it.
constexpr TypedRow<Owned, Request> kRows[] = {
    {"stress_test.run",
     "profit_net",
     read_run,
     run,
     {},
     {.bench = {BenchClass::Capped, R"({"seed": 42})"}},
     run_of<run_scenarios>},
};

}  // namespace

}  // namespace kovra::compute::stress_test

namespace kovra::compute {
std::span<const MethodEntry> stress_test_method_rows() {
  // Static, so the returned span stays valid after the call.
  static constexpr auto kEntries = method_entries<stress_test::kRows>();
  return kEntries;
}
}  // namespace kovra::compute
