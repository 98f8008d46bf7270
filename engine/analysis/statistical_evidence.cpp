// Statistical evidence of an edge in a series of per-trade outcomes
// ("professional.statistical_evidence").
#include "analysis/statistical_evidence.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/format.hpp>
#include <kovra/numeric.hpp>
#include <kovra/rng.hpp>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/probability_distributions.hpp"
#include "common/message_codes.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;
using kovra::compute::json_f64;

// Stands in for one block of the result when the sample is too small, so the other blocks can
// still be filled. The reason is a fixed code, not a sentence.
Json unavailable(const char* reason, std::size_t n) {
  return Json{{"available", false}, {"unavailable_reason", reason}, {"n", n}};
}

// The two-sided critical value of Student's t at the confidence level.
double t_critical(double confidence, double df) {
  // Half of the remaining probability goes to each tail: a confidence of 0.95 asks for the 0.975
  // quantile. The confidence must stay below 1, where the quantile would be infinite.
  return student_t_quantile(0.5 + 0.5 * confidence, df);
}

// Tests whether the mean outcome differs from 0. The sample deviation divides by n - 1, hence the
// need for two values. Outcomes of 1 and 3 have the mean 2, a deviation of 1.414 and a standard
// error of 1, so t is 2 with one degree of freedom.
Json mean_evidence(std::span<const double> x, double confidence) {
  const std::size_t n = x.size();
  if (n < 2) return unavailable("at_least_two_finite_observations_required", n);
  const double mean = kovra::compute::mean_left(x);
  const double sd = kovra::compute::std_dev(x, 1);
  const double se = sd / std::sqrt(static_cast<double>(n));
  const double df = static_cast<double>(n - 1);
  Json out{{"available", true},
           {"n", n},
           {"mean", json_f64(mean)},
           {"std", json_f64(sd)},
           {"standard_error", json_f64(se)},
           {"df", df}};
  if (se > 0) {
    const double t = mean / se;
    const double half = t_critical(confidence, df) * se;
    out["t_stat"] = json_f64(t);
    out["p_value"] = json_f64(student_t_two_sided_p(t, df));
    out["ci_lower"] = json_f64(mean - half);
    out["ci_upper"] = json_f64(mean + half);
  } else {
    // Every outcome alike: the interval shrinks to the mean and no test statistic exists.
    out["t_stat"] = nullptr;
    out["p_value"] = nullptr;
    out["ci_lower"] = json_f64(mean);
    out["ci_upper"] = json_f64(mean);
  }
  return out;
}

// Keeps the requested resample count next to the one used, so the result can report both and say
// whether the count was lowered.
struct Budget {
  std::int64_t requested = 0, effective = 0;
  bool adapted() const { return effective < requested; }
};

// One resample draws n values, so the draw budget divided by n bounds the count. kMinBootstrap is
// the floor of that bound, which means a very long history can still draw more than the budget.
// The request itself is never raised: one below the floor is used as given.
Budget bootstrap_budget(std::size_t n, std::int64_t requested) {
  const std::int64_t cap = std::max<std::int64_t>(
      kMinBootstrap,
      kBootstrapDrawBudget / std::max<std::int64_t>(1, static_cast<std::int64_t>(n)));
  return {requested, std::min(requested, cap)};
}

Json bootstrap(std::span<const double> x, const EvidenceSettings& s, const Budget& budget) {
  const std::size_t n = x.size();
  if (n < 2) return unavailable("at_least_two_finite_observations_required", n);
  // A negative seed is read as its 64-bit two's complement, so every seed gives one stream.
  kovra::compute::Pcg64 g =
      kovra::compute::seed_pcg64(static_cast<std::uint64_t>(s.bootstrap_seed));
  // The index buffer is reused by every resample. The generator runs on from one resample to the
  // next, so a change in the number or order of draws changes the results for the same seed.
  std::vector<std::uint32_t> idx(n);
  std::vector<double> means(static_cast<std::size_t>(budget.effective));
  std::size_t positive = 0;
  for (double& m : means) {
    kovra::compute::random_indices_into(g, static_cast<std::uint32_t>(n), idx);
    double sum = 0.0;
    for (const std::uint32_t i : idx) sum += x[i];
    m = sum / static_cast<double>(n);
    // A resample whose mean is exactly 0 doesn't count as positive.
    if (m > 0) ++positive;
  }
  // Percent left in each tail: a confidence of 0.95 gives 2.5, so the interval runs from the 2.5th
  // to the 97.5th percentile of the resampled means.
  const double tail = 50.0 * (1.0 - s.confidence);
  return Json{{"available", true},
              {"iterations", means.size()},
              {"seed", s.bootstrap_seed},
              {"bootstrap_mean", json_f64(kovra::compute::mean_left(means))},
              {"ci_lower", json_f64(kovra::compute::percentile(means, tail))},
              {"ci_upper", json_f64(kovra::compute::percentile(means, 100.0 - tail))},
              {"probability_mean_positive",
               static_cast<double>(positive) / static_cast<double>(means.size())}};
}

// The leading part of the history against the trailing `oos_ratio` share.
Json leading_against_trailing(std::span<const double> x, const EvidenceSettings& s) {
  const std::size_t n = x.size();
  // Rounded down, so a fractional trade goes to the leading part: 11 trades at a ratio of 0.3
  // split into 8 and 3.
  const auto nb = static_cast<std::size_t>(std::floor(static_cast<double>(n) * s.oos_ratio));
  const std::size_t na = n - nb;
  // Each part needs two values for its sample variance. This also keeps fa - 1 and fb - 1 above
  // zero in the divisions further down.
  if (na < 2 || nb < 2) {
    Json out = unavailable("at_least_four_finite_trades_required", n);
    out["n_a"] = na;
    out["n_b"] = nb;
    return out;
  }
  const auto a = x.first(na), b = x.subspan(na);
  const double ma = kovra::compute::mean_left(a), mb = kovra::compute::mean_left(b);
  const double va = std::pow(kovra::compute::std_dev(a, 1), 2);
  const double vb = std::pow(kovra::compute::std_dev(b, 1), 2);
  const double fa = static_cast<double>(na), fb = static_cast<double>(nb);
  // Leading minus trailing, so a positive difference means that the earlier trades did better.
  const double diff = ma - mb;
  // Starts with the result for two parts without any spread: no test values and an interval shrunk
  // to the difference. The blocks below overwrite these fields when a standard error or a pooled
  // deviation exists.
  Json out{{"available", true},
           {"n_a", na},
           {"n_b", nb},
           {"mean_a", json_f64(ma)},
           {"mean_b", json_f64(mb)},
           {"mean_difference", json_f64(diff)},
           {"t_stat", nullptr},
           {"df", nullptr},
           {"p_value", nullptr},
           {"ci_lower", json_f64(diff)},
           {"ci_upper", json_f64(diff)},
           {"effect_size", nullptr},
           {"effect_size_method", "hedges_g"},
           {"test", "welch_t"}};
  const double sa = va / fa, sb = vb / fb;
  const double se = std::sqrt(sa + sb);
  // With ten trades in each part and equal variances the degrees of freedom come to 18. If one
  // part has no spread, they fall to the size of the other part less one.
  if (se > 0) {
    // Welch-Satterthwaite degrees of freedom.
    const double df = (sa + sb) * (sa + sb) / (sa * sa / (fa - 1.0) + sb * sb / (fb - 1.0));
    const double t = diff / se;
    const double half = t_critical(s.confidence, df) * se;
    out["t_stat"] = json_f64(t);
    out["df"] = json_f64(df);
    out["p_value"] = json_f64(student_t_two_sided_p(t, df));
    out["ci_lower"] = json_f64(diff - half);
    out["ci_upper"] = json_f64(diff + half);
  }
  const double pooled = std::sqrt(((fa - 1.0) * va + (fb - 1.0) * vb) / (fa + fb - 2.0));
  if (pooled > 0) {
    // Shrinks the effect size for small samples: with 20 trades in all the factor is 1 - 3/71,
    // about 0.958. Both parts hold at least two trades, so the divisor is 7 or more.
    const double correction = 1.0 - 3.0 / (4.0 * (fa + fb) - 9.0);
    out["effect_size"] = json_f64(diff / pooled * correction);
  }
  return out;
}

// Wins (true) and losses of the non-zero outcomes, in trade order.
std::vector<bool> outcome_signs(std::span<const double> x) {
  // Dropping zeros closes the gap they leave: the trades on either side of a break-even trade
  // become neighbours in the runs and the transitions.
  std::vector<bool> out;
  for (const double v : x) {
    if (v != 0) out.push_back(v > 0);
  }
  return out;
}

// Compares the number of unbroken win or loss streaks with the number expected if the same wins
// and losses came in random order. Win, win, loss, loss, win, loss has 4 runs. With three of each,
// 2 * 3 * 3 / 6 + 1 = 4 are expected, so z is 0 and the order reads as random.
Json runs_test(const std::vector<bool>& signs, double confidence) {
  const std::size_t m = signs.size();
  const auto wins = static_cast<std::size_t>(std::count(signs.begin(), signs.end(), true));
  const std::size_t losses = m - wins;
  std::size_t runs = 0;
  for (std::size_t i = 0; i < m; ++i) {
    if (i == 0 || signs[i] != signs[i - 1]) ++runs;
  }
  Json out{{"interpretation", "n/a"},
           {"n", m},
           {"wins", wins},
           {"losses", losses},
           {"runs_actual", runs},
           {"runs_expected", nullptr},
           {"z_score", nullptr},
           {"p_value", nullptr}};
  // One-sided or very short samples keep their counts, while the test fields stay null and the
  // interpretation stays n/a.
  if (m < 4 || wins == 0 || losses == 0) return out;
  const double w = static_cast<double>(wins), l = static_cast<double>(losses);
  const double n = static_cast<double>(m);
  const double expected = 2.0 * w * l / n + 1.0;
  const double var = 2.0 * w * l * (2.0 * w * l - n) / (n * n * (n - 1.0));
  out["runs_expected"] = json_f64(expected);
  if (!(var > 0)) return out;
  const double z = (static_cast<double>(runs) - expected) / std::sqrt(var);
  const double critical = normal_quantile(0.5 + 0.5 * confidence);
  out["z_score"] = json_f64(z);
  out["p_value"] = json_f64(normal_two_sided_p(z));
  out["critical_z"] = json_f64(critical);
  // Fewer runs than chance means like outcomes cluster; more means they alternate.
  out["interpretation"] = z < -critical ? "trending" : (z > critical ? "alternating" : "random");
  return out;
}

// The share of wins among the trades that follow a given outcome, with its interval. No such trade
// means nulls, which avoids a division of zero by zero.
Json next_win_odds(std::int64_t wins, std::int64_t trials, double z) {
  if (trials == 0) {
    return Json{{"trials", 0},
                {"win_probability", nullptr},
                {"wilson_lower", nullptr},
                {"wilson_upper", nullptr}};
  }
  const Interval ci = wilson_interval(wins, trials, z);
  return Json{{"trials", trials},
              {"win_probability", static_cast<double>(wins) / static_cast<double>(trials)},
              {"wilson_lower", json_f64(ci.lower)},
              {"wilson_upper", json_f64(ci.upper)}};
}

Json transitions(const std::vector<bool>& signs, double confidence) {
  std::int64_t ww = 0, wl = 0, lw = 0, ll = 0;
  // Starts at the second outcome because each step looks back at the one before, so m outcomes
  // give m - 1 transitions. Win, win, loss, win counts WW, WL and LW once each: the win share is
  // 0.5 after a win and 1 after a loss, and the difference below is -0.5.
  for (std::size_t i = 1; i < signs.size(); ++i) {
    if (signs[i - 1])
      ++(signs[i] ? ww : wl);
    else
      ++(signs[i] ? lw : ll);
  }
  const double z = normal_quantile(0.5 + 0.5 * confidence);
  Json out{{"counts", {{"WW", ww}, {"WL", wl}, {"LW", lw}, {"LL", ll}}},
           {"after_win", next_win_odds(ww, ww + wl, z)},
           {"after_loss", next_win_odds(lw, lw + ll, z)},
           {"effect_difference", nullptr},
           {"fisher_p_value", nullptr}};
  // The difference needs at least one trade after a win and one after a loss, otherwise a share
  // would be divided by zero.
  const bool both = ww + wl > 0 && lw + ll > 0;
  out["available"] = both;
  if (!both) {
    out["unavailable_reason"] = "at_least_four_finite_trades_required";
    return out;
  }
  out["effect_difference"] = json_f64(static_cast<double>(ww) / static_cast<double>(ww + wl) -
                                      static_cast<double>(lw) / static_cast<double>(lw + ll));
  out["fisher_p_value"] = json_f64(fisher_exact_two_sided(ww, wl, lw, ll));
  return out;
}

// The checks go from the broadest cause to the narrowest, so an empty history is not reported as
// one without finite values. A null pointer means the sample is large enough.
const char* sample_shortfall(std::size_t raw, std::size_t finite) {
  if (raw == 0) return "trade_data_required";
  if (finite == 0) return "finite_trade_outcomes_required";
  if (finite < 2) return "at_least_two_finite_observations_required";
  return nullptr;
}

}  // namespace

// Expects only finite values in trade order, and a raw_count no smaller than their number, since
// the excluded count is an unsigned difference. The blocks are computed independently: one may be
// unavailable while the result as a whole is available.
Json statistical_evidence(std::span<const double> values, std::size_t raw_count,
                          const EvidenceSettings& settings) {
  const std::size_t n = values.size();
  // Worked out once and used for the bootstrap, the note and the budget block, so all three speak
  // of the same count.
  const Budget budget = bootstrap_budget(n, settings.bootstrap_iterations);
  const std::vector<bool> signs = outcome_signs(values);
  const char* shortfall = sample_shortfall(raw_count, n);
  // Has to follow the same rounding as leading_against_trailing, or the counts under data_quality
  // would disagree with the sizes of the compared parts.
  const auto oos =
      static_cast<std::size_t>(std::floor(static_cast<double>(n) * settings.oos_ratio));
  // The late share as a percentage of at most two decimals, as the page words it.
  const double late_pct = std::round(settings.oos_ratio * 10000.0) / 100.0;
  std::vector<Message> notes = {
      message(MessageCode::EvidenceNoteMeanInterval,
              "均值区间为 Student-t 置信区间，p 值检验每笔均值是否为 0（双侧）"),
      message(MessageCode::EvidenceNoteBootstrap,
              "自助法以固定种子有放回重抽样，区间取重抽样均值的分位数"),
      message(MessageCode::EvidenceNoteSplit,
              "前段与后段按交易时间顺序切分，后段占 " + compute::num_text(late_pct) +
                  "%；差异用 Welch t 检验，效应量为 Hedges g",
              Json{{"pct", late_pct}}),
      message(MessageCode::EvidenceNoteStreaks,
              "连续性为非零结果的游程检验；转移胜率区间为 Wilson 区间，差异用 Fisher 精确检验"),
  };
  if (budget.adapted()) {
    notes.push_back(
        message(MessageCode::EvidenceNoteBudget, "样本较长，自助法重抽样次数已按计算预算下调"));
  }
  const std::vector<Message> limits = {
      message(MessageCode::EvidenceLimitIndependence,
              "交易结果若不独立同分布（如仓位随盈亏调整），p 值与区间会偏乐观"),
      message(MessageCode::EvidenceLimitFuture,
              "显著的历史优势不保证未来表现，样本外期间仍可能失效"),
  };
  return Json{
      {"available", shortfall == nullptr},
      {"unavailable_reason", shortfall == nullptr ? Json(nullptr) : Json(shortfall)},
      {"confidence", settings.confidence},
      {"oos_ratio", settings.oos_ratio},
      {"data_quality",
       {{"raw_count", raw_count},
        {"trade_count", raw_count},
        {"finite_count", n},
        {"nonfinite_excluded", raw_count - n},
        {"is_count", n - oos},
        {"oos_count", oos}}},
      {"mean_evidence", mean_evidence(values, settings.confidence)},
      {"bootstrap", bootstrap(values, settings, budget)},
      {"is_oos_comparison", leading_against_trailing(values, settings)},
      {"runs_test", runs_test(signs, settings.confidence)},
      {"transitions", transitions(signs, settings.confidence)},
      {"computation_budget",
       {{"adaptive_budget_applied", budget.adapted()},
        {"trade_count", n},
        {"requested_iterations", budget.requested},
        {"effective_iterations", n < 2 ? 0 : budget.effective},
        {"max_resample_draws", kBootstrapDrawBudget}}},
      {"method_notes", message_texts(notes)},
      {"method_note_codes", message_codes(notes)},
      {"limitations", message_texts(limits)},
      {"limitation_codes", message_codes(limits)},
  };
}

namespace {

// Each setting starts from the default in EvidenceSettings, which is handed on as the fallback.
// The seed may be any 64-bit integer, negative ones included.
Result<analysis::EvidenceSettings> evidence_settings(const Json& p) {
  analysis::EvidenceSettings s;
  KOVRA_TRY(s.confidence, methods::open_unit(p, "confidence", s.confidence));
  KOVRA_TRY(s.oos_ratio, methods::open_unit(p, "oos_ratio", s.oos_ratio));
  // Each resample costs one pass over the trades; the draw budget lowers the count further for
  // long histories.
  KOVRA_TRY(s.bootstrap_iterations,
            methods::integer(p, "bootstrap_iterations", s.bootstrap_iterations, 1, 100000));
  KOVRA_TRY(s.bootstrap_seed, methods::integer(p, "bootstrap_seed", s.bootstrap_seed,
                                               std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::max()));
  return s;
}

// The per-trade outcomes of a measure with a finite value, in trade order.
std::vector<double> measure_values(const store::TradeFrame& f, const std::string& measure) {
  std::vector<double> out;
  out.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Any name other than r_multiple yields the net profit here, so the caller has to check the
    // measure first.
    const double v = measure == "r_multiple" ? analysis::r_multiple(f, i) : f.profit_net[i];
    // Skipped values leave no gap, so a position in the result need not match the row in the
    // frame.
    if (std::isfinite(v)) out.push_back(v);
  }
  return out;
}

// The parsed request, kept apart from the trades: evidence_call fills it from the parameters
// alone, and the computation then reads it together with the selection's data.
struct EvidenceCall {
  std::string measure;
  analysis::EvidenceSettings settings;
};

Result<EvidenceCall> evidence_call(const Json& p) {
  KOVRA_TRY(const auto measure_given, methods::optional_text(p, "measure"));
  KOVRA_TRY(auto settings, evidence_settings(p));
  // The measure name is passed on unchecked. An unknown one leads to an unavailable result further
  // on, not to a parameter error.
  return EvidenceCall{measure_given.value_or("profit_net"), std::move(settings)};
}

Result<Json> statistical_evidence_of_selection(const analysis::AnalysisData& data,
                                               const EvidenceCall& call) {
  const std::string& measure = call.measure;
  const analysis::EvidenceSettings& settings = call.settings;
  const store::TradeFrame& f = data.frame();
  const bool known = measure == "profit_net" || measure == "r_multiple";
  // An unknown measure gets an empty sample, so the usual result is still built with all its
  // blocks.
  const std::vector<double> values = known ? measure_values(f, measure) : std::vector<double>();
  Json out = analysis::statistical_evidence(values, f.size(), settings);
  out["measure"] = measure;
  // Must come after the computation, because it replaces the reason that the empty sample produced
  // there with the actual one.
  if (!known) {
    out["available"] = false;
    out["unavailable_reason"] = "measure_unavailable";
  }
  return out;
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(statistical_evidence, professional, 1) {
  return {
      {"professional.statistical_evidence",
       methods::over_selection(evidence_call, statistical_evidence_of_selection),
       capped_bench(
           R"({"measure": "profit_net", "confidence": 0.95, "bootstrap_iterations": 5000, "bootstrap_seed": 42, "oos_ratio": 0.3})")},
  };
}

}  // namespace kovra::engine::analysis
