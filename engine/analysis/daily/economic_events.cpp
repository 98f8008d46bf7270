// Results of trades opened near the economic events the user records in the calendar: the
// trades opened within the window before and after each event's release time (UTC), by
// importance, against trades opened away from every event. Events recorded with a date only
// have no release time and cannot frame a window of minutes.
#include <algorithm>
#include <numeric>

#include "analysis/daily/daily_analyses.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr std::size_t kListed = 200;
constexpr const char* kLevels[3] = {"high", "medium", "low"};

int level_of(const std::string& impact) {
  if (impact == "high") return 0;
  if (impact == "low") return 2;
  return 1;
}

}  // namespace

Json economic_event_impact(const DailyFrame& d, const std::vector<EconomicEvent>& events,
                           std::int64_t window_minutes) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(kNoTrades);
  std::vector<const EconomicEvent*> timed;
  for (const EconomicEvent& e : events) {
    if (e.timed) timed.push_back(&e);
  }
  if (events.empty()) {
    return unavailable(
        "No economic events are recorded. Add events with their release time in the economic "
        "calendar.");
  }
  if (timed.empty()) {
    return unavailable(
        "The recorded economic events carry a date but no release time (YYYY-MM-DD HH:MM, "
        "UTC), so no trade can be placed within minutes of them.");
  }
  std::stable_sort(timed.begin(), timed.end(), [](const EconomicEvent* a, const EconomicEvent* b) {
    return a->time < b->time;
  });
  std::vector<std::size_t> by_open(f.size());
  std::iota(by_open.begin(), by_open.end(), std::size_t{0});
  std::stable_sort(by_open.begin(), by_open.end(),
                   [&](std::size_t a, std::size_t b) { return f.open_time[a] < f.open_time[b]; });
  std::vector<std::int64_t> opens(f.size());
  for (std::size_t k = 0; k < f.size(); ++k) opens[k] = f.open_time[by_open[k]];

  const std::int64_t w = window_minutes * 60;
  // Coverage of each importance level over the trades in open order, as difference arrays.
  std::vector<std::int64_t> cover[3];
  for (auto& c : cover) c.assign(f.size() + 1, 0);
  std::vector<std::int64_t> any(f.size() + 1, 0);
  Json windows = Json::array();
  std::size_t with_trades = 0;
  std::vector<Json> rows;
  for (const EconomicEvent* e : timed) {
    const auto lo = static_cast<std::size_t>(
        std::lower_bound(opens.begin(), opens.end(), e->time - w) - opens.begin());
    const auto mid = static_cast<std::size_t>(
        std::lower_bound(opens.begin(), opens.end(), e->time) - opens.begin());
    const auto hi = static_cast<std::size_t>(
        std::upper_bound(opens.begin(), opens.end(), e->time + w) - opens.begin());
    if (lo == hi) continue;
    ++with_trades;
    const int level = level_of(e->impact);
    ++cover[level][lo];
    --cover[level][hi];
    ++any[lo];
    --any[hi];
    Tally before, after;
    for (std::size_t k = lo; k < mid; ++k) before.add(f.profit_net[by_open[k]]);
    for (std::size_t k = mid; k < hi; ++k) after.add(f.profit_net[by_open[k]]);
    rows.push_back(Json{{"event_id", e->id},
                        {"event_name", e->name},
                        {"event_time", e->date},
                        {"currency", e->currency},
                        {"impact", kLevels[level]},
                        {"before", before.pack("trades")},
                        {"after", after.pack("trades")}});
  }
  // The latest events first dropped last: the list keeps the most recent kListed.
  const std::size_t skip = rows.size() > kListed ? rows.size() - kListed : 0;
  for (std::size_t k = skip; k < rows.size(); ++k) windows.push_back(std::move(rows[k]));

  Tally level_tally[3], baseline;
  std::int64_t run[3] = {0, 0, 0}, run_any = 0;
  for (std::size_t k = 0; k < f.size(); ++k) {
    const double p = f.profit_net[by_open[k]];
    run_any += any[k];
    for (int l = 0; l < 3; ++l) {
      run[l] += cover[l][k];
      if (run[l] > 0) level_tally[l].add(p);
    }
    if (run_any == 0) baseline.add(p);
  }
  Json by_importance = Json::object();
  for (int l = 0; l < 3; ++l) by_importance[kLevels[l]] = level_tally[l].pack("trades");

  std::string verdict, advice;
  const Tally& high = level_tally[0];
  if (with_trades == 0) {
    verdict = "No trade was opened within " + std::to_string(window_minutes) +
              " minutes of a recorded event.";
  } else if (high.count > 0 && baseline.count > 0 && high.win_rate() < 40.0 &&
             high.win_rate() + 10.0 < baseline.win_rate()) {
    verdict = std::string(kBad) + "Around high-impact events the win rate drops to " +
              pct_text(high.win_rate()) + " (elsewhere " + pct_text(baseline.win_rate()) + ").";
    advice = "Stay flat for " + std::to_string(window_minutes) +
             " minutes around high-impact releases, or trade them smaller.";
  } else {
    verdict = std::to_string(with_trades) + " events had trades within " +
              std::to_string(window_minutes) + " minutes; high-impact win rate " +
              pct_text(high.win_rate()) + ", elsewhere " + pct_text(baseline.win_rate()) + ".";
  }
  Json out = {{"available", true},
              {"verdict", verdict},
              {"advice", advice},
              {"window_minutes", window_minutes},
              {"by_importance", std::move(by_importance)},
              {"n_events", events.size()},
              {"n_events_timed", timed.size()},
              {"n_events_with_trades", with_trades},
              {"windows", std::move(windows)}};
  if (baseline.count > 0) out["no_event_baseline"] = baseline.pack("trades");
  return out;
}

}  // namespace kovra::engine::analysis::daily
