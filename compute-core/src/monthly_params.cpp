/*
 * Turns the JSON params of a monthly request into one MonthlyParams record, or into the first
 * error met. Each column is read and range-checked on its own, then the columns are checked
 * against each other, since the period labels must agree with the numbers beside them. The element
 * readers settle type and size, so the later cross-check can index and compare without repeating
 * those tests. Errors travel back as return values, and a partly filled record is never handed
 * out.
 */
#include "monthly_params.hpp"

#include "kovra/format.hpp"
#include "series_readers.hpp"

namespace kovra::compute {
namespace {

// Counted in bytes, not characters. This only bounds what is copied; the exact shape of a label is
// settled later by check_period_consistency.
constexpr std::size_t kMaxPeriodBytes = 64;

ComputeError indexed(std::string_view tmpl, std::string_view key, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {key, uint_text(i)}));
}

// An absent key gives an empty column rather than an error, leaving the length comparison with
// profit_net to judge it. The lower bound is fixed at 1, so with upper = 12 both 0 and 13 are
// refused.
Result<std::vector<std::int64_t>> read_int_array(const Json& params, std::string_view key,
                                                 std::int64_t upper) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return std::vector<std::int64_t>{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组", {key}));
  // Tested before the reserve, so the size of the input cannot drive the allocation past the
  // limit.
  if (auto e = check_max_items(key, v->size())) return *e;
  std::vector<std::int64_t> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto x = value_as_i64_strict((*v)[i]);
    if (!x) return indexed("{}[{}] 必须是整数", key, i);
    if (*x < 1 || *x > upper) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须在 {} 到 {} 之间", {key, uint_text(i), "1", int_text(upper)}));
    }
    out.push_back(*x);
  }
  return out;
}

Result<std::vector<std::string>> read_string_array(const Json& params, std::string_view key) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return std::vector<std::string>{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组", {key}));
  if (auto e = check_max_items(key, v->size())) return *e;
  std::vector<std::string> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_string()) return indexed("{}[{}] 必须是字符串", key, i);
    const auto& s = e.get_ref<const std::string&>();
    if (s.empty() || s.size() > kMaxPeriodBytes) {
      return invalid_params_owned(fill_template("{}[{}] 必须是 1 到 {} 字节的周期字符串",
                                                {key, uint_text(i), uint_text(kMaxPeriodBytes)}));
    }
    out.push_back(s);
  }
  return out;
}

// Absent means 3, the same default as the record's member; both ends of 1..120 are accepted.
Result<std::int64_t> read_max_lag(const Json& params) {
  const Json* v = find_member(params, "max_lag");
  if (v == nullptr) return std::int64_t{3};
  auto lag = value_as_i64_strict(*v);
  if (!lag) return invalid_params("max_lag 必须是整数");
  if (*lag < 1 || *lag > 120) return invalid_params("max_lag 必须在 1 到 120 之间");
  return *lag;
}

// True for an empty view, so callers must fix the length themselves.
bool digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Expects digits only. The longest field passed is the four-digit year, so the int cannot
// overflow.
int number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// Pads with zeros on the left: year 987 and month 3 give "0987-03".
std::string month_label(std::int64_t year, std::int64_t month) {
  std::string y = int_text(year), m = int_text(month);
  if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
  if (m.size() < 2) m.insert(0, 2 - m.size(), '0');
  return y + "-" + m;
}

Check check_period_consistency(const MonthlyParams& p) {
  const std::size_t n = p.profit_net.size();
  const std::pair<std::string_view, std::size_t> lengths[] = {
      {"year", p.year.size()},
      {"month", p.month.size()},
      {"month_period", p.month_period.size()},
      {"week_period", p.week_period.size()},
  };
  // Must come before the loop below, which indexes every column by profit_net's length.
  for (auto [key, len] : lengths) {
    if (auto e = check_len_matches_profit_net(n, len, key)) return e;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (p.month_period[i] != month_label(p.year[i], p.month[i])) {
      return invalid_params_owned(
          fill_template("month_period[{}] 必须与 year/month 一致", {uint_text(i)}));
    }
    const std::string_view w = p.week_period[i];
    // 21 is 10 + 1 + 10 bytes. The size test comes first because w[10] and the second substr rely
    // on it.
    if (w.size() != 21 || w[10] != '/' || !is_valid_ymd(w.substr(0, 10)) ||
        !is_valid_ymd(w.substr(11, 10))) {
      return invalid_params_owned(
          fill_template("week_period[{}] 必须是 YYYY-MM-DD/YYYY-MM-DD", {uint_text(i)}));
    }
  }
  return std::nullopt;
}

}  // namespace

bool is_valid_ymd(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  if (!digits(s.substr(0, 4)) || !digits(s.substr(5, 2)) || !digits(s.substr(8, 2))) return false;
  const int y = number(s.substr(0, 4)), m = number(s.substr(5, 2)), d = number(s.substr(8, 2));
  // The month range also guards the kDays lookup below.
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year and 1900 is not, so "2000-02-29" passes (29 <= 28 + 1) while "1900-02-29"
  // fails.
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// The order of the reads decides which error is reported when several members are bad.
Result<MonthlyParams> read_monthly_params(const Json& params) {
  if (!params.is_object()) return invalid_params("params 必须为对象");
  MonthlyParams out;
  auto profits = read_finite_series(params, "profit_net");
  if (!profits) return profits.take_error();
  out.profit_net = std::move(*profits);
  auto year = read_int_array(params, "year", 9999);
  if (!year) return year.take_error();
  out.year = std::move(*year);
  auto month = read_int_array(params, "month", 12);
  if (!month) return month.take_error();
  out.month = std::move(*month);
  auto month_period = read_string_array(params, "month_period");
  if (!month_period) return month_period.take_error();
  out.month_period = std::move(*month_period);
  auto week_period = read_string_array(params, "week_period");
  if (!week_period) return week_period.take_error();
  out.week_period = std::move(*week_period);
  auto initial = param_f64_between(params, "initial_balance", 10000, 1, 1e15);
  if (!initial) return initial.take_error();
  out.initial_balance = *initial;
  auto lag = read_max_lag(params);
  if (!lag) return lag.take_error();
  out.max_lag = *lag;
  if (auto e = check_period_consistency(out)) return *e;
  return out;
}

}  // namespace kovra::compute
