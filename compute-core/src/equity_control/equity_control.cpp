// "equity_control.simulate": the trade history replayed without rules, under each recognised
// rule alone and under all rules together, with statistics, differences and curves.
#include <cmath>

#include "equity_control/equity_metrics.hpp"
#include "equity_control/equity_rules.hpp"
#include "kovra/equity_control_request.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

using namespace equity_control;

constexpr std::string_view kDisclaimer =
    "这些规则在历史交易上是因果回放的(只用过去信息触发，无前视)，但『改善』仍是样本内回测结果。"
    "默认参数若被反复调到历史最优会过拟合；部署前请在新的样本外数据上再验证。";

// Applies only when the request carries no rules at all; simulate treats an empty array as a wish
// for no rules.
Json default_rules() {
  return Json::array(
      {{{"id", "pause_after_n_losses"}, {"params", {{"n", 3}, {"resume_after", 5}}}},
       {{"id", "pause_below_ma"}, {"params", {{"window", 20}}}},
       {{"id", "monthly_loss_limit"}, {"params", {{"pct", 5.0}}}},
       {{"id", "equity_lock_on_profit"}, {"params", {{"target_pct", 10.0}}}},
       {{"id", "volatility_filter"}, {"params", {{"window", 10}, {"max_std_mult", 1.5}}}}});
}

// A view of the inputs shared by all runs; it owns nothing, so the request's data must outlive it.
// Here b is the starting balance and years the elapsed time used for the Calmar ratio.
struct History {
  std::span<const double> profits;
  std::span<const std::int64_t> days;
  std::span<const std::string> months;
  double b = 10000.0, years = 0.0;
};

ComputeError too_much_work() {
  return work_refusal(fill_template("规则计算量过大：规则回看窗口之和 × 交易笔数 不能超过 {}，"
                                    "请减少规则、缩小窗口或减少交易笔数",
                                    {uint_text(kMaxWindowWork)}),
                      "core.work.equity_rule_windows", {{"limit", kMaxWindowWork}});
}

// Each recognised rule runs alone and once more in the combined run.
Check check_work(const Json& rules, std::size_t n) {
  // The limit counts all entries, including those whose id is not recognised and which cost no
  // window work.
  if (rules.size() > kMaxRules) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {"rules", uint_text(kMaxRules)}));
  }
  std::uint64_t windows = 0;
  for (const Json& rule : rules) {
    if (recognised_id(rule).empty()) continue;
    // A look-back cannot reach over more trades than exist, so the window is capped at n: a window
    // of 500 over 100 trades adds 2 * 100 = 200. The cap also keeps a huge window from overflowing
    // the sum.
    windows += 2 * std::min<std::uint64_t>(rule_window(rule), n);
  }
  // Dividing the limit avoids the overflow that windows * n could cause, and gives the same answer
  // for integers. With a limit of 1000 and 300 trades the quotient is 3: windows of 3 pass (900)
  // and 4 are refused (1200). The max avoids dividing by zero.
  if (windows > kMaxWindowWork / std::max<std::size_t>(n, 1)) return too_much_work();
  return std::nullopt;
}

// None when the volatility rule's exact look-backs would exceed their bound.
std::optional<Json> variant(const History& h, const Json& baseline, std::span<const Json> rules) {
  const auto m = simulate_equity_rules(h.profits, h.months, h.b, rules, kMaxVolatilityWork);
  if (!m) return std::nullopt;
  // The pair comes back as replayed results first, curve second. Both are cut off at ruin, while
  // the multipliers in m are not.
  const auto [replayed, curve] = apply_multipliers(h.profits, *m, h.b);
  Json stats = equity_metrics(curve, replayed, h.days, h.b, h.years);
  std::size_t skipped = 0, reduced = 0;
  for (double x : *m) {
    // A skipped trade also counts as reduced. Multipliers 1, 0.5, 0, 1 give skipped 1, reduced 2,
    // an average of 0.625 and a skip_pct of 0.25, which is a fraction and not a percentage. Trades
    // lost to ruin are not counted, because only the multipliers are looked at.
    skipped += x <= 0.0 ? 1 : 0;
    reduced += x < 1.0 ? 1 : 0;
  }
  const double count = static_cast<double>(m->size());
  // Without multipliers the ratios would be 0 / 0, so they are reported as null.
  const bool any = !m->empty();
  // Differences are this run minus the baseline, so a negative max_dd_pct_delta means a smaller
  // drawdown.
  Json delta{{"net_profit_delta", metric_delta(stats, baseline, "net_profit")},
             {"max_dd_pct_delta", metric_delta(stats, baseline, "max_dd_pct")},
             {"sharpe_delta", metric_delta(stats, baseline, "sharpe")},
             {"calmar_delta", metric_delta(stats, baseline, "calmar")}};
  return Json{{"trades_skipped", skipped},
              {"trades_reduced", reduced},
              {"skip_pct", any ? json_f64(static_cast<double>(skipped) / count) : Json()},
              {"reduction_pct", any ? json_f64(static_cast<double>(reduced) / count) : Json()},
              {"average_applied_multiplier", any ? json_f64(sum_left(*m) / count) : Json()},
              {"stats", std::move(stats)},
              {"delta_vs_baseline", std::move(delta)},
              {"equity_curve", sample_curve(curve)}};
}

// Each alert carries a code and its figure beside the Simplified text, so a page can word it in
// the reader's language.
Json alerts_of(const Json& delta) {
  Json alerts = Json::array();
  // Indexing a const object requires the key to exist. variant writes all four delta keys, with
  // null where no difference could be taken, hence the number tests below.
  const Json& dd = delta["max_dd_pct_delta"];
  // The bound is strict and in percentage points: -3.0 gives no alert, while -4.2 gives one with
  // the value turned positive, 4.2.
  if (dd.is_number() && dd.get<double>() < -3.0) {
    alerts.push_back({{"level", "info"},
                      {"code", "combined_dd_reduced"},
                      {"value", json_f64(-dd.get<double>())},
                      {"msg", fill_template("历史回测显示组合规则可把最大回撤减少 {}%(样本内)",
                                            {num_text_fixed(-dd.get<double>(), 1)})}});
  }
  const Json& net = delta["net_profit_delta"];
  if (net.is_number() && net.get<double>() > 0.0) {
    alerts.push_back({{"level", "info"},
                      {"code", "combined_net_gain"},
                      {"value", json_f64(net.get<double>())},
                      {"msg", fill_template("历史回测显示净利可提升 ${}(样本内，非前瞻)",
                                            {num_text_fixed(net.get<double>(), 0)})}});
  }
  return alerts;
}

JsonResult simulate_history(const History& h, const Json& rules) {
  const std::size_t n = h.profits.size();
  // With no trades the answer comes before the rules are checked, so even an oversized rule list
  // is not refused.
  if (n == 0) {
    return Json{{"available", false},
                {"n_trades", 0},
                {"initial_balance", json_f64(h.b)},
                {"baseline_stats", Json::object()},
                {"baseline_curve", Json::array()},
                {"rule_results", Json::array()},
                {"combined", nullptr},
                {"alerts", Json::array()}};
  }
  if (auto e = check_work(rules, n)) return *e;
  // Empty multipliers leave each trade at factor 1.0. The baseline thus goes through the same
  // replay as the rule runs, including the stop at ruin, and the differences compare like with
  // like.
  const auto [unchanged, curve] = apply_multipliers(h.profits, {}, h.b);
  const Json baseline = equity_metrics(curve, unchanged, h.days, h.b, h.years);
  // Positions are kept rather than copies, so a run's index k leads back to its rule and the
  // results follow the request's order.
  std::vector<std::size_t> recognised;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!recognised_id(rules[i]).empty()) recognised.push_back(i);
  }
  // The runs take spans, which need contiguous storage. The vector must outlive parallel_map and
  // is read again when the entries are built.
  const std::vector<Json> list(rules.begin(), rules.end());
  // The runs share nothing but the inputs; the last one is the combined run.
  auto runs = parallel_map(recognised.size() + 1, [&](std::size_t k) {
    // The extra index past the recognised rules is the combined run, which receives the whole
    // list, unrecognised entries included. It takes place even if no rule was recognised, so
    // runs.back() below exists.
    if (k == recognised.size()) return variant(h, baseline, list);
    return variant(h, baseline, std::span<const Json>(&list[recognised[k]], 1));
  });
  // One run over its bound refuses the whole request. The loop must come before the results are
  // used, because the code below dereferences the optionals without testing them.
  for (auto& run : runs) {
    if (!run) {
      return work_refusal(
          fill_template(
              "volatility_filter 计算量过大：精确回看超过 {} 次，请缩小窗口或减少交易笔数",
              {uint_text(kMaxVolatilityWork)}),
          "core.work.equity_volatility", {{"limit", kMaxVolatilityWork}});
    }
  }
  Json entries = Json::array();
  for (std::size_t k = 0; k < recognised.size(); ++k) {
    const Json& rule = list[recognised[k]];
    // Parameters that are missing or not an object are echoed as an empty object, so params has
    // the same type in all entries.
    const Json* p = find_member(rule, "params");
    Json entry{{"id", recognised_id(rule)},
               {"params", p != nullptr && p->is_object() ? *p : Json::object()}};
    // update merges the run's keys into the entry; variant uses neither id nor params, so nothing
    // is overwritten.
    entry.update(*runs[k]);
    entries.push_back(std::move(entry));
  }
  Json combined = std::move(*runs.back());
  // Alerts speak only of the combined run, and they are built before combined is moved into the
  // result.
  Json alerts = alerts_of(combined["delta_vs_baseline"]);
  return Json{
      {"available", true},
      {"n_trades", n},
      {"initial_balance", json_f64(h.b)},
      {"baseline_stats", baseline},
      {"baseline_curve", sample_curve(curve)},
      {"rule_results", std::move(entries)},
      {"combined", std::move(combined)},
      {"alerts", std::move(alerts)},
      {"metric_notes",
       {{"sharpe", "按 UTC 自然日聚合收益并以 √252 年化；无交易日补 0。"},
        {"calmar", "CAGR 使用真实首笔开仓至末笔平仓的日历跨度；资金终值非正或无回撤时不计算。"}}},
      {"disclaimer", kDisclaimer}};
}

double f64_or(const Json& params, std::string_view key, double def) {
  const Json* v = find_member(params, key);
  return v == nullptr ? def : value_as_f64(*v).value_or(def);
}

// Owns the lists that the request refers to after reading, so it has to outlive the simulation.
struct EquityOwned {
  std::vector<double> profits;
  std::vector<std::int64_t> days;
  std::vector<std::string> months;
};

// The JSON form is read leniently: values that are not numbers (or texts) are skipped or blank.
Check read_simulate(const Json& params, EquityOwned& o, Request& r) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  const Json* profit = find_member(params, "profit_net");
  if (profit != nullptr) o.profits = collect_numbers(*profit);
  if (const Json* d = find_member(params, "close_day"); d != nullptr && d->is_array()) {
    for (const Json& e : *d) {
      // An element must both convert to an integer and be a JSON number, so a day written as text
      // is not accepted.
      if (auto v = value_as_i64_strict(e); v && e.is_number()) o.days.push_back(*v);
    }
  }
  if (const Json* m = find_member(params, "close_month");
      !o.profits.empty() && m != nullptr && m->is_array()) {
    // An element that is not text becomes a blank instead of being dropped, which keeps later
    // months at their own index.
    for (const Json& e : *m) o.months.push_back(e.is_string() ? e.get<std::string>() : "");
  }
  // The member is stored whatever its type. A null or other non-array is therefore present, and
  // simulate runs it as no rules instead of the defaults.
  if (const Json* rules = find_member(params, "rules"); rules != nullptr) r.rules = *rules;
  r.profit_net = o.profits;
  r.close_day = o.days;
  r.close_month = o.months;
  r.initial_balance = f64_or(params, "initial_balance", 10000.0);
  r.elapsed_years = f64_or(params, "elapsed_years", 0.0);
  return std::nullopt;
}

}  // namespace

JsonResult equity_control::simulate(const Request& r) {
  // Three cases: rules absent takes the defaults, an array is used as given, and anything else
  // becomes an empty list, leaving just the baseline and a combined run without rules.
  const Json rules = !r.rules ? default_rules() : r.rules->is_array() ? *r.rules : Json::array();
  History h{r.profit_net, r.close_day,
            r.profit_net.empty() ? std::span<const std::string>() : r.close_month,
            r.initial_balance, r.elapsed_years};
  return simulate_history(h, rules);
}

// Returns the multipliers alone, without replay or statistics. No months are passed, so a rule
// that depends on them has none to work with. The result is empty when the volatility look-backs
// exceed their bound, and callers must test for that.
std::optional<std::vector<double>> equity_control::rule_multipliers(
    std::span<const double> profit_net, double initial_balance, const Json& rules) {
  const std::vector<Json> list =
      rules.is_array() ? std::vector<Json>(rules.begin(), rules.end()) : std::vector<Json>();
  return simulate_equity_rules(profit_net, {}, initial_balance, list, kMaxVolatilityWork);
}

namespace {

// Ties the method name to its reader and to simulate; the reader fills the EquityOwned storage and
// the Request that simulate then receives.
constexpr TypedRow<EquityOwned, Request> kEquityControlRows[] = {
    {"equity_control.simulate",
     "profit_net",
     read_simulate,
     simulate,
     {},
     always_engine_benched(BenchClass::Capped)},
};

}  // namespace

std::span<const MethodEntry> equity_control_method_rows() {
  static constexpr auto kEntries = method_entries<kEquityControlRows>();
  return kEntries;
}

}  // namespace kovra::compute
