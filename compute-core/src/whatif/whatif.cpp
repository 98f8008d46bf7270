// "whatif.run": every transform is one scenario over a fresh copy of the trades, compared with
// the baseline by the what-if figures.
#include <algorithm>
#include <cmath>

#include "case_mapping.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "kovra/whatif_request.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"
#include "whatif/whatif_kpis.hpp"
#include "whatif/whatif_transforms.hpp"

namespace kovra::compute {
namespace {

using whatif::KeepMask;
using whatif::WhatIfTrades;

// Runs what-if scenarios over a trade list and reports how each one shifts the key figures. The
// JSON road and the typed road each fill a WhatIfTrades and meet in run_whatif, which measures the
// baseline, bounds the work with check_work and then calls scenario for every transform that is an
// object. A scenario never erases trades: it changes its own profits and a keep mask, so an index
// means the same trade from start to end, and the kept profits are gathered just before they are
// measured. The labels in this first function name a scenario or rule that brings none.
std::string label_of(std::string_view type) {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"composite", "组合假设"},
      {"scale_win", "缩放盈利"},
      {"scale_loss", "缩放亏损"},
      {"skip_session", "跳过时段"},
      {"filter_hours", "按小时过滤"},
      {"filter_sides", "按方向过滤"},
      {"filter_months", "按月份过滤"},
      {"filter_weekdays", "按星期过滤"},
      {"remove_top_win", "移除最大盈利"},
      {"remove_top_loss", "移除最大亏损"},
      {"remove_outliers", "移除极端单"},
      {"remove_consecutive", "连亏后暂停"},
      {"take_every_nth_trade", "隔笔抽样"},
  };
  for (const auto& [t, label] : kLabels) {
    if (t == type) return std::string(label);
  }
  return "假设场景";
}

std::string type_of(const Json& t) {
  const Json* v = find_member(t, "type");
  return whatif::canonical_transform_type(v != nullptr && v->is_string()
                                              ? std::string_view(v->get_ref<const std::string&>())
                                              : std::string_view());
}

// The filter types and the keys each takes its value from.
struct FilterType {
  std::string_view type, member;
  std::initializer_list<std::string_view> keys;
};
// The keys are tried from left to right and the first one present wins; member is the name the
// value then gets for apply_filters. A filter_sides transform with only directions is passed on as
// if it had said sides.
const FilterType kFilterTypes[] = {
    {"filter_sides", "sides", {"sides", "directions", "values"}},
    {"filter_hours", "hours", {"hours", "values"}},
    {"filter_months", "months", {"months", "values"}},
    {"filter_weekdays", "weekdays", {"weekdays", "values"}},
};

std::int64_t int_of(double v) { return saturating_i64(v); }
Json r2(double x) { return json_f64(round2_away(x)); }
Json r4(double x) { return json_f64(round4_away(x)); }

// The trades a scenario removed or rewrote, the largest change first (its index in the input
// order, so that a caller holding the trades can name them), each with the rule that first
// touched it, else the scenario's name.
constexpr std::size_t kMaxAffectedTrades = 50;

// Why a trade was touched: the text shown, and a code the page can word in its own language
// ("sample_filter", "rule" with the rule's type, or "scenario" when no rule of its own touched it).
struct Reason {
  std::string text;
  // Empty means no rule or filter has touched the trade yet, which rule_effect and affected_trades
  // test for. The view owns nothing, so it should point at string literals, as the assignments
  // here do.
  std::string_view code;
  std::string rule_type;
};

// Builds a list of size and index pairs, then sorts just the part that is reported. A removed
// trade weighs its whole original profit and a changed one only the difference: dropping a loss of
// -80 ranks above halving a win of 100, which weighs 50.
Json affected_trades(const std::vector<double>& before, const std::vector<double>& after,
                     const KeepMask& keep, const std::vector<Reason>& reason,
                     const std::string& fallback) {
  std::vector<std::pair<double, std::size_t>> hit;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!keep[i]) {
      hit.emplace_back(std::fabs(before[i]), i);
    } else if (after[i] != before[i] && !(std::isnan(after[i]) && std::isnan(before[i]))) {
      // NaN is unequal to itself, so without the NaN test in the condition a trade left as NaN
      // would count as changed.
      hit.emplace_back(std::fabs(after[i] - before[i]), i);
    }
  }
  const std::size_t count = std::min(hit.size(), kMaxAffectedTrades);
  std::partial_sort(hit.begin(), hit.begin() + static_cast<std::ptrdiff_t>(count), hit.end(),
                    [](const auto& a, const auto& b) {
                      // NaN ranks as -1, below every real size, because comparing with NaN
                      // directly would break the strict ordering the sort requires. Equal sizes go
                      // by the lower index, which keeps the output repeatable.
                      const double x = std::isnan(a.first) ? -1.0 : a.first;
                      const double y = std::isnan(b.first) ? -1.0 : b.first;
                      return x != y ? x > y : a.second < b.second;
                    });
  Json out = Json::array();
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = hit[k].second;
    const bool modified = keep[i] != 0;
    // profit_net repeats the value before the scenario. A removed trade has null for the after and
    // delta members, so a reader can tell it from one changed to 0.
    Json entry{{"index", i},
               {"action", modified ? "modified" : "removed"},
               {"before_profit_net", json_f64(before[i])},
               {"profit_net", json_f64(before[i])},
               {"after_profit_net", modified ? json_f64(after[i]) : Json()},
               {"delta_profit_net", modified ? r2(after[i] - before[i]) : Json()},
               {"reason", reason[i].code.empty() ? fallback : reason[i].text},
               {"reason_code", reason[i].code.empty() ? "scenario" : reason[i].code}};
    if (!reason[i].rule_type.empty()) entry["reason_rule_type"] = reason[i].rule_type;
    out.push_back(std::move(entry));
  }
  return out;
}

// One rule of a composite scenario applied, with what it did to the trades still kept.
Json rule_effect(std::string label, std::string type, const std::vector<double>& p0,
                 const KeepMask& k0, const std::vector<double>& p, const KeepMask& keep,
                 std::vector<Reason>& reason) {
  std::int64_t before = 0, after = 0, removed = 0, changed = 0;
  double removed_net = 0.0, changed_delta = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    before += k0[i];
    after += keep[i];
    if (k0[i] && !keep[i]) {
      ++removed;
      // Uses the profit as earlier rules left it: a win of 100 halved by one rule and dropped by
      // the next counts 50 here, while the scenario's own removed_net_profit counts the original
      // 100.
      removed_net += p0[i];
    } else if (keep[i] && p[i] != p0[i]) {
      ++changed;
      changed_delta += p[i] - p0[i];
    } else {
      continue;
    }
    // The first rule to touch a trade stays its reason. label and type are copied here and moved
    // only after the loop, as later trades still need them.
    if (reason[i].code.empty()) reason[i] = Reason{label, "rule", type};
  }
  return Json{{"label", std::move(label)},
              {"rule_type", std::move(type)},
              {"before_trades", before},
              {"after_trades", after},
              {"removed_trades", removed},
              {"changed_trades", changed},
              {"removed_net_profit", r2(removed_net)},
              {"changed_net_delta", r2(changed_delta)}};
}

// Whether a scenario record also tells how it came about (rule_effects, affected_trades).
enum class Detail { Record, Explained };

// One path per type: a composite applies its filters and then its rules, a filter type is
// rewritten into a filter object, skip_session works on opening hours, and any other type goes to
// apply_transform. All of them leave their result in p and keep, from which the figures are
// computed.
Json scenario(const WhatIfTrades& trades, const Json& baseline, double b, const Json& t,
              Detail detail) {
  const std::size_t n = trades.profits.size();
  std::vector<double> p = trades.profits;
  KeepMask keep(n, 1);
  const std::string type = type_of(t);
  const FilterType* filter = nullptr;
  for (const FilterType& f : kFilterTypes) {
    if (f.type == type) filter = &f;
  }
  std::vector<Reason> reason(n);
  Json effects = Json::array();
  if (type == "composite") {
    if (const Json* f = find_member(t, "filters"); f != nullptr && f->is_object()) {
      whatif::apply_filters(keep, trades, *f);
      // Set before the rules run, so a trade the filter dropped keeps this reason.
      for (std::size_t i = 0; i < n; ++i) {
        if (!keep[i]) reason[i] = Reason{"样本过滤", "sample_filter", {}};
      }
    }
    if (const Json* rules = find_member(t, "rules"); rules != nullptr && rules->is_array()) {
      for (const Json& rule : *rules) {
        if (!rule.is_object()) continue;
        // Only a literal false turns a rule off; a missing member, 0 or null leaves it on.
        if (const Json* on = find_member(rule, "enabled"); on != nullptr && *on == false) continue;
        const std::string rule_type = type_of(rule);
        const Json* name = find_member(rule, "label");
        std::string label =
            name != nullptr && name->is_string() && !name->get_ref<const std::string&>().empty()
                ? name->get<std::string>()
                : label_of(rule_type);
        // Copies are needed because apply_transform takes p and keep by move, and rule_effect
        // compares both states. Each rule starts from what the previous one left, so the order of
        // rules can change the result.
        const std::vector<double> p0 = p;
        const KeepMask k0 = keep;
        if (rule_type == "skip_session") {
          whatif::skip_session(keep, trades.open_hour, rule);
        } else {
          std::tie(p, keep) =
              whatif::apply_transform(std::move(p), std::move(keep), rule, rule_type);
        }
        effects.push_back(rule_effect(std::move(label), rule_type, p0, k0, p, keep, reason));
      }
    }
  } else if (filter != nullptr) {
    Json object = Json::object();
    for (std::string_view key : filter->keys) {
      if (const Json* v = find_member(t, key)) {
        object[std::string(filter->member)] = *v;
        break;
      }
    }
    whatif::apply_filters(keep, trades, object);
  } else if (type == "skip_session") {
    whatif::skip_session(keep, trades.open_hour, t);
  } else {
    std::tie(p, keep) = whatif::apply_transform(std::move(p), std::move(keep), t, type);
  }
  // kept and kept_index grow together: kept_index[j] is the input position of kept[j], which
  // curve_trades needs later.
  std::vector<double> kept;
  std::vector<std::size_t> kept_index;
  double removed = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (keep[i]) {
      kept.push_back(p[i]);
      kept_index.push_back(i);
    } else {
      removed += trades.profits[i];
    }
  }
  Json modified = whatif::compute_whatif_kpis(kept, b);
  // Modified minus baseline, so a positive figure means the scenario raised it; rounding comes
  // after the subtraction. The lambda reads modified by reference and must not run once that has
  // been moved into the record.
  const auto delta = [&](const char* key) {
    return whatif::kpi_value(modified, key) - whatif::kpi_value(baseline, key);
  };
  // Read apart from delta since infinity minus infinity would be NaN; if either side is not
  // finite, the reported difference is 0.
  const double pf_m = whatif::kpi_value(modified, "profit_factor");
  const double pf_b = whatif::kpi_value(baseline, "profit_factor");
  const std::int64_t bt = int_of(whatif::kpi_value(baseline, "trade_count"));
  const std::int64_t mt = int_of(whatif::kpi_value(modified, "trade_count"));
  Json diff{
      {"net_profit_delta", r2(delta("net_profit"))},
      {"win_rate_delta", r2(delta("win_rate"))},
      {"profit_factor_delta", r4(std::isfinite(pf_m) && std::isfinite(pf_b) ? pf_m - pf_b : 0.0)},
      {"max_drawdown_pct_delta", r2(delta("max_drawdown_pct"))},
      {"trade_count_delta", mt - bt},
      {"expectancy_delta", r2(delta("expectancy"))},
      {"sharpe_delta", r2(delta("sharpe"))},
      {"recovery_factor_delta", r2(delta("recovery_factor"))}};
  // Built after diff because it copies two of its members, and before diff is moved away.
  // Retention is a share of the baseline count: 150 of 200 trades give 75, and a baseline of zero
  // gives 0.
  Json summary{{"baseline_trades", bt},
               {"modified_trades", mt},
               {"kept_trades", kept.size()},
               {"removed_trades", n - kept.size()},
               {"removed_net_profit", r2(removed)},
               {"retention_pct",
                r2(bt > 0 ? static_cast<double>(mt) / static_cast<double>(bt) * 100.0 : 0.0)},
               {"net_profit_delta", diff["net_profit_delta"]},
               {"max_drawdown_pct_delta", diff["max_drawdown_pct_delta"]}};
  const Json* label = find_member(t, "label");
  const Json name =
      label != nullptr && label->is_string() && !label->get_ref<const std::string&>().empty()
          ? *label
          : Json(label_of(type));
  Json record{{"label", name},
              {"transform", t},
              {"kpi", std::move(modified)},
              {"diff", std::move(diff)},
              {"summary", std::move(summary)}};
  if (detail == Detail::Explained) {
    record["rule_effects"] = std::move(effects);
    record["affected_trades"] =
        affected_trades(trades.profits, p, keep, reason, name.get<std::string>());
    // Each count is turned into the input index of the last trade it includes: with kept trades 0,
    // 2 and 5 a count of 2 gives index 2. A count of 0 has no trade behind it and gives null.
    Json points = Json::array();
    for (std::size_t k : whatif::curve_trade_counts(kept.size())) {
      points.push_back(k == 0 ? Json(nullptr) : Json(kept_index[k - 1]));
    }
    record["curve_trades"] = std::move(points);
  }
  return record;
}

Check check_list_members(const Json& object, const std::string& prefix, std::string_view skip) {
  for (const auto& [key, value] : object.items()) {
    if (key == skip || !value.is_array()) continue;
    if (value.size() > whatif::kMaxFilterValues) {
      return invalid_params_owned(
          fill_template("{} 最多允许 {} 项", {prefix + key, uint_text(whatif::kMaxFilterValues)}));
    }
  }
  return std::nullopt;
}

// Every transform, and every rule of a composite one, is a pass over the trades; the filter
// lists are searched for each trade. Both are outside input and bounded here.
Check check_work(const Json& transforms, std::size_t n) {
  if (transforms.size() > whatif::kMaxTransforms) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {"transforms", uint_text(whatif::kMaxTransforms)}));
  }
  std::uint64_t passes = 0;
  for (std::size_t i = 0; i < transforms.size(); ++i) {
    const Json& t = transforms[i];
    // Entries that are not objects cost nothing, since run_whatif skips them too, but they still
    // count in i, so a message names the caller's position.
    if (!t.is_object()) continue;
    const std::string prefix = "transforms[" + uint_text(i) + "].";
    if (auto e = check_list_members(t, prefix, "rules")) return e;
    if (const Json* f = find_member(t, "filters"); f != nullptr && f->is_object()) {
      if (auto e = check_list_members(*f, prefix + "filters.", "")) return e;
    }
    // A composite with 3 rules counts as 4 passes; next to 2 plain transforms that makes 6, or
    // 60000 over 10000 trades. Disabled rules are counted as well.
    passes += 1;
    if (const Json* rules = find_member(t, "rules"); rules != nullptr && rules->is_array()) {
      if (rules->size() > whatif::kMaxRules) {
        return invalid_params_owned(
            fill_template("{} 最多允许 {} 项", {prefix + "rules", uint_text(whatif::kMaxRules)}));
      }
      passes += rules->size();
    }
  }
  if (passes * n > whatif::kMaxPasses) {
    return work_refusal(
        fill_template(
            "假设场景计算量过大：场景与规则数 × 交易笔数 不能超过 {}；请减少场景或交易笔数",
            {uint_text(whatif::kMaxPasses)}),
        "core.work.whatif_passes",
        {{"passes", passes}, {"trades", n}, {"limit", whatif::kMaxPasses}});
  }
  return std::nullopt;
}

JsonResult run_whatif(const WhatIfTrades& trades, double b, const Json* transforms, Detail detail) {
  const std::size_t n = trades.profits.size();
  Json baseline = whatif::compute_whatif_kpis(trades.profits, b);
  // Without trades the transforms are neither checked nor run.
  if (n == 0) return Json{{"baseline", std::move(baseline)}, {"scenarios", Json::array()}};
  Json scenarios = Json::array();
  if (transforms != nullptr && transforms->is_array()) {
    if (auto e = check_work(*transforms, n)) return *e;
    for (const Json& t : *transforms) {
      if (t.is_object()) scenarios.push_back(scenario(trades, baseline, b, t, detail));
    }
  }
  Json out{{"baseline", std::move(baseline)}};
  if (!scenarios.empty()) {
    // The first scenario is repeated at the top level; with no scenarios these three members are
    // absent. The copies have to be made before scenarios is moved into the result.
    out["modified"] = scenarios[0]["kpi"];
    out["diff"] = scenarios[0]["diff"];
    out["summary"] = scenarios[0]["summary"];
  }
  out["scenarios"] = std::move(scenarios);
  return out;
}

// A missing column gives n defaults, one that is not an array gives an empty column, and otherwise
// the length is that of the input, not n. An unreadable element becomes 0 and not def, so a bad
// month is 0 where a missing column gives 1.
std::vector<std::int32_t> int_column(const Json& params, std::string_view key, std::size_t n,
                                     std::int32_t def) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return std::vector<std::int32_t>(n, def);
  std::vector<std::int32_t> out;
  if (!v->is_array()) return out;
  out.reserve(v->size());
  for (const Json& e : *v) out.push_back(whatif::int32_of(e).value_or(0));
  return out;
}

// Every per-trade series is outside input; none may be longer than the bound, on either road.
Check check_trade_columns(std::initializer_list<std::pair<std::string_view, std::size_t>> sizes) {
  for (const auto& [key, size] : sizes) {
    if (auto e = check_max_items(key, size, whatif::kMaxTrades)) return e;
  }
  return std::nullopt;
}

std::size_t array_size(const Json& params, std::string_view key) {
  const Json* v = find_member(params, key);
  return v != nullptr && v->is_array() ? v->size() : 0;
}

// The JSON form is read leniently (a value of another type counts as absent or blank), into the
// trades the run takes; the transforms are read where they stand in the parameters.
struct WhatIfOwned {
  WhatIfTrades trades;
  double balance = 10000.0;
  // Points into the request's parameters, which therefore have to stay alive until the run is
  // over.
  const Json* transforms = nullptr;
};

// The typed request parameter stays unused: what was read goes into owned, and run_read takes it
// from there. A balance that is missing or cannot be read as a number becomes 10000.
Check read_whatif(const Json& params, WhatIfOwned& owned, whatif::Request&) {
  const Json* balance = find_member(params, "initial_balance");
  owned.balance = balance == nullptr ? 10000.0 : value_as_f64(*balance).value_or(10000.0);
  // Checked before anything is read, so an oversized request costs no more than its parsing.
  if (auto e = check_trade_columns({{"profit_net", array_size(params, "profit_net")},
                                    {"open_hour", array_size(params, "open_hour")},
                                    {"close_weekday", array_size(params, "close_weekday")},
                                    {"close_month", array_size(params, "close_month")},
                                    {"side", array_size(params, "side")}})) {
    return e;
  }
  WhatIfTrades& trades = owned.trades;
  const Json* profits = find_member(params, "profit_net");
  if (profits != nullptr) trades.profits = collect_numbers(*profits);
  // Taken from the profits as collected, so the default columns match the trades and not the raw
  // array.
  const std::size_t n = trades.profits.size();
  trades.open_hour = int_column(params, "open_hour", n, 0);
  trades.close_weekday = int_column(params, "close_weekday", n, 0);
  trades.close_month = int_column(params, "close_month", n, 1);
  // No member gives a blank side per trade, an array gives lower-case text with blanks for values
  // that are not strings, and any other type leaves the column empty.
  if (const Json* side = find_member(params, "side"); side == nullptr) {
    trades.side.assign(n, std::string());
  } else if (side->is_array()) {
    for (const Json& e : *side) {
      trades.side.push_back(e.is_string() ? unicode_lower(e.get_ref<const std::string&>())
                                          : std::string());
    }
  }
  owned.transforms = find_member(params, "transforms");
  return std::nullopt;
}

JsonResult run_read(const WhatIfOwned& owned, const whatif::Request&) {
  return run_whatif(owned.trades, owned.balance, owned.transforms, Detail::Record);
}

std::vector<std::int32_t> int_column(std::optional<std::span<const std::int64_t>> c, std::size_t n,
                                     std::int32_t def) {
  if (!c) return std::vector<std::int32_t>(n, def);
  std::vector<std::int32_t> out(c->size());
  for (std::size_t i = 0; i < c->size(); ++i) {
    // Keeps the low 32 bits, so values out of range wrap: 2^32 + 5 becomes 5.
    out[i] =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>((*c)[i])));
  }
  return out;
}

}  // namespace

namespace {

// Sizes are checked before the columns are copied, and an absent optional column counts as zero.
// The transforms are not copied here; run_whatif reads them through a pointer into the request.
JsonResult run_request(const whatif::Request& r, Detail detail) {
  const auto column = [](const auto& c) { return c ? c->size() : std::size_t{0}; };
  if (auto e = check_trade_columns({{"profit_net", r.profit_net.size()},
                                    {"open_hour", column(r.open_hour)},
                                    {"close_weekday", column(r.close_weekday)},
                                    {"close_month", column(r.close_month)},
                                    {"side", column(r.side)}})) {
    return *e;
  }
  WhatIfTrades trades;
  trades.profits.assign(r.profit_net.begin(), r.profit_net.end());
  const std::size_t n = trades.profits.size();
  trades.open_hour = int_column(r.open_hour, n, 0);
  trades.close_weekday = int_column(r.close_weekday, n, 0);
  trades.close_month = int_column(r.close_month, n, 1);
  if (!r.side) {
    trades.side.assign(n, std::string());
  } else {
    for (const std::string& s : *r.side) trades.side.push_back(unicode_lower(s));
  }
  return run_whatif(trades, r.initial_balance, &r.transforms, detail);
}

}  // namespace

JsonResult whatif::run(const Request& r) { return run_request(r, Detail::Record); }

// Same figures as run; the extra detail only adds members to each scenario.
JsonResult whatif::run_explained(const Request& r) { return run_request(r, Detail::Explained); }

namespace {

constexpr TypedRow<WhatIfOwned, whatif::Request> kWhatIfRows[] = {
    {"whatif.run", "profit_net", read_whatif, whatif::run, {}, kAlwaysEngine, run_read},
};

}  // namespace

std::span<const MethodEntry> whatif_method_rows() {
  static constexpr auto kEntries = method_entries<kWhatIfRows>();
  return kEntries;
}

}  // namespace kovra::compute
