// "sessions.compute": profit statistics per entry session, weekday and hour of day.
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "kovra/sessions_request.hpp"
#include "method_rows.hpp"
#include "series_readers.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

// Computes profit statistics per entry session, weekday and hour, for a typed request or its JSON
// form. read_sessions decodes JSON into SessionsOwned and builds the request from it;
// sessions::compute then checks a request and passes it to compute_sessions. There each trade is
// added to running Bucket totals, which bucket_stats turns into output. The position of a key in
// kSessions is also its session code, so both roads depend on the order of that table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSessions{{
    {"asia", "亚洲"},
    {"london", "伦敦"},
    {"overlap_lon_ny", "伦纽重叠"},
    {"ny", "纽约"},
    {"off_hours", "非主时段"},
}};
constexpr std::array<std::string_view, 7> kWeekdayLabels{"周一", "周二", "周三", "周四",
                                                         "周五", "周六", "周日"};
constexpr std::string_view kNote =
    "时段按各主要市场真实本地开盘时间判定(伦敦 08–16 / 纽约 08–17 / 东京 09–15，均为本地时间)，"
    "已用 zoneinfo 自动处理夏令时(DST)；仍依赖导入时账户时区设置正确。";

// The profit statistics of one bucket, summed in trade order.
struct Bucket {
  std::size_t count = 0, wins = 0;
  // gross_loss is a sum of losing profits and so zero or negative; bucket_stats flips its sign for
  // the ratio.
  double gross_profit = 0.0, gross_loss = 0.0, net = 0.0;

  // A profit of 0 raises only the count. Adding 50, -20 and 0 leaves count 3, wins 1, gross_profit
  // 50, gross_loss -20 and net 30.
  void add(double p) {
    ++count;
    if (p > 0) {
      ++wins;
      gross_profit += p;
    } else if (p < 0) {
      gross_loss += p;
    }
    net += p;
  }
};

// Those totals give a profit factor of 50 / 20 = 2.5, an expectancy of 10 and a win rate of about
// 33.3. Gains without losses give an infinite factor, and an empty bucket reports zeros.
Json bucket_stats(std::string key, std::string label, const Bucket& b) {
  const std::size_t k = b.count;
  double pf = 0.0;
  if (b.gross_profit > 0 && b.gross_loss == 0) {
    pf = std::numeric_limits<double>::infinity();
  } else if (b.gross_loss < 0) {
    pf = b.gross_profit / (-b.gross_loss);
  }
  const double kd = static_cast<double>(k);
  return Json{{"count", k},
              {"expectancy", k == 0 ? 0.0 : b.net / kd},
              {"key", std::move(key)},
              {"label", std::move(label)},
              {"net_profit", json_f64(b.net)},
              {"profit_factor", json_f64(k == 0 ? 0.0 : pf)},
              {"win_rate", k == 0 ? 0.0 : (static_cast<double>(b.wins) / kd) * 100.0},
              {"wins", b.wins}};
}

// Pads to two digits: 7 becomes "07:00".
std::string hour_label(std::int64_t h) {
  std::string s = h < 10 ? "0" + int_text(h) : int_text(h);
  return s + ":00";
}

// The members in the order they are read and checked.
enum class Stage { kProfitNet, kWeekday, kHour, kEntrySession, kComplete };

// Applies to labels sent as JSON; a typed request carries codes, which have no text to limit.
constexpr std::size_t kMaxSessionBytes = 64;

// The checks of the numeric columns in reading order; `stop` limits them to what was decoded
// before a fault there.
Check check_series(const sessions::Request& r, Stage stop) {
  // No count limit here, since the JSON decoder has already applied its own.
  if (auto e = check_finite_array("profit_net", r.profit_net, kUnboundedFinite)) return e;
  // Tested after the column's own check, because the values decoded before a fault in it still
  // count.
  if (stop == Stage::kProfitNet) return std::nullopt;
  if (auto e = check_int_series("weekday", r.weekday, 6)) return e;
  if (stop == Stage::kWeekday) return std::nullopt;
  if (auto e = check_int_series("hour", r.hour, 23)) return e;
  return std::nullopt;
}

// Bad values are reported ahead of differing lengths. compute_sessions needs both checks: it reads
// every column with one index up to n and uses weekday and hour as array positions.
Check check_request(const sessions::Request& r) {
  if (auto e = check_series(r, Stage::kComplete)) return e;
  const std::size_t n = r.profit_net.size();
  if (auto e = check_len_matches_profit_net(n, r.weekday.size(), "weekday")) return e;
  if (auto e = check_len_matches_profit_net(n, r.hour.size(), "hour")) return e;
  if (r.entry_session) {
    if (auto e = check_len_matches_profit_net(n, r.entry_session->size(), "entry_session")) {
      return e;
    }
  }
  return std::nullopt;
}

Json compute_sessions(const sessions::Request& r) {
  const std::size_t n = r.profit_net.size();
  if (n == 0) {
    return Json{
        {"by_hour", Json::array()}, {"by_session", Json::array()}, {"by_weekday", Json::array()}};
  }

  Json by_session = Json::array();
  if (r.entry_session) {
    std::array<Bucket, kSessions.size()> buckets;
    const auto& codes = *r.entry_session;
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = static_cast<std::size_t>(codes[i]);
      // Codes 0 to 4 are positions in kSessions. A larger one joins no session bucket, though its
      // trade still counts by weekday and hour.
      if (c < buckets.size()) buckets[c].add(r.profit_net[i]);
    }
    for (std::size_t s = 0; s < kSessions.size(); ++s) {
      const auto& [key, label] = kSessions[s];
      by_session.push_back(bucket_stats(std::string(key), std::string(label), buckets[s]));
    }
  }
  std::array<Bucket, 7> by_day;
  std::array<Bucket, 24> by_hr;
  for (std::size_t i = 0; i < n; ++i) {
    by_day[static_cast<std::size_t>(r.weekday[i])].add(r.profit_net[i]);
    by_hr[static_cast<std::size_t>(r.hour[i])].add(r.profit_net[i]);
  }
  Json by_weekday = Json::array();
  // Days and hours without trades are written too, so the lists hold 7 and 24 entries.
  for (std::size_t d = 0; d < 7; ++d) {
    by_weekday.push_back(bucket_stats(uint_text(d), std::string(kWeekdayLabels[d]), by_day[d]));
  }
  Json by_hour = Json::array();
  for (std::size_t h = 0; h < 24; ++h) {
    by_hour.push_back(
        bucket_stats(uint_text(h), hour_label(static_cast<std::int64_t>(h)), by_hr[h]));
  }
  return Json{{"by_hour", std::move(by_hour)},
              {"by_session", std::move(by_session)},
              {"by_weekday", std::move(by_weekday)},
              {"note", kNote}};
}

}  // namespace

// The match is exact, and the position becomes the code: "ny" stands fourth and gives 3.
// Reordering kSessions would change what existing codes mean.
sessions::Session sessions::session_of(std::string_view label) {
  for (std::size_t s = 0; s < kSessions.size(); ++s) {
    if (kSessions[s].first == label) return static_cast<Session>(s);
  }
  return Session::kOther;
}

JsonResult sessions::compute(const Request& request) {
  if (auto e = check_request(request)) return *e;
  return compute_sessions(request);
}

namespace {

// The JSON form decoded: the typed columns, and the session labels as sent.
struct DecodedSessions {
  std::vector<double> profit_net;
  std::vector<std::int64_t> weekday, hour;
  std::optional<std::vector<std::string>> entry_session;

  // The session member stays unset because the labels are still text; read_sessions adds the codes
  // later.
  sessions::Request series() const { return {profit_net, weekday, hour, std::nullopt}; }
};

// Holds the codes that the request's span points to, so it must live as long as that request is
// used.
struct SessionsOwned {
  DecodedSessions decoded;
  std::vector<sessions::Session> codes;
};

// Decodes the columns in order up to the first fault, then checks what was decoded. With an hour
// of 30 and a fault in entry_session, `stop` is kEntrySession, the hour column is still checked,
// and its range error is returned instead of the fault.
Check read_sessions(const Json& params, SessionsOwned& owned, sessions::Request& r) {
  DecodedSessions& d = owned.decoded;
  Stage stop = Stage::kComplete;
  Check fault = decode_finite_array(params, "profit_net", FiniteArrayRule{}, d.profit_net);
  if (fault) {
    stop = Stage::kProfitNet;
  } else if ((fault = decode_int_series(params, "weekday", d.weekday))) {
    stop = Stage::kWeekday;
  } else if ((fault = decode_int_series(params, "hour", d.hour))) {
    stop = Stage::kHour;
  } else if ((fault = decode_text_series(params, "entry_session", d.entry_session))) {
    stop = Stage::kEntrySession;
  }
  // A value that failed its check before the fault is the first failure.
  if (auto e = check_series(d.series(), stop)) return e;
  // Relies on the enum's order: only kEntrySession and kComplete come after kHour, the two
  // outcomes in which labels were decoded at least in part.
  if (stop > Stage::kHour) {
    if (auto e = check_text_series("entry_session", d.entry_session, kMaxSessionBytes)) return e;
  }
  if (fault) return fault;
  r = d.series();
  // An empty list still sets the member, so its length is compared with the profits instead of
  // passing as absent.
  if (d.entry_session) {
    std::vector<sessions::Session>& codes = owned.codes;
    codes.reserve(d.entry_session->size());
    for (const std::string& label : *d.entry_session) codes.push_back(sessions::session_of(label));
    // Taken once the codes are complete, since growing the vector later could move its storage
    // from under the span.
    r.entry_session = std::span<const sessions::Session>(codes);
  }
  return std::nullopt;
}

constexpr TypedRow<SessionsOwned, sessions::Request> kSessionsRows[] = {
    {"sessions.compute",
     "profit_net",
     read_sessions,
     sessions::compute,
     {},
     {.engine_name = "metrics.sessions"}},
};

}  // namespace

std::span<const MethodEntry> sessions_method_rows() {
  static constexpr auto kEntries = method_entries<kSessionsRows>();
  return kEntries;
}

}  // namespace kovra::compute
