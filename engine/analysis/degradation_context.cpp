// What the degradation warning needs of the trades beyond their profits, and the
// "strategy_meta.degradation_warning" method: the compute core's grading with that context.
#include "analysis/degradation_context.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/time_text.hpp"
#include "core_bridge/through_core.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Keeps the first ten characters of the UTC text, the calendar date. The row must exist, as
// nothing here checks it.
std::string date_of(const store::TradeFrame& f, std::size_t row) {
  return format_utc(f.close_time[row]).substr(0, 10);
}

// A window's dates; and its profit factor left undefined (null) when no trade in it lost, where
// the core writes a stand-in (999 or 0) that is no ratio of the trades.
void add_dates(Json& window, const store::TradeFrame& f, std::size_t from, std::size_t to) {
  // An empty range gets no dates and keeps its profit factor. The check also guards to - 1 below
  // from wrapping when both ends are 0.
  if (!window.is_object() || from >= to) return;
  window["date_from"] = date_of(f, from);
  window["date_to"] = date_of(f, to - 1);
  // Stops at the first losing trade; a trade that nets exactly zero is not a loss.
  bool lost = false;
  for (std::size_t i = from; i < to && !lost; ++i) lost = f.profit_net[i] < 0;
  if (!lost && window.contains("profit_factor")) window["profit_factor"] = nullptr;
}

// These strings become the segment keys in the answer, so changing one changes the output.
const char* session_name(compute::sessions::Session s) {
  using compute::sessions::Session;
  switch (s) {
    case Session::kAsia:
      return "asia";
    case Session::kLondon:
      return "london";
    case Session::kOverlapLonNy:
      return "overlap_lon_ny";
    case Session::kNy:
      return "ny";
    case Session::kOffHours:
      return "off_hours";
    default:
      return "other";
  }
}

// Running totals of one side (baseline or recent) of a segment. gross_loss is kept as a positive
// amount, and a zero result raises only the count.
struct Tally {
  std::size_t count = 0;
  double net = 0, gross_profit = 0, gross_loss = 0;
  void add(double p) {
    ++count;
    net += p;
    (p > 0 ? gross_profit : gross_loss) += p > 0 ? p : -p;
  }
  // NAN for an empty tally makes every comparison with it false, which the status choice in
  // segments_by relies on.
  double expectancy() const { return count ? net / static_cast<double>(count) : NAN; }
};

// Each segment key's baseline and recent tallies, in key order.
template <class KeyOf>
Json segments_by(const store::TradeFrame& f, std::size_t recent_from, KeyOf key_of) {
  // One pass fills both sides: rows before recent_from go to the first tally, the rest to the
  // second. The ordered map gives the output its key order.
  std::map<std::string, std::pair<Tally, Tally>> by_key;
  for (std::size_t i = 0; i < f.size(); ++i) {
    auto& [base, recent] = by_key[key_of(i)];
    (i < recent_from ? base : recent).add(f.profit_net[i]);
  }
  Json out = Json::array();
  for (const auto& [key, tallies] : by_key) {
    const auto& [base, recent] = tallies;
    // Only the recent side needs a minimum. A key new to the recent period passes with an empty
    // baseline, whose expectancy is then NAN.
    if (recent.count < kSegmentMinRecentTrades) continue;
    const double was = base.expectancy(), now = recent.expectancy();
    const char* status = "ok";
    // With a baseline of 10, a recent -1 is "decaying", 4 is "watch" (below 5) and 5 is "ok".
    // Without a baseline, -1 is "watch" and 3 is "ok", since was > 0 is false for NAN.
    if (now < 0 && was > 0)
      status = "decaying";
    else if (now < 0 || (was > 0 && now < 0.5 * was))
      status = "watch";
    out.push_back(Json{{"key", key},
                       {"recent_trade_count", recent.count},
                       {"recent_expectancy", json_number(now)},
                       {"recent_profit_factor",
                        recent.gross_loss > 0 ? json_number(recent.gross_profit / recent.gross_loss)
                                              : Json(nullptr)},
                       {"baseline_expectancy", json_number(was)},
                       {"status", status}});
  }
  return out;
}

}  // namespace

void add_degradation_context(Json& w, const store::TradeFrame& f) {
  if (!w.is_object() || w.value("available", false) != true) return;
  const std::size_t n = f.size();
  // Windows are turned into row numbers below, so a warning graded over a different number of
  // trades than the frame holds is left unchanged.
  if (w.value("trade_count", std::size_t{0}) != n || n == 0) return;
  // Capped at n so that the subtraction cannot wrap. With 200 trades and 90 recent ones, rows 0 to
  // 109 are the baseline and 110 to 199 the recent period.
  const std::size_t recent_len = std::min(w.value("recent_trade_count", std::size_t{0}), n);
  const std::size_t recent_from = n - recent_len;
  const std::size_t window = w.value("window_trades", std::size_t{0});
  add_dates(w["baseline"], f, 0, recent_from);
  add_dates(w["recent"], f, recent_from, n);
  if (window > 0 && w["rolling_windows"].is_array()) {
    for (Json& item : w["rolling_windows"]) {
      // Window indexes count from 1, and 0 stands for a missing one. With 30 trades a window,
      // index 3 covers rows 60 to 89, or 60 to 79 when there are only 80 trades.
      const std::size_t b = item.value("index", std::size_t{0});
      if (b == 0) continue;
      const std::size_t from = (b - 1) * window;
      add_dates(item, f, from, std::min(n, from + window));
    }
  }
  // One signal that is not "ok" is enough; a signal without a status counts as "ok".
  bool weakening = false;
  for (const Json& s : w.value("signals", Json::array()))
    weakening = weakening || s.value("status", "ok") != "ok";
  // With no recent trades recent_from equals n, one past the last row, so the date may be read
  // only when recent_len is above 0.
  w["degradation_start"] =
      weakening && recent_len > 0 ? Json(date_of(f, recent_from)) : Json(nullptr);

  const char* level = recent_len >= 90 ? "high" : recent_len >= 45 ? "medium" : "low";
  const Message note = message(MessageCode::DegradationConfidence,
                               "近期段共 " + std::to_string(recent_len) +
                                   " 笔交易；笔数越少，其指标变化越难说明策略本身的变化。",
                               Json{{"n", recent_len}});
  w["confidence"] =
      Json{{"level", level}, {"message", note.text}, {"message_code", message_json(note)}};

  const auto& sessions = entry_sessions(f);
  w["segments"] = Json{
      {"symbol", segments_by(f, recent_from, [&](std::size_t i) { return f.symbol_of(i); })},
      {"magic", segments_by(f, recent_from,
                            [&](std::size_t i) {
                              // Trades without a magic number share the key "0" with those whose
                              // magic number is 0; affected_trades below keeps them apart by
                              // writing null.
                              return std::to_string(f.has(i, store::kHasMagic) ? f.magic[i] : 0);
                            })},
      {"session", segments_by(f, recent_from, [&](std::size_t i) {
         return std::string(session_name(sessions[i]));
       })}};

  std::vector<std::size_t> losers;
  for (std::size_t i = recent_from; i < n; ++i)
    if (f.profit_net[i] < 0) losers.push_back(i);
  // Ascending profit puts the largest loss first, and equal losses stay in frame order. Cutting
  // the list must come after the sort, or large late losses would be dropped.
  std::stable_sort(losers.begin(), losers.end(),
                   [&](std::size_t a, std::size_t b) { return f.profit_net[a] < f.profit_net[b]; });
  if (losers.size() > kAffectedTradesShown) losers.resize(kAffectedTradesShown);
  Json affected = Json::array();
  for (std::size_t i : losers) {
    affected.push_back(
        Json{{"ticket", std::string(f.ticket(i))},
             {"symbol", f.symbol_of(i)},
             {"magic", f.has(i, store::kHasMagic) ? Json(f.magic[i]) : Json(nullptr)},
             {"close_time", format_utc(f.close_time[i])},
             {"profit_net", json_number(f.profit_net[i])}});
  }
  w["affected_trades"] = std::move(affected);
}

namespace {

// The core grades the windows of the profits; the frame adds their dates and where the recent
// weakness sits.
Result<Json> degradation_warning(const AnalysisData& data, const Json& p) {
  // The core has to run first: the context step reads its trade_count, window sizes and signals,
  // and adds to the same object.
  KOVRA_TRY(Json warning, methods::run_core_on("strategy_meta.degradation_warning", data, p));
  analysis::add_degradation_context(warning, data.frame());
  return warning;
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(degradation_context, strategy_meta, 6) {
  return {
      {"strategy_meta.degradation_warning", methods::over_selection(degradation_warning),
       linear_bench(R"({"window_trades": 30, "recent_windows": 3})")},
  };
}

}  // namespace kovra::engine::analysis
