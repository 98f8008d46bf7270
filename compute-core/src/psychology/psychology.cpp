// "psychology.summary": reads and checks the trade series and thresholds, runs the six
// behaviour analyses and turns five verdicts into a 0-100 score, a grade and a list of issues.
#include <oneapi/tbb/parallel_invoke.h>

#include <array>
#include <cmath>

#include "kovra/format.hpp"
#include "kovra/parallel.hpp"
#include "kovra/psychology_request.hpp"
#include "method_rows.hpp"
#include "psychology/behaviour_readers.hpp"
#include "psychology/psychology_analyses.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace psychology {
namespace {

using behaviour::IntSeries;
using behaviour::or_empty;
using behaviour::Series;
using behaviour::view_of;

struct IntRange {
  const char* key;
  std::int64_t min, max;
};
// The order is relied on by position: read_summary assigns ints[0] to ints[3] to the request's
// columns, and check_columns lists its pointers the same way. Moving a row here without changing
// both would apply one column's limits to another.
constexpr std::array<IntRange, 4> kIntSeries{{{"open_hour", 0, 23},
                                              {"open_weekday", 0, 6},
                                              {"open_dom", 1, 31},
                                              {"intraday_idx", 1, 250000}}};

// One threshold's name and its inclusive limits. The name is used both to look up the member and
// to word the errors.
struct Bound {
  const char* key;
  double min, max;
};
constexpr Bound kCorr{"daily_count_pnl_corr", -1, 1};
constexpr Bound kLossThreshold{"revenge_loss_threshold_usd", 0, 1e15};
constexpr Bound kCooldown{"revenge_cooldown_minutes", 0, 525600};
constexpr Bound kRevengeJump{"revenge_position_jump_pct", 0, 100000};
constexpr Bound kOverJump{"overconfidence_position_jump_pct", 0, 100000};
constexpr const char* kStreakKey = "overconfidence_streak_min";
// Both limits are exact as doubles, which lets value_u64_in_range compare against them before it
// converts.
constexpr std::uint64_t kStreakMin = 1, kStreakMax = 10000;

// The checks the typed road makes of values the JSON road checks while reading them.
Check check_bound(const Bound& b, double x) {
  // Must run before the range test: a NaN makes both comparisons below false and would otherwise
  // pass as in range.
  if (!std::isfinite(x)) return invalid_params_owned(fill_template("{} 必须是有限数字", {b.key}));
  if (x < b.min || x > b.max) return behaviour::out_of_range(b.key, b.min, b.max);
  return std::nullopt;
}

Check check_streak(std::uint64_t n) {
  if (n >= kStreakMin && n <= kStreakMax) return std::nullopt;
  return behaviour::out_of_range(kStreakKey, kStreakMin, kStreakMax);
}

Result<double> value_f64_in_range(const Json& v, const Bound& b, const char* name) {
  const auto x = value_as_f64(v);
  if (!x) return invalid_params_owned(fill_template("{} 必须是数字", {name}));
  // The limits come from b but the name from the caller, so an error names the member actually
  // sent, be it the main key or its alias.
  if (auto e = check_bound(Bound{name, b.min, b.max}, *x)) return *e;
  return *x;
}

Result<std::uint64_t> value_u64_in_range(const Json& v, const char* name) {
  const auto x = value_as_f64(v);
  // A whole number written as a float is accepted, so 3.0 reads as 3 while 3.5 is refused. This is
  // looser than the integer columns, which refuse 3.0.
  if (!x || !std::isfinite(*x) || std::trunc(*x) != *x) {
    return invalid_params_owned(fill_template("{} 必须是整数", {name}));
  }
  // The range is tested while the value is still a double, because converting a negative or too
  // large double to an unsigned integer is undefined.
  if (*x < static_cast<double>(kStreakMin) || *x > static_cast<double>(kStreakMax)) {
    return behaviour::out_of_range(name, kStreakMin, kStreakMax);
  }
  return static_cast<std::uint64_t>(*x);
}

ComputeError alias_conflict(const char* key, const char* alias) {
  return invalid_params_owned(fill_template("{} 与兼容参数 {} 冲突", {key, alias}));
}

// Reads the main key and the alias separately, then settles on one value. Both are validated when
// present, so a bad alias fails the call even beside a good main key. The default is returned
// unchecked.
Result<double> param_f64_aliased(const Json& params, const Bound& b, const char* alias,
                                 double def) {
  std::optional<double> a, c;
  if (const Json* v = find_member(params, b.key)) {
    KOVRA_TRY(a, value_f64_in_range(*v, b, b.key));
  }
  if (const Json* v = alias == nullptr ? nullptr : find_member(params, alias)) {
    KOVRA_TRY(c, value_f64_in_range(*v, b, alias));
  }
  if (a && c) {
    // Two spellings of one number may differ by rounding, so they agree within 2^-49 of the larger
    // magnitude. For values near 50 that is about 8.9e-14. The 1.0 keeps the tolerance from
    // shrinking to nothing near zero.
    const double tol = std::max({std::fabs(*a), std::fabs(*c), 1.0}) * 0x1p-49;
    if (std::fabs(*a - *c) <= tol) return *a;
    return alias_conflict(b.key, alias);
  }
  return a ? *a : c ? *c : def;
}

Result<std::uint64_t> param_streak(const Json& params, std::uint64_t def) {
  std::optional<std::uint64_t> a, c;
  if (const Json* v = find_member(params, kStreakKey)) {
    KOVRA_TRY(a, value_u64_in_range(*v, kStreakKey));
  }
  if (const Json* v = find_member(params, "streak_min")) {
    KOVRA_TRY(c, value_u64_in_range(*v, "streak_min"));
  }
  // Whole numbers are compared exactly, without the tolerance used for the floating-point
  // thresholds.
  if (a && c && *a != *c) return alias_conflict(kStreakKey, "streak_min");
  return a ? *a : c ? *c : def;
}

Check check_lengths(const Request& r) {
  // profit_net has one element per trade and sets the length the other columns are held to. The
  // first mismatch in this order is the one reported.
  const std::size_t n = r.profit_net.size();
  using behaviour::check_len;
  if (auto e = check_len(n, "lots", r.lots)) return e;
  if (auto e = check_len(n, "duration_sec", r.duration_sec)) return e;
  if (auto e = check_len(n, "gap_minutes", r.gap_minutes)) return e;
  if (auto e = check_len(n, "open_hour", r.open_hour)) return e;
  if (auto e = check_len(n, "open_weekday", r.open_weekday)) return e;
  if (auto e = check_len(n, "open_dom", r.open_dom)) return e;
  return check_len(n, "intraday_idx", r.intraday_idx);
}

// Matches the verdict texts exactly as the analyses write them. A text not listed costs nothing,
// so a reworded verdict would silently stop counting until it is changed here and in severity_of.
int verdict_deduction(std::string_view verdict) {
  if (verdict == "轻度") return 8;
  if (verdict == "显著") return 15;
  if (verdict == "严重") return 20;
  if (verdict == "存在疲劳信号") return 10;
  return 0;
}

// Covers the same four verdicts as verdict_deduction, so each deduction has an issue that explains
// it. A null return means no issue is listed.
const char* severity_of(std::string_view verdict) {
  if (verdict == "严重" || verdict == "显著") return "high";
  if (verdict == "轻度" || verdict == "存在疲劳信号") return "medium";
  return nullptr;
}

std::string verdict_of(const Json& result) {
  const auto v = result.find("verdict");
  // A result without a text verdict is taken as healthy, which deducts nothing and raises no
  // issue.
  return v != result.end() && v->is_string() ? v->get<std::string>() : "健康";
}

std::string advice_of(const Json& result) {
  // The first non-empty text wins, so the order of the keys is their priority: "advice" hides a
  // "fatigue_signal" in the same result.
  for (const char* key : {"advice", "fatigue_signal", "late_signal", "note"}) {
    const auto v = result.find(key);
    if (v != result.end() && v->is_string() && !v->get_ref<const std::string&>().empty()) {
      return v->get<std::string>();
    }
  }
  return "";
}

std::int64_t sum_integer_values(const Json& object) {
  std::int64_t sum = 0;
  for (const auto& [key, v] : object.items()) {
    if (v.is_number_integer()) sum += v.get<std::int64_t>();
  }
  return sum;
}

struct Grade {
  const char* letter;
  const char* summary;
};
// Each limit belongs to the better grade. Verdicts costing 15 and 8 leave 77, a B; 70 is still a B
// and 69 a C.
Grade grade_of(std::int64_t raw) {
  if (raw >= 85) return {"A", "心理状态优秀, 各维度无显著行为偏差."};
  if (raw >= 70) return {"B", "整体稳定, 部分维度存在轻度偏差, 建议关注。"};
  if (raw >= 55) return {"C", "存在多项行为信号, 建议针对性调整。"};
  return {"D", "心理偏差较为显著, 强烈建议复盘并制定改进计划。"};
}

// The analyses and the score of checked values. The six analyses are independent and run side by
// side on the pool.
Json summarise(const Request& r) {
  const std::span<const double> p = r.profit_net;
  Json revenge, over, loss, cooling, fatigue, weekly;
  compute_pool().execute([&] {
    // Each task writes only its own Json and reads the shared request, so no lock is needed. The
    // call returns after all six have finished, which is why the results can be moved out below.
    tbb::parallel_invoke(
        [&] {
          revenge =
              detect_revenge_trading(p, or_empty(r.lots), or_empty(r.gap_minutes),
                                     {r.revenge_loss_threshold_usd, r.revenge_cooldown_minutes,
                                      r.revenge_position_jump_pct});
        },
        [&] {
          over = detect_overconfidence(
              p, or_empty(r.lots),
              {r.overconfidence_streak_min, r.overconfidence_position_jump_pct});
        },
        [&] { loss = analyze_loss_aversion(p, or_empty(r.duration_sec)); },
        [&] { cooling = analyze_decision_cooling(p, or_empty(r.gap_minutes)); },
        [&] {
          fatigue = analyze_fatigue(p, or_empty(r.open_hour), or_empty(r.intraday_idx),
                                    r.daily_count_pnl_corr);
        },
        [&] {
          weekly = analyze_weekly_emotion(p, or_empty(r.open_weekday), or_empty(r.open_dom));
        });
  });
  return assemble_summary(std::move(revenge), std::move(over), std::move(loss), std::move(cooling),
                          std::move(fatigue), std::move(weekly));
}

// The thresholds, each (or its compatible alias) in place of the member when present.
Result<Request> read_settings(Request r, const Json& params) {
  // The value already in r serves as the default, so an absent member leaves the request's own
  // setting untouched. This threshold has no alias, hence the null.
  KOVRA_TRY(r.daily_count_pnl_corr,
            param_f64_aliased(params, kCorr, nullptr, r.daily_count_pnl_corr));
  KOVRA_TRY(r.revenge_loss_threshold_usd,
            param_f64_aliased(params, kLossThreshold, "loss_threshold_usd",
                              r.revenge_loss_threshold_usd));
  KOVRA_TRY(r.revenge_cooldown_minutes,
            param_f64_aliased(params, kCooldown, "cooldown_minutes", r.revenge_cooldown_minutes));
  KOVRA_TRY(
      r.revenge_position_jump_pct,
      param_f64_aliased(params, kRevengeJump, "position_jump_pct", r.revenge_position_jump_pct));
  KOVRA_TRY(r.overconfidence_streak_min, param_streak(params, r.overconfidence_streak_min));
  // "position_jump_pct" is an alias here and for the revenge threshold. Sent alone as 40 it sets
  // both to 40; sent beside a revenge_position_jump_pct of 60 it is a conflict.
  KOVRA_TRY(r.overconfidence_position_jump_pct,
            param_f64_aliased(params, kOverJump, "position_jump_pct",
                              r.overconfidence_position_jump_pct));
  return r;
}

// The checks of the columns, in the order the JSON method reads them.
Check check_columns(const Request& r) {
  if (auto e = behaviour::check_series("profit_net", r.profit_net)) return e;
  if (auto e = behaviour::check_series("lots", r.lots)) return e;
  if (auto e = behaviour::check_series("duration_sec", r.duration_sec)) return e;
  if (auto e = behaviour::check_series("gap_minutes", r.gap_minutes)) return e;
  // Pointers avoid copying the optional views, and their order has to follow kIntSeries, since the
  // loop pairs both by index.
  const std::array<const std::optional<std::span<const std::int64_t>>*, 4> ints{
      &r.open_hour, &r.open_weekday, &r.open_dom, &r.intraday_idx};
  for (std::size_t k = 0; k < kIntSeries.size(); ++k) {
    const IntRange& s = kIntSeries[k];
    if (auto e = behaviour::check_int_array(s.key, *ints[k], s.min, s.max)) return e;
  }
  return check_lengths(r);
}

// Storage for the columns read from JSON. The request holds only views into these vectors, so this
// object must outlive the request and its vectors must not change once the views are taken.
struct Owned {
  Series profit, lots, duration, gaps;
  std::array<IntSeries, kIntSeries.size()> ints;
};

// Fills o from the JSON, points r at it, then checks lengths and thresholds. Element errors
// therefore come before length errors, and those before threshold errors.
Check read_summary(const Json& params, Owned& o, Request& r) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  KOVRA_TRY(o.profit, behaviour::read_series(params, "profit_net"));
  KOVRA_TRY(o.lots, behaviour::read_series(params, "lots"));
  KOVRA_TRY(o.duration, behaviour::read_series(params, "duration_sec"));
  KOVRA_TRY(o.gaps, behaviour::read_series(params, "gap_minutes"));
  for (std::size_t k = 0; k < kIntSeries.size(); ++k) {
    const IntRange& s = kIntSeries[k];
    KOVRA_TRY(o.ints[k], behaviour::read_int_array(params, s.key, s.min, s.max));
  }
  // When the member is absent, r keeps the profit column it came with.
  if (o.profit) r.profit_net = *o.profit;
  r.lots = view_of(o.lots);
  r.duration_sec = view_of(o.duration);
  r.gap_minutes = view_of(o.gaps);
  r.open_hour = view_of(o.ints[0]);
  r.open_weekday = view_of(o.ints[1]);
  r.open_dom = view_of(o.ints[2]);
  r.intraday_idx = view_of(o.ints[3]);
  if (auto e = check_lengths(r)) return e;
  KOVRA_TRY(r, read_settings(std::move(r), params));
  return std::nullopt;
}

}  // namespace

Json assemble_summary(Json revenge, Json over, Json loss, Json cooling, Json fatigue, Json weekly) {
  struct Scored {
    const char* label;
    const char* key;
    // References to the parameters, so none of the five may be moved from until the scoring loop
    // has finished; the moves wait for the return statement. The weekly result is passed through
    // without being scored.
    const Json& result;
  };
  const std::array<Scored, 5> scored{{{"报复性交易", "revenge", revenge},
                                      {"过度自信", "overconfidence", over},
                                      {"损失厌恶", "loss_aversion", loss},
                                      {"决策冷却不足", "decision_cooling", cooling},
                                      {"疲劳交易", "fatigue", fatigue}}};
  Json deductions = Json::object();
  Json issues = Json::array();
  for (const Scored& s : scored) {
    const std::string verdict = verdict_of(s.result);
    // Each of the five keys gets an entry, with 0 for a healthy verdict, whereas "issues" lists
    // only the verdicts that have a severity.
    deductions[s.key] = verdict_deduction(verdict);
    if (const char* severity = severity_of(verdict)) {
      issues.push_back(Json{{"label", s.label},
                            {"key", s.key},
                            {"severity", severity},
                            {"verdict", verdict},
                            {"advice", advice_of(s.result)}});
    }
  }
  const std::int64_t raw = 100 - sum_integer_values(deductions);
  const Grade grade = grade_of(raw);
  // Five verdicts at no more than 20 points each cannot take raw below 0 today; the floor matters
  // once a deduction or a scored analysis is added. The grade is taken from the unfloored value.
  return Json{{"score", std::max<std::int64_t>(0, raw)},
              {"grade", grade.letter},
              {"summary", grade.summary},
              {"deductions", std::move(deductions)},
              {"issues", std::move(issues)},
              {"revenge_trading", std::move(revenge)},
              {"overconfidence", std::move(over)},
              {"loss_aversion", std::move(loss)},
              {"decision_cooling", std::move(cooling)},
              {"fatigue", std::move(fatigue)},
              {"weekly_emotion", std::move(weekly)}};
}

Result<Request> with_options(Request r, const Json& params) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  // The columns are checked before the thresholds are read. Thresholds that params does not
  // replace are left unchecked here; compute() checks them.
  if (auto e = check_columns(r)) return *e;
  return read_settings(std::move(r), params);
}

// Repeats for a typed request what reading does for JSON, with the thresholds in the order of
// read_settings, so the same first error is reported. Nothing is started on the pool until
// everything has passed.
JsonResult compute(const Request& r) {
  if (auto e = check_columns(r)) return *e;
  if (auto e = check_bound(kCorr, r.daily_count_pnl_corr)) return *e;
  if (auto e = check_bound(kLossThreshold, r.revenge_loss_threshold_usd)) return *e;
  if (auto e = check_bound(kCooldown, r.revenge_cooldown_minutes)) return *e;
  if (auto e = check_bound(kRevengeJump, r.revenge_position_jump_pct)) return *e;
  if (auto e = check_streak(r.overconfidence_streak_min)) return *e;
  if (auto e = check_bound(kOverJump, r.overconfidence_position_jump_pct)) return *e;
  return summarise(r);
}

namespace {

// `read` makes the typed entry's checks, so the JSON road runs the summary straight after it.
constexpr TypedRow<Owned, Request> kRows[] = {
    {"psychology.summary",
     "profit_net",
     read_summary,
     compute,
     {},
     always_engine_benched(
         BenchClass::Linear,
         R"({"revenge_loss_threshold_usd": 50.0, "revenge_cooldown_minutes": 30.0, "revenge_position_jump_pct": 50.0, "overconfidence_streak_min": 3, "overconfidence_position_jump_pct": 50.0})"),
     run_of<summarise>},
};

}  // namespace

}  // namespace psychology

std::span<const MethodEntry> psychology_method_rows() {
  // Static storage is required because the returned span only refers to the table and is used
  // after this function ends.
  static constexpr auto kEntries = method_entries<psychology::kRows>();
  return kEntries;
}

}  // namespace kovra::compute
