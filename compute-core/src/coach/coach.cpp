// The "coach.*" methods: each reads and checks its parameters in its own order, then runs its
// typed entry; "coach.summary" runs six of them side by side. Each method is one row at the end.
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

#include "coach/coach_analyses.hpp"
#include "kovra/coach_request.hpp"
#include "kovra/format.hpp"
#include "method_rows.hpp"
#include "psychology/behaviour_readers.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace coach {
namespace {

using behaviour::check_len;
using behaviour::or_empty;
using behaviour::Series;
using behaviour::view_of;

// Reads, checks and runs the coaching analyses over per-trade columns. On the JSON road a read_
// function fills Owned with the data and Request with views into it; a typed caller brings its own
// Request and may lay settings over it through with_options. Both roads end in the public entries,
// which check the request again before calling an analyze_ function. The table near the end ties
// each method name to its reader, entry and options function. Storage behind the views must
// outlive the run, and the order of checks decides which error is reported.
constexpr std::size_t kMaxSymbolChars = 128;
constexpr std::size_t kMaxDistinctSymbols = 10000;
constexpr std::size_t kMaxCandidates = 64;
constexpr double kMaxCandidateMinutes = 1000000;
// Trades times stop (or point) counts: a million stored trades at the default 30 points.
constexpr std::uint64_t kWorkLimit = 30000000;
constexpr std::array<double, 6> kDefaultCandidates{0, 5, 15, 30, 60, 120};

// One integer setting with its key, default and bounds, shared by the JSON readers and the typed
// checks so that both apply the same limits.
struct IntParam {
  const char* key;
  std::int64_t def, min, max;
};
constexpr IntParam kBuckets{"n_buckets", 6, 2, 50};
constexpr IntParam kPoints{"n_points", 30, 5, 200};
constexpr IntParam kMinSymbol{"min_count", 10, 1, 1000000};
constexpr IntParam kMinSession{"min_count", 20, 1, 1000000};
// The summary runs both blacklists in one request, so each threshold needs a key of its own here,
// while the single methods both use min_count with different defaults.
constexpr IntParam kMinSymbolOfSummary{"min_count_symbol", 10, 1, 1000000};
constexpr IntParam kMinSessionOfSummary{"min_count_session", 20, 1, 1000000};

// What the JSON road reads, held while the request points into it.
struct Owned {
  Series profit, lots, duration, gaps;
  std::optional<std::vector<std::string>> symbol_texts;
  // These views point into the strings of symbol_texts, so that vector must not change once they
  // are filled. A copy of Owned would still view the original's strings.
  std::vector<std::string_view> symbols;
  behaviour::IntSeries hours;
  std::vector<double> candidates;
};

Result<std::int64_t> read_int(const Json& params, const IntParam& p) {
  return behaviour::param_int_bounded(params, p.key, p.def, p.min, p.max);
}
// The same with the member's value standing for an absent key.
Result<std::int64_t> read_int_or(const Json& params, const IntParam& p, std::int64_t current) {
  // Passing current as the default lets a request keep the value its typed caller set, where
  // read_int would put the table's default back.
  return behaviour::param_int_bounded(params, p.key, current, p.min, p.max);
}
Check check_int(const IntParam& p, std::int64_t v) {
  return behaviour::check_int_bounded(p.key, v, p.min, p.max);
}

// The parameter whose count multiplies the trades, and the code its refusal goes out under.
struct WorkParam {
  std::string_view name, code;
};
constexpr WorkParam kCandidateWork{"candidate_minutes", "core.work.coach_candidates"};
constexpr WorkParam kPointWork{"n_points", "core.work.coach_points"};
constexpr WorkParam kBucketWork{"n_buckets", "core.work.coach_buckets"};

Check check_work_limit(std::size_t n_trades, std::uint64_t k, const WorkParam& p) {
  const std::uint64_t n = n_trades;
  // Dividing the limit avoids an overflow that n * k could cause, and the test for zero guards the
  // division. With k = 30 the quotient is 1000000, so a million trades pass and one more is
  // refused.
  if (k == 0 || n <= kWorkLimit / k) return std::nullopt;
  return work_refusal(
      fill_template("交易笔数 × {} 数量过大；请缩小分析范围或减少参数数量", {p.name}), p.code,
      {{"trades", n}, {"values", k}, {"limit", kWorkLimit}});
}

// Unicode scalar values of well-formed UTF-8: the bytes that do not continue a sequence.
std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are left out. A three-byte character such as E4
  // BD A0 therefore counts once, for its E4.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

ComputeError too_long_symbol(std::size_t i) {
  return invalid_params_owned(fill_template("{}[{}] 最多允许 {} 个字符",
                                            {"symbol", uint_text(i), uint_text(kMaxSymbolChars)}));
}

Result<std::optional<std::vector<std::string>>> read_symbols(const Json& params) {
  const Json* v = find_member(params, "symbol");
  if (v == nullptr) return std::optional<std::vector<std::string>>{};
  if (!v->is_array()) return invalid_params("symbol 必须是数组");
  if (auto e = check_max_items("symbol", v->size())) return *e;
  std::vector<std::string> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_string()) {
      return invalid_params_owned(fill_template("{}[{}] 必须是字符串", {"symbol", uint_text(i)}));
    }
    // The limit is in characters, not bytes: 128 three-byte characters pass although they take 384
    // bytes.
    if (char_count(e.get_ref<const std::string&>()) > kMaxSymbolChars) return too_long_symbol(i);
    out.push_back(e.get<std::string>());
  }
  return std::optional<std::vector<std::string>>{std::move(out)};
}

// The typed counterpart of the length test in read_symbols, with the same error text for the same
// position.
Check check_symbol_texts(const std::optional<std::span<const std::string_view>>& symbols) {
  if (!symbols) return std::nullopt;
  for (std::size_t i = 0; i < symbols->size(); ++i) {
    if (char_count((*symbols)[i]) > kMaxSymbolChars) return too_long_symbol(i);
  }
  return std::nullopt;
}

Check check_distinct_symbols(const std::optional<std::span<const std::string_view>>& symbols) {
  if (!symbols) return std::nullopt;
  // The set holds views and copies no text, which works because the symbols outlive this check.
  std::unordered_set<std::string_view> seen;
  for (std::string_view s : *symbols) {
    // The size matters only when an insert added something new, so repeats cost no more than a
    // lookup. The scan stops at the 10001st distinct symbol.
    if (seen.insert(s).second && seen.size() > kMaxDistinctSymbols) {
      return invalid_params_owned(
          fill_template("symbol 最多允许 {} 个不同值", {uint_text(kMaxDistinctSymbols)}));
    }
  }
  return std::nullopt;
}

Check check_hours(const Request& r) {
  return behaviour::check_int_array("open_hour", r.open_hour, 0, 23);
}

// The index is the position in the list as the caller sent it, before repeats are dropped.
ComputeError candidate_range(std::size_t i) {
  return invalid_params_owned(fill_template("candidate_minutes[{}] 必须在 0..{}",
                                            {uint_text(i), num_text(kMaxCandidateMinutes)}));
}

// Counts the raw list, before repeats are dropped: 65 copies of the same value are refused
// although they would reduce to one candidate.
Check check_candidate_count(std::size_t n) {
  if (n == 0) return invalid_params("candidate_minutes 不能为空");
  if (n > kMaxCandidates) {
    return invalid_params_owned(
        fill_template("candidate_minutes 最多允许 {} 项", {uint_text(kMaxCandidates)}));
  }
  return std::nullopt;
}

// Keeps the first of equal values, so 5, 15, 5, 0 becomes 5, 15, 0. A linear scan is enough
// because the list was already limited to 64 entries. NaN would defeat the comparison, so callers
// test the range first.
void add_distinct(std::vector<double>& out, double x) {
  for (double y : out) {
    if (y == x) return;
  }
  out.push_back(x);
}

bool candidate_in_range(double x) {
  return std::isfinite(x) && x >= 0 && x <= kMaxCandidateMinutes;
}

// The candidates without repeats, in first-occurrence order; the default list when absent.
Result<std::vector<double>> read_candidates(const Json& params) {
  const Json* v = find_member(params, "candidate_minutes");
  // A null counts as absent and gives the defaults, whereas an empty array is an error.
  if (v == nullptr || v->is_null()) {
    return std::vector<double>(kDefaultCandidates.begin(), kDefaultCandidates.end());
  }
  if (!v->is_array()) return invalid_params("candidate_minutes 必须是数组");
  if (auto e = check_candidate_count(v->size())) return *e;
  std::vector<double> out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const auto x = value_as_f64((*v)[i]);
    if (!x) {
      return invalid_params_owned(
          fill_template("candidate_minutes[{}] 必须是数字", {uint_text(i)}));
    }
    if (!candidate_in_range(*x)) return candidate_range(i);
    add_distinct(out, *x);
  }
  return out;
}

// Applies the rules of read_candidates to a list that is already numeric. A list that came through
// the JSON reader has no repeats left, so this second pass returns it unchanged.
Result<std::vector<double>> checked_candidates(const Request& r) {
  if (!r.candidate_minutes) {
    return std::vector<double>(kDefaultCandidates.begin(), kDefaultCandidates.end());
  }
  if (auto e = check_candidate_count(r.candidate_minutes->size())) return *e;
  std::vector<double> out;
  for (std::size_t i = 0; i < r.candidate_minutes->size(); ++i) {
    const double x = (*r.candidate_minutes)[i];
    if (!candidate_in_range(x)) return candidate_range(i);
    add_distinct(out, x);
  }
  return out;
}

// --- The analyses on checked values -------------------------------------------------------

Json run_summary(const Request& r, std::span<const double> candidates) {
  // The holding analysis below gets a fixed 6 buckets, equal to the default in kBuckets, so
  // r.n_buckets has no effect on a summary.
  const std::span<const double> p = r.profit_net;
  Json out{
      {"optimal_sl", analyze_optimal_sl(p, or_empty(r.lots))},
      {"optimal_tp", analyze_optimal_tp(p, or_empty(r.lots))},
      {"optimal_holding", analyze_optimal_holding(p, or_empty(r.duration_sec), 6)},
      {"symbol_blacklist", analyze_symbol_blacklist(p, or_empty(r.symbol), r.min_count_symbol)},
      {"session_blacklist",
       analyze_session_blacklist(p, or_empty(r.open_hour), r.min_count_session)},
      {"entry_cooldown", analyze_entry_cooldown(p, or_empty(r.gap_minutes), candidates)}};
  // This reads four sections back out of the result, so it has to follow their construction. The
  // take-profit and holding sections do not enter the total.
  out["total_potential_improvement_usd"] = potential_improvement(
      out["optimal_sl"], out["symbol_blacklist"], out["session_blacklist"], out["entry_cooldown"]);
  out["note"] = "总潜在改善值是各建议独立估算的总和, 实际叠加效果会因相关性不同而异.";
  out["disclaimer"] =
      "所有建议与『预计改善 USD』都是在同一段历史上做的样本内回溯估算，不是前瞻预测：它们假设过去的"
      "交易在新规则下仍会原样发生。其中『最优止损』只截断了已观测亏损单的终值，并未建模『更紧的止损"
      "会"
      "把中途回本的盈利单提前止损』(缺少逐 tick 的 MFE/MAE "
      "路径数据)，因此会系统性高估止损收益。请把"
      "这些数值当作复盘线索，而非可直接套用的优化结论；任何规则都应在新的样本外数据上再验证。";
  return out;
}

// --- The typed checks, in each method's reading order --------------------------------------

Check check_profit(const Request& r) { return behaviour::check_series("profit_net", r.profit_net); }

// Values are checked before lengths, so a bad number in lots is reported ahead of a length that
// differs from profit_net.
Check check_lots(const Request& r) {
  if (auto e = check_profit(r)) return e;
  if (auto e = behaviour::check_series("lots", r.lots)) return e;
  return check_len(r.profit_net.size(), "lots", r.lots);
}

// The lengths and the distinct symbols, checked once every column is read.
Check check_summary_shapes(const Request& r) {
  // Column lengths come first and the distinct symbols last, because counting those is the one
  // step here that builds a set.
  const std::size_t n = r.profit_net.size();
  if (auto e = check_len(n, "lots", r.lots)) return e;
  if (auto e = check_len(n, "duration_sec", r.duration_sec)) return e;
  if (auto e = check_len(n, "gap_minutes", r.gap_minutes)) return e;
  if (auto e = check_len(n, "symbol", r.symbol)) return e;
  if (auto e = check_len(n, "open_hour", r.open_hour)) return e;
  return check_distinct_symbols(r.symbol);
}

// Follows the column order of read_summary, so a request with several faults gives the same first
// error on either road. A change of order in one needs the same change in the other.
Check check_summary_columns(const Request& r) {
  if (auto e = check_profit(r)) return e;
  if (auto e = behaviour::check_series("lots", r.lots)) return e;
  if (auto e = behaviour::check_series("duration_sec", r.duration_sec)) return e;
  if (auto e = check_symbol_texts(r.symbol)) return e;
  if (auto e = check_hours(r)) return e;
  if (auto e = behaviour::check_series("gap_minutes", r.gap_minutes)) return e;
  return check_summary_shapes(r);
}

// profit_net, then one more column with its length check: the start of the methods that read one.
Check check_profit_and(const Request& r, const char* key,
                       const std::optional<std::span<const double>>& column) {
  if (auto e = check_profit(r)) return e;
  if (auto e = behaviour::check_series(key, column)) return e;
  return check_len(r.profit_net.size(), key, column);
}

Check check_symbol_columns(const Request& r) {
  if (auto e = check_profit(r)) return e;
  if (auto e = check_symbol_texts(r.symbol)) return e;
  if (auto e = check_len(r.profit_net.size(), "symbol", r.symbol)) return e;
  // Runs after the length check, so a symbol list of the wrong length is refused before its values
  // are collected.
  return check_distinct_symbols(r.symbol);
}

Check check_session_columns(const Request& r) {
  if (auto e = check_profit(r)) return e;
  if (auto e = check_hours(r)) return e;
  return check_len(r.profit_net.size(), "open_hour", r.open_hour);
}

// Covers the columns and both thresholds. The candidates are left to checked_candidates, because
// that step also produces the list the analysis uses.
Check check_summary(const Request& r) {
  if (auto e = check_summary_columns(r)) return e;
  if (auto e = check_int(kMinSymbolOfSummary, r.min_count_symbol)) return e;
  return check_int(kMinSessionOfSummary, r.min_count_session);
}

// --- The JSON handlers ---------------------------------------------------------------------

Check read_profit(const Json& params, Owned& o, Request& r) {
  auto profit = behaviour::read_series(params, "profit_net");
  if (!profit) return profit.error();
  // The series moves into Owned before the span is taken, so the view points at storage that
  // outlives this function and not at the local result.
  o.profit = std::move(*profit);
  if (o.profit) r.profit_net = *o.profit;
  return std::nullopt;
}

// Puts the data in held and then points view at it. Both must belong to the same request, since
// replacing held later would leave view pointing at released memory.
Check read_optional(const Json& params, const char* key, Series& held,
                    std::optional<std::span<const double>>& view) {
  auto s = behaviour::read_series(params, key);
  if (!s) return s.error();
  held = std::move(*s);
  view = view_of(held);
  return std::nullopt;
}

Check read_symbol_column(const Json& params, Owned& o, Request& r) {
  auto texts = read_symbols(params);
  if (!texts) return texts.error();
  o.symbol_texts = std::move(*texts);
  // Without symbols r.symbol stays unset, which the later length check can tell apart from an
  // empty column.
  if (!o.symbol_texts) return std::nullopt;
  // The views are built after the strings reach their final place in Owned. Views into the local
  // vector's short strings would not be a sound basis if those strings were copied instead of
  // moved.
  o.symbols.assign(o.symbol_texts->begin(), o.symbol_texts->end());
  r.symbol = std::span<const std::string_view>(o.symbols);
  return std::nullopt;
}

Check read_hour_column(const Json& params, Owned& o, Request& r) {
  auto hours = behaviour::read_int_array(params, "open_hour", 0, 23);
  if (!hours) return hours.error();
  // Moved first and viewed second, as in the other column readers, so r.open_hour refers to the
  // hours held in Owned.
  o.hours = std::move(*hours);
  r.open_hour = view_of(o.hours);
  return std::nullopt;
}

// profit_net, then lots with its length check: the start of the per-lot methods.
Check read_lots_inputs(const Json& params, Owned& o, Request& r) {
  if (auto e = read_profit(params, o, r)) return e;
  if (auto e = read_optional(params, "lots", o.lots, r.lots)) return e;
  return check_len(r.profit_net.size(), "lots", r.lots);
}

Check read_lots_only(const Json& params, Owned& o, Request& r) {
  return read_lots_inputs(params, o, r);
}

Check read_sl_curve(const Json& params, Owned& o, Request& r) {
  if (auto e = read_lots_inputs(params, o, r)) return e;
  // The work limit on trades times points is not tested here; sl_curve does that before it runs
  // the analysis.
  KOVRA_TRY(r.n_points, read_int(params, kPoints));
  return std::nullopt;
}

// Settings come after the columns, so an invalid n_buckets is reported only when profit_net and
// duration_sec are in order.
Check read_optimal_holding(const Json& params, Owned& o, Request& r) {
  if (auto e = read_profit(params, o, r)) return e;
  if (auto e = read_optional(params, "duration_sec", o.duration, r.duration_sec)) return e;
  if (auto e = check_len(r.profit_net.size(), "duration_sec", r.duration_sec)) return e;
  KOVRA_TRY(r.n_buckets, read_int(params, kBuckets));
  return std::nullopt;
}

Check read_symbol_blacklist(const Json& params, Owned& o, Request& r) {
  if (auto e = read_profit(params, o, r)) return e;
  if (auto e = read_symbol_column(params, o, r)) return e;
  if (auto e = check_len(r.profit_net.size(), "symbol", r.symbol)) return e;
  if (auto e = check_distinct_symbols(r.symbol)) return e;
  // Stores the default of 10 when the key is absent, so the entry finds min_count already set on
  // this road.
  KOVRA_TRY(r.min_count, read_int(params, kMinSymbol));
  return std::nullopt;
}

Check read_session_blacklist(const Json& params, Owned& o, Request& r) {
  if (auto e = read_profit(params, o, r)) return e;
  if (auto e = read_hour_column(params, o, r)) return e;
  if (auto e = check_len(r.profit_net.size(), "open_hour", r.open_hour)) return e;
  // The same key as for symbols, but with 20 as the default.
  KOVRA_TRY(r.min_count, read_int(params, kMinSession));
  return std::nullopt;
}

// The candidates (the default list when absent), which the request then views, and their work.
Check read_candidate_work(const Json& params, Owned& o, Request& r) {
  KOVRA_TRY(o.candidates, read_candidates(params));
  r.candidate_minutes = std::span<const double>(o.candidates);
  // The work is counted on the list without repeats. The six defaults allow 5000000 trades, and a
  // full list of 64 distinct values allows 468750.
  return check_work_limit(r.profit_net.size(), o.candidates.size(), kCandidateWork);
}

Check read_entry_cooldown(const Json& params, Owned& o, Request& r) {
  if (auto e = read_profit(params, o, r)) return e;
  if (auto e = read_optional(params, "gap_minutes", o.gaps, r.gap_minutes)) return e;
  if (auto e = check_len(r.profit_net.size(), "gap_minutes", r.gap_minutes)) return e;
  return read_candidate_work(params, o, r);
}

Check read_summary(const Json& params, Owned& o, Request& r) {
  if (auto e = read_profit(params, o, r)) return e;
  if (auto e = read_optional(params, "lots", o.lots, r.lots)) return e;
  if (auto e = read_optional(params, "duration_sec", o.duration, r.duration_sec)) return e;
  if (auto e = read_symbol_column(params, o, r)) return e;
  if (auto e = read_hour_column(params, o, r)) return e;
  if (auto e = read_optional(params, "gap_minutes", o.gaps, r.gap_minutes)) return e;
  // Lengths wait until all columns are read, unlike in the single-column readers, which compare
  // each length at once. A bad value in gap_minutes is thus reported before a wrong length of
  // lots.
  if (auto e = check_summary_shapes(r)) return e;
  KOVRA_TRY(r.min_count_symbol, read_int(params, kMinSymbolOfSummary));
  KOVRA_TRY(r.min_count_session, read_int(params, kMinSessionOfSummary));
  return read_candidate_work(params, o, r);
}

// --- The settings a typed caller gives over a request, each method's own --------------------

// The candidates when the key carries some; absent or null, the member stays as it is.
Check read_candidate_list(Request& r, const Json& params, std::vector<double>& candidates) {
  const Json* v = find_member(params, "candidate_minutes");
  if (v == nullptr || v->is_null()) return std::nullopt;
  // The list is stored in the caller's vector and the request only views it, so that vector must
  // stay alive and unchanged until the run is over.
  KOVRA_TRY(candidates, read_candidates(params));
  r.candidate_minutes = std::span<const double>(candidates);
  return std::nullopt;
}

// Takes the request by value and returns the changed copy, leaving the caller's own settings
// alone. Columns are checked before settings, as on the JSON road, and the work limit is left to
// summary.
Result<Request> summary_options(Request r, const Json& params, std::vector<double>& candidates) {
  if (auto e = check_summary_columns(r)) return *e;
  KOVRA_TRY(r.min_count_symbol, read_int_or(params, kMinSymbolOfSummary, r.min_count_symbol));
  KOVRA_TRY(r.min_count_session, read_int_or(params, kMinSessionOfSummary, r.min_count_session));
  if (auto e = read_candidate_list(r, params, candidates)) return *e;
  return r;
}

// There are no settings to read, but the unused parameters stay because the table needs the
// signature of Options.
Result<Request> lots_options(Request r, const Json&, std::vector<double>&) {
  if (auto e = check_lots(r)) return *e;
  return r;
}

Result<Request> sl_curve_options(Request r, const Json& params, std::vector<double>&) {
  if (auto e = check_lots(r)) return *e;
  // The caller's n_points survives unless the key overrides it, and sl_curve checks the resulting
  // value once more.
  KOVRA_TRY(r.n_points, read_int_or(params, kPoints, r.n_points));
  return r;
}

Result<Request> holding_options(Request r, const Json& params, std::vector<double>&) {
  if (auto e = check_profit_and(r, "duration_sec", r.duration_sec)) return *e;
  KOVRA_TRY(r.n_buckets, read_int_or(params, kBuckets, r.n_buckets));
  return r;
}

Result<Request> symbol_blacklist_options(Request r, const Json& params, std::vector<double>&) {
  if (auto e = check_symbol_columns(r)) return *e;
  // min_count is optional in the request because its default depends on the method: 10 here and 20
  // for sessions. Unset, it takes this method's default and is set from here on.
  KOVRA_TRY(r.min_count, read_int_or(params, kMinSymbol, r.min_count.value_or(kMinSymbol.def)));
  return r;
}

Result<Request> session_blacklist_options(Request r, const Json& params, std::vector<double>&) {
  if (auto e = check_session_columns(r)) return *e;
  KOVRA_TRY(r.min_count, read_int_or(params, kMinSession, r.min_count.value_or(kMinSession.def)));
  return r;
}

Result<Request> cooldown_options(Request r, const Json& params, std::vector<double>& candidates) {
  if (auto e = check_profit_and(r, "gap_minutes", r.gap_minutes)) return *e;
  // When neither the settings nor the request carry candidates, the member stays unset and
  // entry_cooldown falls back to the default list.
  if (auto e = read_candidate_list(r, params, candidates)) return *e;
  return r;
}

}  // namespace

// --- The typed entry points ----------------------------------------------------------------

JsonResult optimal_sl(const Request& r) {
  // The JSON road has made these checks already, but a typed caller can arrive here directly, so
  // the entry repeats them.
  if (auto e = check_lots(r)) return *e;
  return analyze_optimal_sl(r.profit_net, or_empty(r.lots));
}

JsonResult optimal_tp(const Request& r) {
  if (auto e = check_lots(r)) return *e;
  return analyze_optimal_tp(r.profit_net, or_empty(r.lots));
}

JsonResult sl_curve(const Request& r) {
  if (auto e = check_lots(r)) return *e;
  // The bounds must be checked before the cast below, since a negative count would turn into a
  // huge unsigned one.
  if (auto e = check_int(kPoints, r.n_points)) return *e;
  const auto points = static_cast<std::uint64_t>(r.n_points);
  if (auto e = check_work_limit(r.profit_net.size(), points, kPointWork)) return *e;
  return analyze_sl_curve(r.profit_net, or_empty(r.lots), points);
}

JsonResult optimal_holding(const Request& r) {
  if (auto e = check_profit_and(r, "duration_sec", r.duration_sec)) return *e;
  if (auto e = check_int(kBuckets, r.n_buckets)) return *e;
  const auto buckets = static_cast<std::uint64_t>(r.n_buckets);
  // At the default 6 buckets up to 5000000 trades pass, and at the maximum of 50 up to 600000.
  if (auto e = check_work_limit(r.profit_net.size(), buckets, kBucketWork)) return *e;
  return analyze_optimal_holding(r.profit_net, or_empty(r.duration_sec), buckets);
}

JsonResult symbol_blacklist(const Request& r) {
  if (auto e = check_symbol_columns(r)) return *e;
  // A typed request may leave min_count unset. The default is filled in locally, so the request
  // itself stays unchanged.
  const std::int64_t min_count = r.min_count.value_or(kMinSymbol.def);
  if (auto e = check_int(kMinSymbol, min_count)) return *e;
  return analyze_symbol_blacklist(r.profit_net, or_empty(r.symbol), min_count);
}

JsonResult session_blacklist(const Request& r) {
  if (auto e = check_session_columns(r)) return *e;
  const std::int64_t min_count = r.min_count.value_or(kMinSession.def);
  if (auto e = check_int(kMinSession, min_count)) return *e;
  return analyze_session_blacklist(r.profit_net, or_empty(r.open_hour), min_count);
}

JsonResult entry_cooldown(const Request& r) {
  if (auto e = check_profit_and(r, "gap_minutes", r.gap_minutes)) return *e;
  // The cleaned list is a local value that lives until the analysis returns, so the analysis can
  // take a view of it.
  KOVRA_TRY(const std::vector<double> candidates, checked_candidates(r));
  if (auto e = check_work_limit(r.profit_net.size(), candidates.size(), kCandidateWork)) {
    return *e;
  }
  return analyze_entry_cooldown(r.profit_net, or_empty(r.gap_minutes), candidates);
}

JsonResult summary(const Request& r) {
  if (auto e = check_summary(r)) return *e;
  KOVRA_TRY(const std::vector<double> candidates, checked_candidates(r));
  // Only trades times candidates is limited here, as the summary's other analyses take no count
  // from the request that multiplies the trades.
  if (auto e = check_work_limit(r.profit_net.size(), candidates.size(), kCandidateWork)) {
    return *e;
  }
  return run_summary(r, candidates);
}

namespace {

using Options = Result<Request> (*)(Request, const Json&, std::vector<double>&);

// The "coach.*" methods, in the table's order.
constexpr TypedRow<Owned, Request, Options> kCoachRows[] = {
    {"coach.summary", "profit_net", read_summary, summary, summary_options,
     always_engine_benched(BenchClass::Linear)},
    {"coach.optimal_sl", "profit_net", read_lots_only, optimal_sl, lots_options,
     always_engine_benched(BenchClass::Linear)},
    {"coach.optimal_tp", "profit_net", read_lots_only, optimal_tp, lots_options,
     always_engine_benched(BenchClass::Linear)},
    {"coach.optimal_holding", "profit_net", read_optimal_holding, optimal_holding, holding_options,
     always_engine_benched(BenchClass::Linear, R"({"n_buckets": 6})")},
    {"coach.symbol_blacklist", "profit_net", read_symbol_blacklist, symbol_blacklist,
     symbol_blacklist_options, always_engine_benched(BenchClass::Linear, R"({"min_count": 10})")},
    {"coach.session_blacklist", "profit_net", read_session_blacklist, session_blacklist,
     session_blacklist_options, always_engine_benched(BenchClass::Linear, R"({"min_count": 20})")},
    {"coach.entry_cooldown", "profit_net", read_entry_cooldown, entry_cooldown, cooldown_options,
     always_engine_benched(BenchClass::Linear)},
    {"coach.sl_curve",
     "profit_net",
     read_sl_curve,
     sl_curve,
     sl_curve_options,
     {.always_engine = true, .engine_name = "coach.simulate_sl_curve"}},
};

}  // namespace

// For a name outside the table the request comes back unchanged and unchecked. On a match the
// result may view candidates, which the caller therefore has to keep alive as long as the request.
Result<Request> with_options(std::string_view method, Request r, const Json& params,
                             std::vector<double>& candidates) {
  const auto* row = find_typed_row(kCoachRows, method);
  if (row == nullptr) return r;
  return row->options(std::move(r), params, candidates);
}

// A null result means the name is not in the table, so callers must test it before calling through
// it.
TypedRun typed_run(std::string_view method) {
  const auto* row = find_typed_row(kCoachRows, method);
  return row == nullptr ? nullptr : row->run;
}

}  // namespace coach

std::span<const MethodEntry> coach_method_rows() {
  // The entries need static storage because the returned span only points at them; a plain local
  // array would be gone once the function returns.
  static constexpr auto kEntries = method_entries<coach::kCoachRows>();
  return kEntries;
}

}  // namespace kovra::compute
