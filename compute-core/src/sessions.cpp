// "sessions.compute": profit statistics per entry session, weekday and hour of day.
#include <array>
#include <cmath>
#include <limits>

#include "kovra/format.hpp"
#include "kovra/handlers.hpp"
#include "kovra/numeric.hpp"
#include "series_readers.hpp"

namespace kovra::compute {
namespace {

// Computes profit statistics for trades grouped by entry session, weekday and hour. The handler
// reads four series that share one index per trade, stopping at the first error, compares their
// lengths, copies the profits into one vector per bucket and has bucket_stats summarise each. The
// checks must come before the grouping, because weekdays and hours are used directly as array
// positions. Buckets without trades are still reported, which keeps the size and order of each
// list fixed.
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

// A profit of exactly 0 counts as a trade but as neither win nor loss. Profits 30, -10 and 0 give
// count 3, wins 1, net 20, profit factor 3 and a win rate of about 33.3.
Json bucket_stats(std::string key, std::string label, const std::vector<double>& profits) {
  const std::size_t k = profits.size();
  std::size_t wins = 0;
  double gross_profit = 0.0, gross_loss = 0.0, net = 0.0;
  for (double p : profits) {
    if (p > 0) {
      ++wins;
      gross_profit += p;
    } else if (p < 0) {
      gross_loss += p;
    }
    net += p;
  }
  double pf = 0.0;
  // Gains without losses make the factor infinite; with neither it stays 0.
  if (gross_profit > 0 && gross_loss == 0) {
    pf = std::numeric_limits<double>::infinity();
  } else if (gross_loss < 0) {
    pf = gross_profit / (-gross_loss);
  }
  const double kd = static_cast<double>(k);
  return Json{{"count", k},
              {"expectancy", k == 0 ? 0.0 : net / kd},
              {"key", std::move(key)},
              {"label", std::move(label)},
              {"net_profit", json_f64(net)},
              {"profit_factor", json_f64(k == 0 ? 0.0 : pf)},
              {"win_rate", k == 0 ? 0.0 : (static_cast<double>(wins) / kd) * 100.0},
              {"wins", wins}};
}

std::string hour_label(std::int64_t h) {
  std::string s = h < 10 ? "0" + int_text(h) : int_text(h);
  return s + ":00";
}

}  // namespace

JsonResult handle_sessions_compute(const Json& params) {
  auto profits = read_finite_series(params, "profit_net");
  if (!profits) return profits.take_error();
  auto weekdays = read_int_series(params, "weekday", 6);
  if (!weekdays) return weekdays.take_error();
  auto hours = read_int_series(params, "hour", 23);
  if (!hours) return hours.take_error();
  auto labels = read_text_series(params, "entry_session", 64);
  if (!labels) return labels.take_error();
  const std::size_t n = profits->size();
  if (auto e = check_len_matches_profit_net(n, weekdays->size(), "weekday")) return *e;
  if (auto e = check_len_matches_profit_net(n, hours->size(), "hour")) return *e;
  if (*labels) {
    if (auto e = check_len_matches_profit_net(n, (*labels)->size(), "entry_session")) return *e;
  }
  // Tested after the length checks, so a mismatch is reported even when there are no profits. This
  // answer carries no note.
  if (n == 0) {
    return Json{
        {"by_hour", Json::array()}, {"by_session", Json::array()}, {"by_weekday", Json::array()}};
  }

  Json by_session = Json::array();
  if (*labels) {
    // `labels` is a result around an optional: one star reaches the optional, the second the
    // vector.
    const auto& lab = **labels;
    for (const auto& [key, label] : kSessions) {
      std::vector<double> bucket;
      for (std::size_t i = 0; i < n; ++i) {
        // A label equal to none of the five keys joins no session bucket, yet its trade still
        // counts by weekday and hour, so session counts may add up to less than n.
        if (lab[i] == key) bucket.push_back((*profits)[i]);
      }
      by_session.push_back(bucket_stats(std::string(key), std::string(label), bucket));
    }
  }
  std::array<std::vector<double>, 7> by_day;
  std::array<std::vector<double>, 24> by_hr;
  for (std::size_t i = 0; i < n; ++i) {
    // read_int_series has limited weekdays to 0..6 and hours to 0..23, the exact sizes of these
    // arrays.
    by_day[static_cast<std::size_t>((*weekdays)[i])].push_back((*profits)[i]);
    by_hr[static_cast<std::size_t>((*hours)[i])].push_back((*profits)[i]);
  }
  Json by_weekday = Json::array();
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

}  // namespace kovra::compute
