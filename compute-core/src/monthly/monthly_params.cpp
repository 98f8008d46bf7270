// The parameter record shared by the four monthly methods, validated as a whole before use.
#include "monthly_params.hpp"

#include <span>
#include <utility>

#include "kovra/format.hpp"
#include "kovra/timestamps.hpp"
#include "series_readers.hpp"

namespace kovra::compute {
namespace {

// Wider than the 21 bytes of a week label, so a moderately long label is reported by the format
// check and not by the size check.
constexpr std::size_t kMaxPeriodBytes = 64;

// The template must hold two placeholders, the key first and then the index.
ComputeError indexed(std::string_view tmpl, std::string_view key, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {key, uint_text(i)}));
}

// Decides only the type of each element; ranges are left to check_int_array. Values pushed before
// a bad element are still looked at by check_until, which may find an earlier failure among them.
Check decode_int_array(const Json& params, std::string_view key, std::vector<std::int64_t>& out) {
  return decode_list(params, key, "{} 必须为数组", kMaxItems, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       auto x = value_as_i64_strict(e);
                       if (!x) return indexed("{}[{}] 必须是整数", key, i);
                       out.push_back(*x);
                       return std::nullopt;
                     });
}

// No limit on the count: the decoder bounds what comes as JSON.
Check check_int_array(std::string_view key, IntColumn values, std::int64_t upper) {
  // The lower bound is fixed at 1 for years and months alike, and the first offending index is the
  // one reported.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 1 || values[i] > upper) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须在 {} 到 {} 之间", {key, uint_text(i), "1", int_text(upper)}));
    }
  }
  return std::nullopt;
}

Check decode_string_array(const Json& params, std::string_view key, std::vector<std::string>& out) {
  return decode_list(params, key, "{} 必须为数组", kMaxItems, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       if (!e.is_string()) return indexed("{}[{}] 必须是字符串", key, i);
                       out.push_back(e.get_ref<const std::string&>());
                       return std::nullopt;
                     });
}

Check check_string_array(std::string_view key, const std::vector<std::string>& values) {
  if (auto e = check_max_items(key, values.size())) return e;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The size is counted in bytes, not characters.
    if (values[i].empty() || values[i].size() > kMaxPeriodBytes) {
      return invalid_params_owned(fill_template("{}[{}] 必须是 1 到 {} 字节的周期字符串",
                                                {key, uint_text(i), uint_text(kMaxPeriodBytes)}));
    }
  }
  return std::nullopt;
}

Check check_max_lag(std::int64_t lag) {
  if (lag < 1 || lag > 120) return invalid_params("max_lag 必须在 1 到 120 之间");
  return std::nullopt;
}

// An empty view passes, so callers must fix the length themselves, as is_valid_ymd does with its
// slices.
bool digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Neither checks the characters nor guards against overflow: call it only after digits and on
// short text. "2024" builds up as 2, 20, 202, 2024.
int number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

Check check_lengths(std::size_t n,
                    std::span<const std::pair<std::string_view, std::size_t>> lengths) {
  // The first mismatch in list order is the one reported, so the order of the entries decides
  // which key the caller sees.
  for (auto [key, len] : lengths) {
    if (auto e = check_len_matches_profit_net(n, len, key)) return e;
  }
  return std::nullopt;
}

Check check_period_consistency(const MonthlyParams& p) {
  const std::size_t n = p.profit_net.size();
  const std::pair<std::string_view, std::size_t> lengths[] = {
      {"year", p.year.size()},
      {"month", p.month.size()},
      {"month_period", p.month_period.size()},
      {"week_period", p.week_period.size()},
  };
  // Must precede the loop, which reads all the columns with one index.
  if (auto e = check_lengths(n, lengths)) return e;
  for (std::size_t i = 0; i < n; ++i) {
    // The comparison is exact text: for year 2024 and month 3 only "2024-03" passes, not "2024-3".
    if (p.month_period[i] != month_label(p.year[i], p.month[i])) {
      return invalid_params_owned(
          fill_template("month_period[{}] 必须与 year/month 一致", {uint_text(i)}));
    }
    const std::string_view w = p.week_period[i];
    // 21 is two dates of 10 characters and a slash. The size test comes first, which keeps w[10]
    // and both slices in range.
    if (w.size() != 21 || w[10] != '/' || !is_valid_ymd(w.substr(0, 10)) ||
        !is_valid_ymd(w.substr(11, 10))) {
      return invalid_params_owned(
          fill_template("week_period[{}] 必须是 YYYY-MM-DD/YYYY-MM-DD", {uint_text(i)}));
    }
  }
  return std::nullopt;
}

}  // namespace

// Zero padding makes text order agree with date order: year 987 and month 3 give "0987-03". Longer
// years are not cut.
std::string month_label(std::int64_t year, std::int64_t month) {
  std::string y = int_text(year), m = int_text(month);
  if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
  if (m.size() < 2) m.insert(0, 2 - m.size(), '0');
  return y + "-" + m;
}

bool is_valid_ymd(std::string_view s) {
  // The length is tested before any character is read by position.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  if (!digits(s.substr(0, 4)) || !digits(s.substr(5, 2)) || !digits(s.substr(8, 2))) return false;
  const int y = number(s.substr(0, 4)), m = number(s.substr(5, 2)), d = number(s.substr(8, 2));
  // The month must be known to be within 1 to 12 before it indexes kDays.
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Centuries are leap years only when divisible by 400: 2000 has a 29 February, 1900 does not.
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

namespace {

// The members in the order they are read and checked.
enum class Stage {
  kProfitNet,
  kYear,
  kMonth,
  kMonthPeriod,
  kWeekPeriod,
  kBalance,
  kMaxLag,
  kComplete
};

// Every check in reading order; `stop` limits them to what was decoded before a fault there.
// Without the labels (`labels` null) these are the checks of the typed request.
Check check_until(const monthly::Request& r, const MonthlyParams* labels, Stage stop) {
  // Each check is followed by its stop test, so the values read before a fault are still checked,
  // while members never decoded are not reported as wrong.
  if (auto e = check_finite_array("profit_net", r.profit_net, kUnboundedFinite)) return e;
  if (stop == Stage::kProfitNet) return std::nullopt;
  if (auto e = check_int_array("year", r.year, 9999)) return e;
  if (stop == Stage::kYear) return std::nullopt;
  if (auto e = check_int_array("month", r.month, 12)) return e;
  if (stop == Stage::kMonth) return std::nullopt;
  // The labels are checked between month and balance to keep the reading order of the JSON form.
  if (labels != nullptr) {
    if (auto e = check_string_array("month_period", labels->month_period)) return e;
    if (stop == Stage::kMonthPeriod) return std::nullopt;
    if (auto e = check_string_array("week_period", labels->week_period)) return e;
  }
  // Both stages end here: after a bad week_period the balance was never read, and after a bad
  // balance there is no decoded value to check.
  if (stop == Stage::kWeekPeriod || stop == Stage::kBalance) return std::nullopt;
  if (auto e = check_f64_between("initial_balance", r.initial_balance, 1, 1e15)) return e;
  if (stop == Stage::kMaxLag) return std::nullopt;
  if (auto e = check_max_lag(r.max_lag)) return e;
  // Lengths and agreement between columns are compared only when everything was decoded, since a
  // list cut short by a fault would always mismatch. This check covers all four columns, the code
  // below just the two of the typed request.
  if (labels != nullptr) return check_period_consistency(*labels);
  const std::pair<std::string_view, std::size_t> lengths[] = {
      {"year", r.year.size()},
      {"month", r.month.size()},
  };
  return check_lengths(r.profit_net.size(), lengths);
}

}  // namespace

Check check_monthly_request(const monthly::Request& r) {
  return check_until(r, nullptr, Stage::kComplete);
}

Check check_week_mondays(const monthly::Request& r) {
  if (auto e =
          check_len_matches_profit_net(r.profit_net.size(), r.week_monday.size(), "week_monday")) {
    return e;
  }
  // Computed once, on the first call. The upper limit lies six days before the end of 9999 so that
  // the Sunday of the last week still falls within that year.
  static const std::int64_t first = days_from_civil(1, 1, 1);
  static const std::int64_t last = days_from_civil(9999, 12, 31) - 6;
  for (std::size_t i = 0; i < r.week_monday.size(); ++i) {
    // The second remainder in the test below keeps the result from going negative before 1970. Day
    // -3 gives -7 and remainder 0, a Monday; day 0 gives -4, then 3, and is rejected.
    const std::int64_t d = r.week_monday[i];
    // 1970-01-05, epoch day 4, was a Monday.
    if (d < first || d > last || ((d - 4) % 7 + 7) % 7 != 0) {
      return invalid_params_owned(
          fill_template("week_monday[{}] 必须是 1 到 9999 年间的星期一", {uint_text(i)}));
    }
  }
  return std::nullopt;
}

Result<MonthlyParams> read_monthly_params(const Json& params) {
  if (!params.is_object()) return invalid_params("params 必须为对象");
  MonthlyParams out;
  // Records where decoding broke off, so that check_until goes no further. With month [13, "x"],
  // the range failure at index 0 is reported and not the type failure at index 1.
  Stage stop = Stage::kComplete;
  Check fault = decode_finite_array(params, "profit_net", FiniteArrayRule{}, out.profit_net);
  if (fault) {
    stop = Stage::kProfitNet;
  } else if ((fault = decode_int_array(params, "year", out.year))) {
    stop = Stage::kYear;
  } else if ((fault = decode_int_array(params, "month", out.month))) {
    stop = Stage::kMonth;
  } else if ((fault = decode_string_array(params, "month_period", out.month_period))) {
    stop = Stage::kMonthPeriod;
  } else if ((fault = decode_string_array(params, "week_period", out.week_period))) {
    stop = Stage::kWeekPeriod;
  } else if (const Json* b = find_member(params, "initial_balance"); b != nullptr) {
    // The member is optional: when it is absent, the default in out stays and is checked like a
    // given value.
    if (auto x = value_as_f64(*b)) {
      out.initial_balance = *x;
    } else {
      fault = invalid_params("initial_balance 必须是数字");
      stop = Stage::kBalance;
    }
  }
  // Skipped after an earlier fault, which would otherwise be overwritten by one from max_lag.
  if (!fault) {
    if (const Json* v = find_member(params, "max_lag")) {
      if (auto lag = value_as_i64_strict(*v)) {
        out.max_lag = *lag;
      } else {
        fault = invalid_params("max_lag 必须是整数");
        stop = Stage::kMaxLag;
      }
    }
  }
  // A value that failed its check before the fault is the first failure.
  if (auto e = check_until(out.request(), &out, stop)) return *e;
  // Reached with a fault only when all values read before it passed their checks.
  if (fault) return *fault;
  return out;
}

}  // namespace kovra::compute
