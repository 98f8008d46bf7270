// The nine lot-size rules and the replay that applies one of them to a trade history.
#include "position_sizing/sizing_models.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "position_sizing/sizing_result.hpp"

namespace kovra::compute::position_sizing {
namespace {

constexpr std::string_view kTooFew = "样本太少";

double model_param(const Json& params, std::string_view key, double def, double lo, double hi) {
  const Json* member = find_member(params, key);
  if (member == nullptr) return def;
  const auto v = value_as_f64(*member);
  if (!v || !std::isfinite(*v)) return def;
  return std::min(std::max(*v, lo), hi);
}

double clamp_lots(double value, double fallback) {
  if (!std::isfinite(value)) return fallback;
  return std::min(std::max(value, 0.01), 1000000.0);
}

// One replay's equity and figures; the equity path is kept only when its curve is asked for.
struct Replay {
  std::vector<double> equity;
  SizingTally tally;
  double e = 0.0;
  bool ruined = false, curve = true;

  Replay(std::size_t n, double b, bool keep_curve) : e(b), curve(keep_curve) {
    if (curve) equity.reserve(n + 1);
    point(b);
  }
  void point(double v) {
    if (curve) equity.push_back(v);
    tally.point(v);
  }
  // One trade at size s; false when the equity fell to zero or below: the replay stops there
  // with the equity at 0.
  bool step(double s, double x) {
    const double p = s * x;
    tally.trade(s, p);
    last_pnl = p;
    e += p;
    if (e <= 0.0) {
      e = 0.0;
      ruined = true;
    }
    point(e);
    return !ruined;
  }
  Json result(std::string_view model, double b, Json params) const {
    return tally.result(model, b, ruined, std::move(params),
                        curve ? std::optional(replayed_curve(equity)) : std::nullopt);
  }
  double last_pnl = 0.0;
};

// Replays every trade at the size `size_of(i, equity)` and calls `after(p)` after each trade the
// replay goes on from.
template <class Size, class After>
Replay replay(const SizingInputs& in, bool curve, Size&& size_of, After&& after) {
  Replay r(in.size(), in.initial_balance, curve);
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!r.step(size_of(i, r.e), in.pnl_per_lot[i])) break;
    after(r.last_pnl);
  }
  return r;
}
template <class Size>
Replay replay(const SizingInputs& in, bool curve, Size&& size_of) {
  return replay(in, curve, size_of, [](double) {});
}

Json fixed_lots(const SizingInputs& in, const Json& params, bool curve) {
  const double s = model_param(params, "lots", 0.1, 0.01, 1000000.0);
  const double b = in.initial_balance;
  if (in.size() == 0) return sizing_empty_result("fixed_lots", b);
  const Replay r = replay(in, curve, [s](std::size_t, double) { return s; });
  Json out = r.result("fixed_lots", b, {{"lots", s}});
  // Every trade is the same size: its mean is that size, not a sum of copies divided back.
  out["lots_avg"] = s;
  out["lots_max"] = s;
  return out;
}

Json fixed_fractional(const SizingInputs& in, const Json& params, bool curve) {
  const double risk_pct = model_param(params, "risk_pct", 1.0, 0.01, 100.0);
  const double sl_pips = model_param(params, "sl_pips", 50.0, 0.1, 1e9);
  const double b = in.initial_balance;
  if (in.size() == 0) return sizing_empty_result("fixed_fractional", b);
  const double rf = risk_pct / 100.0;
  Replay r(in.size(), b, curve);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double pip = in.pip_value_per_lot[i];
    const double v = std::isfinite(pip) && pip > 0.0 ? pip : 10.0;
    double risk = v * sl_pips;
    if (in.risk_per_lot && i < in.risk_per_lot->size()) {
      const double given = (*in.risk_per_lot)[i];
      if (std::isfinite(given) && given > 0.0) risk = given;
    }
    risk = std::max(risk, 0.001);
    const double s = clamp_lots((rf * r.e) / risk, 0.01);
    double p = s * in.pnl_per_lot[i];
    if (!std::isfinite(p)) p = 0.0;
    r.tally.trade(s, p);
    r.e += p;
    if (!(std::isfinite(r.e) && r.e > 0.0)) {
      r.point(0.0);
      r.ruined = true;
      break;
    }
    r.point(r.e);
  }
  const double pip_avg = in.pip_value_per_lot.empty() ? 10.0 : mean_left(in.pip_value_per_lot);
  Json out = r.result(
      "fixed_fractional", b,
      {{"risk_pct", risk_pct}, {"sl_pips", sl_pips}, {"pip_value_per_lot_avg", json_f64(pip_avg)}});
  if (in.stop_risk_coverage) out["stop_risk_coverage"] = *in.stop_risk_coverage;
  return out;
}

Json fixed_ratio(const SizingInputs& in, const Json& params, bool curve) {
  const double delta = model_param(params, "delta", 5000.0, 1.0, 1e15);
  const double base = model_param(params, "base_lots", 0.1, 0.01, 1000000.0);
  const double b = in.initial_balance;
  if (in.size() == 0) return sizing_empty_result("fixed_ratio", b);
  const Replay r = replay(in, curve, [&](std::size_t, double e) {
    const double profit = e - b;
    double size = base;
    if (delta > 0.0 && profit > 0.0) {
      const double units = std::floor((std::sqrt((profit * 8.0) / delta + 1.0) + 1.0) * 0.5);
      size = base * std::max(units, 1.0);
    }
    return clamp_lots(size, base);
  });
  return r.result("fixed_ratio", b, {{"delta", delta}, {"base_lots", base}});
}

// The largest loss per lot as a positive number, or nothing when no trade lost.
std::optional<double> largest_loss(std::span<const double> x) {
  std::optional<double> worst;
  for (double v : x) {
    if (v < 0.0 && (!worst || v < *worst)) worst = v;
  }
  if (!worst) return std::nullopt;
  return std::fabs(*worst);
}

Json kelly(const SizingInputs& in, const Json& params, bool curve) {
  const double fm = model_param(params, "fraction_mult", 1.0, 0.0, 1.0);
  const double b = in.initial_balance;
  const std::size_t n = in.size();
  if (n < 10) return sizing_empty_result("kelly", b, kTooFew);
  double win_sum = 0.0, loss_sum = 0.0;
  std::size_t wins = 0, losses = 0;
  for (double x : in.pnl_per_lot) {
    if (x > 0.0) {
      win_sum += x;
      ++wins;
    } else if (x < 0.0) {
      loss_sum += x;
      ++losses;
    }
  }
  double k = 0.0;
  double avg_loss = 0.0;
  if (losses > 0) avg_loss = loss_sum / static_cast<double>(losses);
  if (wins > 0 && losses > 0) {
    const double p_win = static_cast<double>(wins) / static_cast<double>(n);
    const double p_loss = static_cast<double>(losses) / static_cast<double>(n);
    const double avg_win = win_sum / static_cast<double>(wins);
    if (avg_loss != 0.0) {
      const double ratio = avg_win / std::fabs(avg_loss);
      k = p_win - p_loss / ratio;
    }
    k = std::isnan(k) ? 0.0 : std::clamp(k, 0.0, 1.0);
  }
  const double kelly_f = fm * k;
  const double scale = losses > 0 ? std::max(std::fabs(avg_loss), 1.0) : 100.0;
  const Replay r = replay(in, curve, [&](std::size_t, double e) {
    return kelly_f > 0.0 ? clamp_lots((kelly_f * e) / scale, 0.01) : 0.01;
  });
  return r.result("kelly", b, {{"fraction_mult", json_f64(fm)}, {"kelly_f", json_f64(kelly_f)}});
}

// The log growth of fraction f over all trades, or nothing when some trade would take the whole
// stake (h <= 0). `scaled` holds each result over the largest loss; summed in trade order.
// `rounding` receives a bound on how far rounding can have moved the sum: each term's h (two
// roundings, magnified by 1/h in its logarithm), the logarithm itself and the running sum.
std::optional<double> log_growth(std::span<const double> scaled, double f, double* rounding) {
  double sum = 0.0, size = 0.0, terms = 0.0;
  for (double y : scaled) {
    const double h = y * f + 1.0;
    if (h <= 0.0) return std::nullopt;
    const double g = std::log(h);
    sum += g;
    size += std::fabs(g);
    terms += (1.0 + std::fabs(y * f)) / h;
  }
  const double n = static_cast<double>(scaled.size());
  constexpr double kEps = std::numeric_limits<double>::epsilon();
  *rounding = kEps * (2.0 * terms + (n + 2.0) * size) * 2.0;
  return sum;
}

constexpr std::size_t kFractions = 99;  // f = 0.01, 0.02, ... 0.99
double fraction_at(std::size_t k) { return static_cast<double>(k + 1) * 0.01; }

// The fraction of largest log growth, as a scan of every fraction in order picks it (the first
// of equal growths; nothing when no growth is a number above -inf). The growth is concave in f,
// so the fractions are searched a few at a time around the best one found so far, and the scan's
// answer is taken once the best has both neighbours evaluated and below it by more than the
// rounding either sum can carry: concavity then puts every other fraction lower still. Otherwise
// (a flat top, a trade that takes the stake, a result that is not a number) every fraction is
// evaluated and scanned.
std::optional<std::size_t> best_fraction(std::span<const double> scaled,
                                         std::vector<std::optional<double>>& growth) {
  growth.assign(kFractions, std::nullopt);
  std::vector<double> rounding(kFractions, 0.0);
  std::vector<bool> done(kFractions, false);
  auto evaluate = [&](const std::vector<std::size_t>& ks) {
    const auto got = parallel_map(ks.size(), [&](std::size_t i) {
      double bound = 0.0;
      const auto g = log_growth(scaled, fraction_at(ks[i]), &bound);
      return std::pair(g, bound);
    });
    for (std::size_t i = 0; i < ks.size(); ++i) {
      growth[ks[i]] = got[i].first;
      rounding[ks[i]] = got[i].second;
      done[ks[i]] = true;
    }
  };
  auto scan = [&]() -> std::optional<std::size_t> {
    double best = -std::numeric_limits<double>::infinity();
    std::optional<std::size_t> at;
    for (std::size_t k = 0; k < kFractions; ++k) {
      if (growth[k] && *growth[k] > best) best = *growth[k], at = k;
    }
    return at;
  };
  auto usable = [&](std::size_t k) { return growth[k] && std::isfinite(*growth[k]); };
  constexpr std::size_t kProbes = 8;
  std::size_t lo = 0, hi = kFractions - 1;
  for (;;) {
    std::vector<std::size_t> probes;
    for (std::size_t j = 0; j <= kProbes; ++j) {
      const std::size_t k = lo + (hi - lo) * j / kProbes;
      if (!done[k] && (probes.empty() || probes.back() != k)) probes.push_back(k);
    }
    // A range with nothing left to probe and no answer ends the search.
    const bool stuck = probes.empty();
    evaluate(probes);
    // The best evaluated fraction of the range; a fault sends the search to the full scan.
    std::optional<std::size_t> top;
    bool faulty = false;
    for (std::size_t k = lo; k <= hi; ++k) {
      if (!done[k]) continue;
      if (!usable(k))
        faulty = true;
      else if (!top || *growth[k] > *growth[*top])
        top = k;
    }
    if (faulty || !top) break;
    const std::size_t k = *top;
    const bool left = k == 0 || done[k - 1], right = k + 1 == kFractions || done[k + 1];
    if (left && right) {
      auto below = [&](std::size_t j) {
        return usable(j) && *growth[j] + rounding[j] + rounding[k] < *growth[k];
      };
      if ((k == 0 || below(k - 1)) && (k + 1 == kFractions || below(k + 1))) return k;
      break;
    }
    if (stuck) break;
    // The top lies between the evaluated fractions on either side of the best one.
    std::size_t a = k, b = k;
    while (a > 0 && !done[a - 1]) --a;
    if (a > 0) --a;
    while (b + 1 < kFractions && !done[b + 1]) ++b;
    if (b + 1 < kFractions) ++b;
    lo = a, hi = b;
  }
  std::vector<std::size_t> rest;
  for (std::size_t k = 0; k < kFractions; ++k)
    if (!done[k]) rest.push_back(k);
  evaluate(rest);
  return scan();
}

Json optimal_f(const SizingInputs& in, const Json&, bool curve) {
  const double b = in.initial_balance;
  if (in.size() < 10) return sizing_empty_result("optimal_f", b, kTooFew);
  const std::optional<double> loss = largest_loss(in.pnl_per_lot);
  double best_f = 0.0, twr = 1.0;
  if (loss) {
    std::vector<double> scaled(in.pnl_per_lot);
    for (double& y : scaled) y /= *loss;
    std::vector<std::optional<double>> growth;
    const std::optional<std::size_t> k = best_fraction(scaled, growth);
    // A best growth that is not finite leaves the fraction at 0, as no growth at all does.
    if (k && std::isfinite(*growth[*k])) {
      best_f = fraction_at(*k);
      twr = std::exp(*growth[*k]);
    }
  }
  const double scale = loss ? *loss : 100.0;
  const Replay r = replay(
      in, curve, [&](std::size_t, double e) { return clamp_lots((best_f * e) / scale, 0.01); });
  return r.result("optimal_f", b, {{"optimal_f", best_f}, {"twr", json_f64(twr)}});
}

Json larry_williams(const SizingInputs& in, const Json& params, bool curve) {
  const double risk_pct = model_param(params, "risk_pct", 10.0, 0.01, 100.0);
  const double b = in.initial_balance;
  if (in.size() < 10) return sizing_empty_result("larry_williams", b, kTooFew);
  const double m = largest_loss(in.pnl_per_lot).value_or(100.0);
  const Replay r = replay(in, curve, [&](std::size_t, double e) {
    return clamp_lots(((risk_pct * e) / 100.0) / m, 0.01);
  });
  return r.result("larry_williams", b, {{"risk_pct", risk_pct}, {"max_loss_per_lot", m}});
}

// Martingale and its mirror: the size grows by `multiplier` after each trade that `grows`
// accepts, for at most max_steps trades, and returns to the base otherwise.
template <class Grows>
Json progression(std::string_view model, const SizingInputs& in, const Json& params, bool curve,
                 double default_base, double default_multiplier, std::int64_t default_steps,
                 Grows&& grows) {
  const double base = model_param(params, "base_lots", default_base, 0.01, 1000000.0);
  const double m = model_param(params, "multiplier", default_multiplier, 1.0, 100.0);
  const std::int64_t steps_param = param_i64(params, "max_steps", default_steps);
  const std::int64_t steps = steps_param < 2 ? 1 : std::min<std::int64_t>(steps_param, 100);
  const double b = in.initial_balance;
  if (in.size() == 0) return sizing_empty_result(model, b);
  double c = base;
  std::int64_t counter = 0;
  const Replay r = replay(
      in, curve, [&](std::size_t, double) { return clamp_lots(c, base); },
      [&](double p) {
        if (!grows(p)) {
          c = base;
          counter = 0;
          return;
        }
        if (++counter >= steps) {
          c = base;
          counter = 0;
        } else {
          c = clamp_lots(c * m, base);
        }
      });
  return r.result(model, b, {{"base_lots", base}, {"multiplier", m}, {"max_steps", steps}});
}

Json vol_targeted(const SizingInputs& in, const Json& params, bool curve) {
  const double target = model_param(params, "target_vol_pct", 15.0, 0.01, 1000.0);
  const std::int64_t lookback_param = param_i64(params, "lookback", 20);
  const std::size_t lookback =
      lookback_param < 3 ? 2
                         : static_cast<std::size_t>(std::min<std::int64_t>(lookback_param, 100000));
  const double per_year = model_param(params, "periods_per_year", 252.0, 1.0, 2000000.0);
  const Json* basis_member = find_member(params, "periods_per_year_basis");
  const std::string basis = basis_member != nullptr && basis_member->is_string()
                                ? basis_member->get<std::string>()
                                : std::string("assumed_252_no_timestamps");
  const double b = in.initial_balance;
  const std::size_t n = in.size();
  if (n <= lookback) return sizing_empty_result("vol_targeted", b, kTooFew);
  const std::span<const double> x = in.pnl_per_lot;
  const double t = (target / 100.0) / std::sqrt(per_year);
  const double l = static_cast<double>(lookback);
  double s = 0.0, q = 0.0;
  for (std::size_t i = 0; i < lookback; ++i) {
    s += x[i];
    q += x[i] * x[i];
  }
  std::vector<std::size_t> run(n, 1);
  for (std::size_t i = 1; i < n; ++i) run[i] = x[i] == x[i - 1] ? run[i - 1] + 1 : 1;
  Replay r(n, b, curve);
  for (std::size_t j = 0; j < n; ++j) {
    double size = 0.1;
    if (j >= lookback) {
      double var = 0.0;
      if (run[j - 1] < lookback) {
        var = q - (s * s) / l;
        // The running sums lose the variance of a nearly flat window to cancellation.
        if (lookback <= 1024 && std::fabs(var) <= 1e-9 * std::fabs(q)) {
          double c = 0.0, mu = 0.0, m2 = 0.0;
          for (std::size_t i = j - lookback; i < j; ++i) {
            c += 1.0;
            const double d = x[i] - mu;
            mu += d / c;
            m2 += d * (x[i] - mu);
          }
          var = std::max(m2, 0.0);
        }
      }
      const double v = std::max(var / (l - 1.0), 0.0);
      const double sigma = std::sqrt(v);
      if (std::isfinite(sigma) && v > 0.0) size = clamp_lots((t * r.e) / sigma, 0.01);
    }
    if (!r.step(size, x[j])) break;
    if (j >= lookback) {
      s += x[j] - x[j - lookback];
      q += x[j] * x[j] - x[j - lookback] * x[j - lookback];
    }
  }
  return r.result("vol_targeted", b,
                  {{"target_vol_pct", target},
                   {"lookback", lookback},
                   {"periods_per_year", per_year},
                   {"periods_per_year_basis", basis}});
}

}  // namespace

Json run_sizing_model(std::string_view model, const SizingInputs& in, const Json& params,
                      bool curve) {
  if (model == "fixed_lots") return fixed_lots(in, params, curve);
  if (model == "fixed_fractional") return fixed_fractional(in, params, curve);
  if (model == "fixed_ratio") return fixed_ratio(in, params, curve);
  if (model == "kelly") return kelly(in, params, curve);
  if (model == "optimal_f") return optimal_f(in, params, curve);
  if (model == "larry_williams") return larry_williams(in, params, curve);
  if (model == "martingale") {
    Json out =
        progression(model, in, params, curve, 0.01, 2.0, 6, [](double p) { return !(p > 0.0); });
    if (out.contains("params")) out["warning"] = "Martingale 高破产风险，仅供参考";
    return out;
  }
  if (model == "anti_martingale") {
    return progression(model, in, params, curve, 0.1, 1.5, 4, [](double p) { return !(p < 0.0); });
  }
  if (model == "vol_targeted") return vol_targeted(in, params, curve);
  return Json{{"error", fill_template("未知模型: {}", {model})}};
}

}  // namespace kovra::compute::position_sizing
