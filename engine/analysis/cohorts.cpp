// Entry cohorts: trades grouped by symbol, magic number or account, each group dated by the month
// of its first trade, and a chosen metric followed over the group's age in months.
#include "analysis/cohorts.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Counts months on one running scale, so that the difference of two indices is an age in months
// even across a year end: March 2024 is 2024 * 12 + 3 - 1 = 24290 and December 2023 is 24287,
// three less.
int month_index(std::int64_t unix_seconds) {
  const CivilDate d = civil_from_days(epoch_day(unix_seconds));
  return d.year * 12 + static_cast<int>(d.month) - 1;
}

// Undoes month_index: 24290 / 12 = 2024 and 24290 % 12 + 1 = 3 give "2024-03".
std::string month_text(int index) {
  const int year = index / 12;
  const int month = index % 12 + 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
  return buf;
}

// Filled in two passes by cohort_analysis: the first finds `birth` and a trade count to rank by,
// the second counts again and adds up the money and the cells.
struct Cohort {
  std::string key;
  int birth = 0;  // month index of the first trade
  std::size_t trades = 0;
  double pnl = 0.0;
  // Indexed by age in months: the trades, wins and net result of that month of the cohort's life.
  struct Cell {
    std::size_t trades = 0, wins = 0;
    double pnl = 0.0;
  };
  // Sized only for the cohorts that are kept, with one cell for each month from birth to the last
  // month of the data; months without a trade stay as zero cells.
  std::vector<Cell> by_age;
  std::size_t active_months() const {
    std::size_t n = 0;
    for (const Cell& c : by_age) n += c.trades > 0;
    return n;
  }
};

// Each row's group as a small number, and each group's key: dictionary ids for symbols and
// accounts (the frame's own columns), the magic numbers in order of first appearance.
struct Groups {
  // A view of either the frame's own column or `magic_ids` below, so the frame must outlive it.
  // Moving a Groups keeps the vector's buffer and the view valid; a copy's view would still point
  // into the source.
  std::span<const std::uint32_t> of_row;
  std::vector<std::uint32_t> magic_ids;
  std::vector<std::string> keys;
};

Groups groups_of(const store::TradeFrame& f, const std::string& by) {
  Groups g;
  if (by == "magic") {
    g.magic_ids.resize(f.size());
    std::unordered_map<std::int64_t, std::uint32_t> ids;
    for (std::size_t i = 0; i < f.size(); ++i) {
      // Trades without a magic number share one group with those whose magic number is 0.
      const std::int64_t m = f.has(i, store::kHasMagic) ? f.magic[i] : 0;
      // The id offered is the place the key takes in `keys` on the next line, so ids index `keys`
      // directly: magic numbers 7, 0, 7 become ids 0, 1, 0.
      auto [it, added] = ids.try_emplace(m, static_cast<std::uint32_t>(g.keys.size()));
      if (added) g.keys.push_back(std::to_string(m));
      g.magic_ids[i] = it->second;
    }
    g.of_row = g.magic_ids;
    return g;
  }
  const bool account = by == "account";
  const store::TextDictionary& dict = account ? f.accounts : f.symbols;
  // Each dictionary entry gets a key at its own id, even when no row of this frame uses it;
  // cohort_analysis drops the groups left without trades.
  for (std::size_t id = 0; id < dict.size(); ++id) g.keys.push_back(dict.text(std::uint32_t(id)));
  g.of_row = account ? std::span<const std::uint32_t>(f.account) : f.symbol;
  return g;
}

// Least-squares slope of the per-trade result on the trade's cohort age, with its t statistic
// (NaN for fewer than three trades or a single age). `each(visit)` calls visit(age, result) for
// the n trades in order; the passes read them afresh rather than keep two lists of n.
template <class Each>
std::pair<double, double> age_slope(std::size_t n, const Each& each) {
  const double nan = std::nan("");
  // The residual variance below divides by n - 2, which needs at least three trades.
  if (n < 3) return {nan, nan};
  double mx = 0, my = 0;
  each([&](double age, double y) {
    mx += age;
    my += y;
  });
  mx /= double(n);
  my /= double(n);
  double sxx = 0, sxy = 0;
  each([&](double age, double y) {
    sxx += (age - mx) * (age - mx);
    sxy += (age - mx) * (y - my);
  });
  // With a single age there is no spread to fit a line to; the negated test also catches a NaN.
  if (!(sxx > 0)) return {nan, nan};
  const double slope = sxy / sxx;
  double sse = 0;
  each([&](double age, double y) {
    // The residual is taken from the centred line, so no intercept is needed. Ages 0, 1, 2 with
    // results 3, 1, 2 give sxx = 2, sxy = -1, slope -0.5, residuals 0.5, -1, 0.5 and sse = 1.5.
    const double e = y - my - slope * (age - mx);
    sse += e * e;
  });
  const double se = std::sqrt(sse / double(n - 2) / sxx);
  // A perfect fit has no error to divide by, so its t is NaN and the health stays "unknown". In
  // the example above se = sqrt(1.5 / 1 / 2), about 0.87, and t is about -0.58.
  return {slope, se > 0 ? slope / se : nan};
}

}  // namespace

Json cohort_analysis(const store::TradeFrame& f, const CohortSettings& s) {
  Json out{{"by", s.by}, {"metric", s.metric}, {"warnings", Json::array()}};
  if (f.empty()) {
    out["available"] = false;
    out["reason"] = "no_trades";
    out["message"] = "The selection holds no trades";
    return out;
  }
  const Groups g = groups_of(f, s.by);
  std::vector<Cohort> all(g.keys.size());
  std::vector<int> month(f.size());
  int last_month = month_index(f.open_time[0]);
  for (std::size_t i = 0; i < f.size(); ++i) {
    Cohort& c = all[g.of_row[i]];
    month[i] = month_index(f.open_time[i]);
    // A zero count means the birth is not set yet, so this must run before the increment. Taking
    // the minimum frees the result from the order of the rows.
    if (c.trades == 0 || month[i] < c.birth) c.birth = month[i];
    ++c.trades;
    last_month = std::max(last_month, month[i]);
  }
  std::vector<Cohort*> kept;
  for (std::size_t k = 0; k < all.size(); ++k) {
    all[k].key = g.keys[k];
    // These pointers lead into `all`, which must not grow or be reordered from here on.
    if (all[k].trades > 0) kept.push_back(&all[k]);
  }
  std::vector<bool> shown(all.size(), true);
  if (kept.size() > kMaxCohorts) {
    // Being stable, the sort keeps equal trade counts in group order, which settles who stays at
    // the cut.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Cohort* a, const Cohort* b) { return a->trades > b->trades; });
    out["warnings"].push_back("Only the " + std::to_string(kMaxCohorts) + " of " +
                              std::to_string(kept.size()) +
                              " cohorts with the most trades are shown");
    // The distance from the start of `all` gives back the group id. This has to happen before the
    // resize drops the pointers.
    for (std::size_t k = kMaxCohorts; k < kept.size(); ++k) shown[kept[k] - all.data()] = false;
    kept.resize(kMaxCohorts);
  }
  for (Cohort* c : kept) {
    // The first count served only the ranking; the next pass counts again from zero.
    c->trades = 0;
    c->by_age.assign(std::size_t(last_month - c->birth) + 1, {});
  }

  std::size_t n_shown = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Dropped groups have no cells in `by_age`, so their rows must not reach the indexing below.
    if (!shown[g.of_row[i]]) continue;
    Cohort& c = all[g.of_row[i]];
    // Never negative, as birth is the earliest month of the group, and never past the last cell,
    // as `last_month` is the latest of all rows.
    const int age = month[i] - c.birth;
    ++c.trades;
    c.pnl += f.profit_net[i];
    Cohort::Cell& cell = c.by_age[std::size_t(age)];
    ++cell.trades;
    // A trade that breaks even is not a win.
    if (f.profit_net[i] > 0) ++cell.wins;
    cell.pnl += f.profit_net[i];
    ++n_shown;
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Cohort* a, const Cohort* b) {
    return a->birth != b->birth ? a->birth < b->birth : a->key < b->key;
  });

  int max_age = 0;
  for (const Cohort* c : kept) max_age = std::max(max_age, last_month - c->birth);
  // The limit shortens only the ages shown; lifetime figures and the slope still take in every
  // age.
  max_age = std::min(max_age, s.max_months_since_birth);
  Json ages_out = Json::array();
  for (int a = 0; a <= max_age; ++a) ages_out.push_back(a);

  Json cohorts = Json::array(), heatmap = Json::array();
  for (const Cohort* c : kept) {
    cohorts.push_back({{"key", c->key},
                       {"birth_month", month_text(c->birth)},
                       {"n_trades", c->trades},
                       {"active_months", c->active_months()},
                       {"lifetime_pnl", c->pnl}});
    Json row = Json::array();
    double cumulative = 0.0;
    // A cohort born two months before the last month of the data has reached age 2: ages 0 to 2
    // get values, older ones null.
    const int reached = last_month - c->birth;
    for (int a = 0; a <= max_age; ++a) {
      if (a > reached) {
        row.push_back(nullptr);
        continue;
      }
      const Cohort::Cell& cell = c->by_age[std::size_t(a)];
      const std::size_t n = cell.trades;
      const double pnl = n ? cell.pnl : 0.0;
      // A month without trades adds 0, so the cumulative curve runs flat through it instead of
      // breaking off.
      cumulative += pnl;
      if (s.metric == "cumulative_pnl") {
        row.push_back(json_number(cumulative));
      } else if (s.metric == "monthly_pnl") {
        row.push_back(json_number(pnl));
      } else if (s.metric == "win_rate") {
        row.push_back(n ? Json(double(cell.wins) / double(n)) : Json(nullptr));
      } else {
        row.push_back(n);
      }
    }
    heatmap.push_back(std::move(row));
  }

  // The visitor must skip the same rows as the pass that counted `n_shown`, since the means divide
  // by that count.
  const auto [slope, t] = age_slope(n_shown, [&](const auto& visit) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (!shown[g.of_row[i]]) continue;
      visit(static_cast<double>(month[i] - all[g.of_row[i]].birth), f.profit_net[i]);
    }
  });
  std::string health = "unknown";
  if (std::isfinite(t)) health = t <= -2.0 ? "declining" : t >= 2.0 ? "improving" : "stable";
  out["available"] = true;
  out["cohorts"] = std::move(cohorts);
  out["ages"] = std::move(ages_out);
  out["heatmap"] = std::move(heatmap);
  out["summary"] = {{"decay_slope", json_number(slope)},
                    {"decay_t_stat", json_number(t)},
                    {"health", health},
                    {"method",
                     "least-squares slope of each trade's net result on its cohort age "
                     "(money per trade per month); |t| >= 2 names a trend"}};
  return out;
}

namespace {

// One of the offered texts, the default when absent or null; the empty text is no choice.
Result<std::string> cohort_choice(const Json& p, const char* key, const char* fallback,
                                  std::initializer_list<const char*> allowed) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::string(fallback);
  if (!it->is_string()) return invalid_params(std::string(key) + " must be a string");
  const auto& v = it->get_ref<const std::string&>();
  for (const char* a : allowed)
    if (v == a) return v;
  std::string list;
  for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
  return invalid_params(std::string(key) + " must be one of " + list);
}

Result<CohortSettings> cohort_settings(const Json& p) {
  CohortSettings s;
  KOVRA_TRY(s.by, cohort_choice(p, "by", "symbol", {"symbol", "magic", "account"}));
  KOVRA_TRY(s.metric, cohort_choice(p, "metric", "cumulative_pnl",
                                    {"cumulative_pnl", "monthly_pnl", "win_rate", "trade_count"}));
  // A limit of 0 leaves only the birth month in the heatmap.
  KOVRA_TRY(const auto months, methods::integer(p, "max_months_since_birth", 24, 0, 120));
  s.max_months_since_birth = int(months);
  return s;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(cohorts) {
  return {
      {"cohort.compute",
       methods::over_selection(cohort_settings,
                               [](const AnalysisData& d, const CohortSettings& s) -> Result<Json> {
                                 return cohort_analysis(d.frame(), s);
                               }),
       linear_bench(
           R"({"by": "symbol", "metric": "cumulative_pnl", "max_months_since_birth": 24})")}};
}

}  // namespace kovra::engine::analysis
