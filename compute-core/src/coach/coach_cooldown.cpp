// How long to wait after a losing trade: the history replayed without the trades opened sooner
// than each candidate waiting time after a loss.
#include "coach/coach_analyses.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::coach {

Json analyze_entry_cooldown(std::span<const double> p, std::span<const double> gaps,
                            std::span<const double> candidates) {
  const std::size_t n = p.size();
  if (n < 30) return unavailable("no_data");
  if (gaps.size() != n) return unavailable("no_valid_times");
  // The trades opened after a loss, tallied for every candidate in one walk (each tally adds its
  // trades in trade order): a list of them, walked once a candidate, would be megabytes written
  // and read again per candidate over a million trades.
  struct Tally {
    std::size_t skipped = 0, kept = 0, kept_wins = 0;
    double skipped_sum = 0.0, kept_sum = 0.0;
  };
  std::vector<Tally> tallies(candidates.size());
  std::size_t post_loss = 0;
  for (std::size_t j = 1; j < n; ++j) {
    if (!(p[j - 1] < 0 && gaps[j] >= 0)) continue;
    ++post_loss;
    const double gap = gaps[j], profit = p[j];
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      Tally& t = tallies[k];
      if (candidates[k] > gap) {
        ++t.skipped;
        t.skipped_sum += profit;
      } else {
        ++t.kept;
        t.kept_sum += profit;
        t.kept_wins += profit > 0 ? 1 : 0;
      }
    }
  }
  if (post_loss < 20) return unavailable("too_few_post_loss_trades");
  const double total = historical_total(p);
  Json records = Json::array();
  std::size_t best = 0;
  double best_total = 0.0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const double c = candidates[i];
    const auto& [skipped, kept, kept_wins, skipped_sum, kept_sum] = tallies[i];
    const double simulated = total - skipped_sum;
    const double k = static_cast<double>(kept);
    Json record{{"cooldown_minutes", c},
                {"skipped_count", skipped},
                {"skipped_pnl_total", r2(skipped_sum)},
                {"kept_after_loss_count", kept},
                {"kept_after_loss_winrate",
                 kept == 0 ? Json(nullptr) : r2(static_cast<double>(kept_wins) / k * 100.0)},
                {"kept_after_loss_avg", kept == 0 ? Json(nullptr) : r2(kept_sum / k)},
                {"simulated_total_pnl", r2(simulated)},
                {"delta_vs_original", r2(simulated - total)}};
    const double written = record["simulated_total_pnl"].get<double>();
    if (records.empty() || written >= best_total) {
      best = records.size();
      best_total = written;
    }
    records.push_back(std::move(record));
  }
  const Json& top = records[best];
  const double d = top["delta_vs_original"].get<double>();
  const double best_minutes = top["cooldown_minutes"].get<double>();
  return Json{{"available", true},
              {"advice",
               d > 0 ? fill_template("建议亏损后强制冷却 {} 分钟, 预计改善 {} USD.",
                                     {num_text_fixed(best_minutes, 0), num_text_signed_fixed(d, 2)})
                     : std::string("现有节奏已较优, 无需额外冷却规则.")},
              {"best_cooldown_minutes", best_minutes},
              {"best_improvement", top["delta_vs_original"]},
              {"candidates", std::move(records)},
              {"confidence", confidence_label(post_loss)},
              {"n_post_loss_trades", post_loss}};
}

}  // namespace kovra::compute::coach
