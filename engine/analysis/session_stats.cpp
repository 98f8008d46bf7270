// Trade figures per trading session: the market sessions of the day, or sessions the user names by
// their UTC opening hours, with chosen dates (holidays) left out.
#include "analysis/session_stats.hpp"

#include <array>
#include <string_view>

#include "analysis/group_stats.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "frame/instrument.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Limits on the request. Every trade is tested against each custom session, so the session count
// multiplies the work of session_stats.
constexpr std::size_t kMaxCustomSessions = 24;
constexpr std::size_t kMaxHolidays = 1000;
constexpr std::size_t kMaxSessionName = 64;
constexpr std::array<std::string_view, 5> kMetrics = {"win_rate", "net_profit", "profit_factor",
                                                      "avg_profit", "trade_count"};
// These names are compared with what market_session returns. A name without a slot here would
// reach no total, and the unassigned count would not show it either.
constexpr std::array<std::string_view, 5> kMarketSessions = {"asia", "london", "overlap_lon_ny",
                                                             "ny", "off_hours"};

// "HH:MM" (00:00 to 23:59; "24:00" closes at midnight) as a minute of the day.
std::optional<int> minute_of(const Json& v, bool closing) {
  // Type, length and the colon are checked before any digit is read, so the fixed positions below
  // exist.
  if (!v.is_string()) return std::nullopt;
  const std::string& t = v.get_ref<const std::string&>();
  if (t.size() != 5 || t[2] != ':') return std::nullopt;
  for (std::size_t k : {0, 1, 3, 4})
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
  const int h = (t[0] - '0') * 10 + (t[1] - '0');
  const int m = (t[3] - '0') * 10 + (t[4] - '0');
  // Only a closing time may be 24:00. It becomes 1440, one past the last minute, which suits the
  // exclusive end.
  if (closing && h == 24 && m == 0) return 1440;
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

Result<std::vector<CustomSession>> custom_sessions(const Json& p) {
  std::vector<CustomSession> out;
  auto it = p.find("custom_sessions");
  if (it == p.end() || it->is_null()) return out;
  if (!it->is_array()) return invalid_params("custom_sessions must be a list of sessions or null");
  if (it->size() > kMaxCustomSessions)
    return invalid_params("custom_sessions may hold at most " + std::to_string(kMaxCustomSessions) +
                          " sessions");
  for (const Json& s : *it) {
    // The name is looked up only in an object. The condition below tests in the same order, so the
    // iterator is not read before it is known to point at a string.
    const auto name = s.is_object() ? s.find("name") : s.end();
    if (!s.is_object() || name == s.end() || !name->is_string() ||
        name->get_ref<const std::string&>().empty() ||
        name->get_ref<const std::string&>().size() > kMaxSessionName)
      return invalid_params("each custom session needs a name of 1 to " +
                            std::to_string(kMaxSessionName) + " bytes");
    const auto start = minute_of(s.value("start", Json()), false);
    const auto end = minute_of(s.value("end", Json()), true);
    // The remainder makes 24:00 equal to 00:00, so 00:00 to 24:00 is refused just like 08:00 to
    // 08:00.
    if (!start || !end || *start == *end % 1440)
      return invalid_params("custom session " + name->get<std::string>() +
                            " needs distinct start and end times \"HH:MM\" (UTC)");
    for (const CustomSession& seen : out)
      if (seen.name == name->get_ref<const std::string&>())
        return invalid_params("custom session names must differ");
    out.push_back({name->get<std::string>(), *start, *end});
  }
  return out;
}

Result<std::set<std::int64_t>> holiday_days(const Json& p) {
  std::set<std::int64_t> out;
  auto it = p.find("holidays");
  if (it == p.end() || it->is_null()) return out;
  if (!it->is_array()) return invalid_params("holidays must be a list of dates or null");
  if (it->size() > kMaxHolidays)
    return invalid_params("holidays may list at most " + std::to_string(kMaxHolidays) + " dates");
  for (const Json& d : *it) {
    // The length is tested first, so a date followed by a time is refused. Dates are stored as
    // epoch days, the form session_stats looks up, and a repeated date collapses in the set.
    const auto start = d.is_string() && d.get_ref<const std::string&>().size() == 10
                           ? parse_date_start(d.get_ref<const std::string&>())
                           : std::nullopt;
    if (!start) return invalid_params("holidays must be dates YYYY-MM-DD");
    out.insert(epoch_day(*start));
  }
  return out;
}

// A session from 22:00 to 02:00 has the minutes 1320 and 120, so the second form applies: 23:00
// (1380) and 01:00 (60) are inside, 02:00 (120) is not.
bool in_session(const CustomSession& s, int minute) {
  return s.start_minute < s.end_minute ? minute >= s.start_minute && minute < s.end_minute
                                       : minute >= s.start_minute || minute < s.end_minute;
}

std::string clock(int minute) {
  char buf[6];
  // The remainder by 25 leaves hour 24 as it is, so a close at minute 1440 prints as 24:00 and not
  // 00:00.
  std::snprintf(buf, sizeof buf, "%02d:%02d", minute / 60 % 25, minute % 60);
  return buf;
}

}  // namespace

Result<SessionSettings> session_settings(const Json& p) {
  SessionSettings s;
  auto metric = p.find("metric");
  if (metric != p.end() && !metric->is_null()) {
    if (!metric->is_string()) return invalid_params("metric must be a string");
    s.metric = metric->get<std::string>();
  }
  bool known = false;
  // The metric later serves as a key into each result row, so only names from this list may pass.
  for (std::string_view m : kMetrics) known |= m == s.metric;
  if (!known)
    return invalid_params(
        "metric must be win_rate, net_profit, profit_factor, avg_profit or trade_count");
  KOVRA_TRY(s.custom, custom_sessions(p));
  KOVRA_TRY(s.holidays, holiday_days(p));
  return s;
}

Json session_stats(const store::TradeFrame& f, const SessionSettings& settings) {
  const bool custom = !settings.custom.empty();
  const std::size_t width = custom ? settings.custom.size() : kMarketSessions.size();
  std::vector<GroupTotals> totals(width);
  std::size_t excluded = 0, unassigned = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::int64_t open = f.open_time[i];
    // Holidays are taken out before any placing, so such a trade is counted as excluded and never
    // as unassigned as well.
    if (settings.holidays.count(epoch_day(open))) {
      ++excluded;
      continue;
    }
    if (!custom) {
      const std::string_view name = market_session(open);
      for (std::size_t k = 0; k < width; ++k)
        if (kMarketSessions[k] == name) totals[k].add(f.profit_net[i]);
      continue;
    }
    // Seconds since the start of the UTC day, cut to whole minutes: an open at 90000 lies 3600
    // seconds into day 1, which is minute 60.
    const int minute = static_cast<int>((open - epoch_day(open) * 86400) / 60);
    bool placed = false;
    // The loop doesn't stop at the first match. With overlapping sessions the session counts can
    // therefore add up to more than the number of trades.
    for (std::size_t k = 0; k < width; ++k) {
      if (in_session(settings.custom[k], minute)) {
        totals[k].add(f.profit_net[i]);
        placed = true;
      }
    }
    if (!placed) ++unassigned;
  }
  Json sessions = Json::array();
  Json best = nullptr, worst = nullptr;
  double best_v = 0.0, worst_v = 0.0;
  for (std::size_t k = 0; k < width; ++k) {
    const std::string key = custom ? settings.custom[k].name : std::string(kMarketSessions[k]);
    Json row = group_row(key, key, totals[k]);
    // Has to be set before the next line, which reads it when the chosen metric is trade_count.
    row["trade_count"] = totals[k].count;
    row["value"] = row[settings.metric];
    row["start"] = custom ? Json(clock(settings.custom[k].start_minute)) : Json(nullptr);
    row["end"] = custom ? Json(clock(settings.custom[k].end_minute)) : Json(nullptr);
    // Sessions without trades or with a null value can't be best or worst.
    if (totals[k].count && row["value"].is_number()) {
      const double v = row["value"].get<double>();
      // The null test lets the first value in even when it is negative, which a comparison with
      // the initial 0.0 would not. On a tie the earlier session stays, and a single rated session
      // is both best and worst.
      if (best.is_null() || v > best_v) best = key, best_v = v;
      if (worst.is_null() || v < worst_v) worst = key, worst_v = v;
    }
    sessions.push_back(std::move(row));
  }
  return Json{{"metric", settings.metric},
              {"session_source", custom ? "custom" : "market"},
              {"time_basis", custom ? "utc" : "market_local_hours"},
              {"sessions", std::move(sessions)},
              {"best_session", std::move(best)},
              {"worst_session", std::move(worst)},
              {"holiday_trades_excluded", excluded},
              {"unassigned_trades", unassigned},
              {"trade_count", f.size()}};
}

}  // namespace kovra::engine::analysis
