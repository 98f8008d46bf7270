// The money-management rules and their causal replay: one size multiplier per trade.
#include "equity_control/equity_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <variant>

#include "kovra/numeric.hpp"

namespace kovra::compute::equity_control {
namespace {

constexpr std::string_view kIds[] = {"pause_after_n_losses", "pause_below_ma", "monthly_loss_limit",
                                     "equity_lock_on_profit", "volatility_filter"};

// A non-negative JSON integer, else the default.
std::uint64_t whole_param(const Json& params, std::string_view key, std::uint64_t def) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return def;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(v->get<std::int64_t>());
  }
  return def;
}

double real_param(const Json& params, std::string_view key, double def) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return def;
  return value_as_f64(*v).value_or(def);
}

const Json& params_of(const Json& rule) {
  static const Json kEmpty = Json::object();
  const Json* p = find_member(rule, "params");
  return p != nullptr && p->is_object() ? *p : kEmpty;
}

// The smaller of the two, a NaN operand ignored.
double min_ignoring_nan(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::min(a, b);
}

struct PauseAfterLosses {
  std::uint64_t n, resume_after, streak = 0, countdown = 0;
};
// Whether the mean of the latest `window` values, summed left to right, is above the latest value,
// exactly as sum_left(window) / window > latest decides it, in constant time a value: sliding sums
// decide wherever they fall clearly on one side (their rounding, at most a few window × ε of the
// values' magnitudes, cannot reach across); the exact sum is taken near the threshold, and once for
// a window of equal values.
class MeanAboveLatest {
 public:
  explicit MeanAboveLatest(std::size_t window) : w_(window) {}

  // `values`: every value so far, at least `window` of them.
  bool operator()(std::span<const double> values) {
    fold(values);
    const std::size_t j = values.size();
    const double latest = values[j - 1];
    const std::span<const double> last = values.subspan(j - w_, w_);
    if (equal_run_ >= w_) {
      if (!equal_known_ || std::memcmp(&equal_value_, &latest, sizeof latest) != 0) {
        equal_value_ = latest;
        equal_above_ = exact(last, latest);
        equal_known_ = true;
      }
      return equal_above_;
    }
    const double wd = static_cast<double>(w_);
    const double gap = sum_ - wd * latest;
    const double margin = 1e-14 * (wd * abs_sum_ + std::fabs(sum_) + std::fabs(wd * latest));
    if (std::isfinite(gap) && std::isfinite(margin)) {
      if (gap > margin) return true;
      if (gap < -margin) return false;
    }
    return exact(last, latest);
  }

 private:
  bool exact(std::span<const double> last, double latest) const {
    return sum_left(last) / static_cast<double>(w_) > latest;
  }

  // Brings the sliding sums up to `values`: the sum of the latest window, and the sum of
  // magnitudes of the latest two windows (which bounds every partial sum since the last restart).
  // Both restart from an exact sum every window, so that their rounding does not pile up.
  void fold(std::span<const double> values) {
    for (std::size_t k = folded_; k < values.size(); ++k) {
      const double x = values[k];
      sum_ += x;
      if (k >= w_) sum_ -= values[k - w_];
      abs_sum_ += std::fabs(x);
      if (k >= 2 * w_) abs_sum_ -= std::fabs(values[k - 2 * w_]);
      equal_run_ = k > 0 && x == values[k - 1] ? equal_run_ + 1 : 1;
      if (++since_restart_ >= w_) {
        const std::size_t end = k + 1;
        sum_ = sum_left(values.subspan(end - std::min(end, w_), std::min(end, w_)));
        abs_sum_ = 0.0;
        for (std::size_t i = end - std::min(end, 2 * w_); i < end; ++i)
          abs_sum_ += std::fabs(values[i]);
        since_restart_ = 0;
      }
    }
    folded_ = values.size();
  }

  std::size_t w_;
  std::size_t folded_ = 0, since_restart_ = 0, equal_run_ = 0;
  double sum_ = 0.0, abs_sum_ = 0.0;
  bool equal_known_ = false, equal_above_ = false;
  double equal_value_ = 0.0;
};

struct PauseBelowMa {
  std::uint64_t window;
  double risk_multiplier;
  MeanAboveLatest above;
};
struct MonthlyLossLimit {
  double limit;
  std::map<std::string, double, std::less<>> totals;
  std::set<std::string, std::less<>> blocked;
};
struct EquityLock {
  double target;
  bool locked = false;
};
struct VolatilityFilter {
  std::uint64_t window;
  double max_std_mult;
};
using Rule =
    std::variant<PauseAfterLosses, PauseBelowMa, MonthlyLossLimit, EquityLock, VolatilityFilter>;

Rule make_rule(std::string_view id, const Json& p, double b) {
  if (id == "pause_after_n_losses") {
    return PauseAfterLosses{std::max<std::uint64_t>(whole_param(p, "n", 3), 1),
                            whole_param(p, "resume_after", 5)};
  }
  if (id == "pause_below_ma") {
    const double rm = real_param(p, "risk_multiplier", 0.0);
    const std::uint64_t window = std::max<std::uint64_t>(whole_param(p, "window", 20), 1);
    return PauseBelowMa{window, std::isnan(rm) ? rm : std::clamp(rm, 0.0, 1.0),
                        MeanAboveLatest(window)};
  }
  if (id == "monthly_loss_limit") return MonthlyLossLimit{real_param(p, "pct", 5.0) * b / 100.0};
  if (id == "equity_lock_on_profit") {
    return EquityLock{(real_param(p, "target_pct", 10.0) / 100.0 + 1.0) * b};
  }
  return VolatilityFilter{std::max<std::uint64_t>(whole_param(p, "window", 10), 2),
                          real_param(p, "max_std_mult", 1.5)};
}

// The standard deviation (ddof 1) of a growing list, estimated as it grows, with the exact
// figure of std_dev taken only where the estimate could fall on the wrong side of a threshold.
class GrowingDeviation {
 public:
  void add(double x) {
    ++count_;
    const double d = x - mean_;
    mean_ += d / static_cast<double>(count_);
    m2_ += d * (x - mean_);
    if (count_ == 1) first_ = x;
    all_equal_ = all_equal_ && x == first_;
    finite_ = finite_ && std::isfinite(x);
    sum_ += x;
  }
  // Whether the exact deviation of `values` (the list so far) is finite, above zero and, times
  // `mult`, below `recent`; nullopt when the exact look-back would exceed the budget.
  std::optional<bool> exceeded_by(std::span<const double> values, double recent, double mult,
                                  std::uint64_t& budget) const {
    // A NaN or an infinity makes the exact deviation NaN.
    if (!finite_) return false;
    // Equal values whose mean is exact deviate by exactly zero.
    if (all_equal_ && sum_ / static_cast<double>(count_) == first_) return false;
    const double estimate = std::sqrt(m2_ / static_cast<double>(count_ - 1));
    const double threshold = estimate * mult;
    const bool clear =
        std::isfinite(threshold) && std::isfinite(estimate) && estimate > 1e-6 * std::fabs(mean_) &&
        std::fabs(recent - threshold) > 1e-6 * std::max(std::fabs(recent), std::fabs(threshold));
    if (clear) return recent > threshold;
    if (values.size() > budget) return std::nullopt;
    budget -= values.size();
    const double exact = std_dev(values, 1);
    return std::isfinite(exact) && exact > 0.0 && recent > exact * mult;
  }

 private:
  std::uint64_t count_ = 0;
  double mean_ = 0.0, m2_ = 0.0, first_ = 0.0, sum_ = -0.0;
  bool all_equal_ = true, finite_ = true;
};

}  // namespace

std::string recognised_id(const Json& rule) {
  const Json* id = find_member(rule, "id");
  if (id == nullptr || !id->is_string()) return "";
  const auto& text = id->get_ref<const std::string&>();
  for (std::string_view known : kIds) {
    if (text == known) return text;
  }
  return "";
}

std::uint64_t rule_window(const Json& rule) {
  const std::string id = recognised_id(rule);
  if (id != "pause_below_ma" && id != "volatility_filter") return 1;
  const Rule r = make_rule(id, params_of(rule), 1.0);
  if (const auto* ma = std::get_if<PauseBelowMa>(&r)) return ma->window;
  return std::get<VolatilityFilter>(r).window;
}

std::optional<std::vector<double>> simulate_equity_rules(std::span<const double> profits,
                                                         std::span<const std::string> months,
                                                         double b, std::span<const Json> elements,
                                                         std::uint64_t budget) {
  std::vector<Rule> rules;
  for (const Json& e : elements) {
    const std::string id = recognised_id(e);
    if (!id.empty()) rules.push_back(make_rule(id, params_of(e), b));
  }
  const std::size_t n = profits.size();
  std::vector<double> multipliers(n, 1.0);
  if (rules.empty()) return multipliers;
  std::vector<double> replayed, equity_after;
  replayed.reserve(n);
  equity_after.reserve(n);
  GrowingDeviation all;
  double equity = b;
  for (std::size_t j = 0; j < n; ++j) {
    const std::string_view month = j < months.size() ? std::string_view(months[j]) : "";
    double m = 1.0;
    for (Rule& rule : rules) {
      if (const auto* r = std::get_if<PauseAfterLosses>(&rule)) {
        if (r->countdown > 0) m = min_ignoring_nan(m, 0.0);
      } else if (auto* r = std::get_if<PauseBelowMa>(&rule)) {
        if (j >= r->window && r->above(equity_after)) m = min_ignoring_nan(m, r->risk_multiplier);
      } else if (const auto* r = std::get_if<MonthlyLossLimit>(&rule)) {
        if (!month.empty() && r->blocked.contains(month)) m = min_ignoring_nan(m, 0.0);
      } else if (const auto* r = std::get_if<EquityLock>(&rule)) {
        if (r->locked) m = min_ignoring_nan(m, 0.0);
      } else if (const auto* r = std::get_if<VolatilityFilter>(&rule)) {
        if (j >= r->window && !std::isnan(r->max_std_mult)) {
          const double recent =
              std_dev(std::span<const double>(replayed.data() + (j - r->window), r->window), 1);
          if (std::isfinite(recent)) {
            const auto paused = all.exceeded_by(replayed, recent, r->max_std_mult, budget);
            if (!paused) return std::nullopt;
            if (*paused) m = min_ignoring_nan(m, 0.0);
          }
        }
      }
    }
    multipliers[j] = m;
    const double a = profits[j] * m;
    for (Rule& rule : rules) {
      if (auto* r = std::get_if<PauseAfterLosses>(&rule)) {
        if (r->countdown > 0) {
          --r->countdown;
        } else if (!(m <= 0.0)) {
          if (a < 0.0) {
            if (++r->streak >= r->n) {
              r->countdown = r->resume_after;
              r->streak = 0;
            }
          } else {
            r->streak = 0;
          }
        }
      } else if (auto* r = std::get_if<MonthlyLossLimit>(&rule)) {
        if (m > 0.0 && !month.empty()) {
          auto it = r->totals.try_emplace(std::string(month), 0.0).first;
          it->second += a;
          if (it->second <= -r->limit) r->blocked.emplace(month);
        }
      }
    }
    equity += a;
    replayed.push_back(a);
    equity_after.push_back(equity);
    all.add(a);
    for (Rule& rule : rules) {
      if (auto* r = std::get_if<EquityLock>(&rule); r != nullptr && r->target <= equity) {
        r->locked = true;
      }
    }
  }
  return multipliers;
}

}  // namespace kovra::compute::equity_control
