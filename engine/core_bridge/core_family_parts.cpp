// What the core family files (core_bridge/core_families/<module>.cpp) share: the per-trade JSON
// series, the checks of what a caller sends, and the list of the family files the build makes.
#include "core_bridge/core_family_parts.hpp"

#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

Json profit_series(const AnalysisData& d) {
  return per_trade(d, [&f = d.frame()](std::size_t i) { return f.profit_net[i]; });
}

Json lots_series(const AnalysisData& d) {
  return per_trade(d, [&f = d.frame()](std::size_t i) { return f.lots[i]; });
}

Json duration_series(const AnalysisData& d) {
  // Close minus open in seconds, written as a floating-point number: opened at 1000 and closed at
  // 4600 gives 3600.0.
  return per_trade(d, [&f = d.frame()](std::size_t i) {
    return static_cast<double>(f.close_time[i] - f.open_time[i]);
  });
}

Json r_multiple_series(const AnalysisData& d) {
  return per_trade(d, [&f = d.frame()](std::size_t i) { return json_number(r_multiple(f, i)); });
}

// The list is indexed by trade without a bounds check, so it must hold an entry for each trade of
// the selection.
Json time_texts(const AnalysisData& d, const std::vector<std::int64_t>& times) {
  return per_trade(d, [&times](std::size_t i) { return format_utc(times[i]); });
}

void behaviour_series(Json& p, const AnalysisData& d, bool psychology) {
  // Durations are switched off because duration_sec is filled from holding_seconds below. Calendar
  // and symbols exclude each other and must match the branch that reads them: psychology reads the
  // calendar columns, coach the symbols.
  const BehaviourColumns c =
      behaviour_columns(d, {.durations = false, .calendar = psychology, .symbols = !psychology});
  p["profit_net"] = profit_series(d);
  p["lots"] = d.frame().lots;
  p["duration_sec"] = holding_seconds(d.frame());
  p["gap_minutes"] = c.gap_minutes;
  p["open_hour"] = c.open_hour;
  if (psychology) {
    p["open_weekday"] = c.open_weekday;
    p["open_dom"] = c.open_dom;
    p["intraday_idx"] = c.intraday_idx;
    p["daily_count_pnl_corr"] = c.daily_count_pnl_corr;
  } else {
    p["symbol"] = c.symbol;
  }
}

// Presence alone counts, so a key sent with a null value also gives true. A caller that is no
// object sends nothing and gives false.
bool sends_any(const Json& caller, std::initializer_list<const char*> keys) {
  if (!caller.is_object()) return false;
  for (const char* k : keys)
    if (caller.contains(k)) return true;
  return false;
}

// The reverse of sends_any: unknown keys fail instead of listed ones. With "by" and "bins"
// allowed, a caller sending "filter" and "by" passes, while one sending "window" does not. A
// caller that is no object passes, so code that reads keys afterwards has to check for an object
// itself.
bool selection_only(const Json& caller, std::initializer_list<std::string_view> allowed) {
  if (!caller.is_object()) return true;
  for (const auto& [key, value] : caller.items()) {
    if (key == "account_id" || key == "project_id" || key == "filter" || key == "initial_balance") {
      continue;
    }
    bool known = false;
    for (std::string_view a : allowed) known |= key == a;
    if (!known) return false;
  }
  return true;
}

}  // namespace kovra::engine::analysis
