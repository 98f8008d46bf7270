// Revenge trading and overconfidence: trades whose size jumps after a large loss or after a run
// of wins, and how those trades fared against the whole history.
#include <array>
#include <cmath>
#include <vector>

#include "kovra/numeric.hpp"
#include "kovra/psychology_request.hpp"
#include "psychology/psychology_analyses.hpp"

namespace kovra::compute::psychology {
namespace {

using Flagged = Tally;

double win_rate_pct(std::span<const double> p) {
  std::size_t wins = 0;
  for (double x : p) wins += x > 0 ? 1 : 0;
  return static_cast<double>(wins) / static_cast<double>(p.size()) * 100.0;
}

// The keys both detectors share; W and the flagged mean only when something was flagged.
Json flagged_result(const Flagged& f, std::size_t n, double overall_rate, const char* rate_key,
                    const char* avg_key) {
  Json out{{"available", true},
           {"count", f.count},
           {"ratio", 0.0},
           {"win_rate_overall", json_f64(round2_away(overall_rate))},
           {"samples", Json::array()},
           {rate_key, nullptr},
           {avg_key, nullptr}};
  if (f.count == 0) return out;
  const double k = static_cast<double>(f.count);
  const double w = static_cast<double>(f.wins) / k * 100.0;
  out["ratio"] = json_f64(round4_away(k / static_cast<double>(n)));
  out[rate_key] = json_f64(round2_away(w));
  out[avg_key] = json_f64(round2_away(f.sum / k));
  out["edge_loss_pct"] = json_f64(round2_away(w - overall_rate));
  return out;
}

bool gap_within(double gap, double cooldown) {
  return std::isfinite(gap) && gap >= 0.0 && gap <= cooldown;
}

// Left-to-right sums of the windows [c - len, c) for each candidate c. Eight windows are summed
// side by side so that their additions overlap; each window keeps its own order. Consecutive
// candidates, as in a long run of wins, read one contiguous row of sizes per step.
std::vector<double> window_sums(std::span<const double> s, std::span<const std::size_t> ends,
                                std::size_t len) {
  constexpr std::size_t kLanes = 8;
  std::vector<double> out(ends.size());
  std::size_t b = 0;
  for (; b + kLanes <= ends.size(); b += kLanes) {
    std::array<double, kLanes> acc{};
    if (ends[b + kLanes - 1] == ends[b] + kLanes - 1) {
      // Pairs of lanes in one vector register: each element is added on its own, as above.
      using Pair = double __attribute__((vector_size(16), aligned(8), may_alias));
      Pair a0{}, a1{}, a2{}, a3{};
      const double* row = s.data() + (ends[b] - len);
      for (std::size_t j = 0; j < len; ++j, ++row) {
        a0 += *reinterpret_cast<const Pair*>(row);
        a1 += *reinterpret_cast<const Pair*>(row + 2);
        a2 += *reinterpret_cast<const Pair*>(row + 4);
        a3 += *reinterpret_cast<const Pair*>(row + 6);
      }
      acc = {a0[0], a0[1], a1[0], a1[1], a2[0], a2[1], a3[0], a3[1]};
    } else {
      std::array<const double*, kLanes> base;
      for (std::size_t k = 0; k < kLanes; ++k) base[k] = s.data() + (ends[b + k] - len);
      for (std::size_t j = 0; j < len; ++j) {
        for (std::size_t k = 0; k < kLanes; ++k) acc[k] += base[k][j];
      }
    }
    for (std::size_t k = 0; k < kLanes; ++k) out[b + k] = acc[k];
  }
  for (; b < ends.size(); ++b) {
    double acc = 0.0;
    for (std::size_t j = ends[b] - len; j < ends[b]; ++j) acc += s[j];
    out[b] = acc;
  }
  return out;
}

}  // namespace

bool is_revenge_trade(std::span<const double> p, std::span<const double> s,
                      std::span<const double> g, std::size_t i, double loss_threshold,
                      double cooldown_minutes, double jump_pct) {
  return p[i - 1] < -loss_threshold && gap_within(g[i], cooldown_minutes) && s[i - 1] > 0 &&
         s[i] / s[i - 1] >= 1.0 + jump_pct / 100.0;
}

Json detect_revenge_trading(std::span<const double> p, std::span<const double> s,
                            std::span<const double> g, const RevengeRule& rule) {
  const std::size_t n = p.size();
  if (n < 2) return unavailable("no_data");
  if (s.size() != n) return unavailable("missing_lots");
  if (g.size() != n) return unavailable("missing_gap");
  Flagged f;
  for (std::size_t i = 1; i < n; ++i) {
    if (is_revenge_trade(p, s, g, i, rule.loss_threshold, rule.cooldown_minutes, rule.jump_pct)) {
      f.add(p[i]);
    }
  }
  const double overall = win_rate_pct(p);
  Json out = flagged_result(f, n, overall, "win_rate_revenge", "avg_pnl_revenge");
  out["avg_pnl_overall"] = json_f64(round2_away(sum_left(p) / static_cast<double>(n)));
  const double r = static_cast<double>(f.count) / static_cast<double>(n);
  out["verdict"] = f.count == 0 || r < 0.02 ? "健康" : r < 0.08 ? "轻度" : "严重";
  out["params"] = Json{{"loss_threshold_usd", rule.loss_threshold},
                       {"cooldown_minutes", rule.cooldown_minutes},
                       {"position_jump_pct", rule.jump_pct}};
  return out;
}

Json detect_overconfidence(std::span<const double> p, std::span<const double> s,
                           const OverconfidenceRule& rule) {
  const std::size_t n = p.size();
  const std::size_t streak = static_cast<std::size_t>(rule.streak_min);
  if (n <= streak) return unavailable("no_data");
  if (s.size() != n) return unavailable("missing_lots");
  // Candidates whose `streak` predecessors all won, found from the length of the current run.
  std::vector<std::size_t> candidates;
  candidates.reserve(n);
  std::size_t run = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    run = p[i] > 0 ? run + 1 : 0;
    if (i + 1 >= streak && run >= streak) candidates.push_back(i + 1);
  }
  const std::vector<double> sums = window_sums(s, candidates, streak);
  const double factor = 1.0 + rule.jump_pct / 100.0;
  Flagged f;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const double m = sums[k] / static_cast<double>(streak);
    if (m > 0 && s[candidates[k]] / m >= factor) f.add(p[candidates[k]]);
  }
  const double overall = win_rate_pct(p);
  Json out = flagged_result(f, n, overall, "win_rate_after", "avg_pnl_after");
  const char* verdict = "健康";
  if (f.count > 0) {
    const double k = static_cast<double>(f.count);
    const double r = k / static_cast<double>(n);
    const double edge = static_cast<double>(f.wins) / k * 100.0 - overall;
    if (r >= 0.03 && edge <= -5) verdict = edge > -15 ? "轻度" : "严重";
  }
  out["verdict"] = verdict;
  out["params"] = Json{{"streak_min", rule.streak_min}, {"position_jump_pct", rule.jump_pct}};
  return out;
}

}  // namespace kovra::compute::psychology
