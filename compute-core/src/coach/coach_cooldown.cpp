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
  std::vector<std::pair<double, double>> post_loss;  // (gap, profit)
  for (std::size_t j = 1; j < n; ++j) {
    if (p[j - 1] < 0 && gaps[j] >= 0) post_loss.emplace_back(gaps[j], p[j]);
  }
  if (post_loss.size() < 20) return unavailable("too_few_post_loss_trades");
  const double total = historical_total(p);
  Json records = Json::array();
  std::size_t best = 0;
  double best_total = 0.0;
  for (const double c : candidates) {
    std::size_t skipped = 0, kept = 0, kept_wins = 0;
    double skipped_sum = 0.0, kept_sum = 0.0;
    for (const auto& [gap, profit] : post_loss) {
      if (c > gap) {
        ++skipped;
        skipped_sum += profit;
      } else {
        ++kept;
        kept_sum += profit;
        kept_wins += profit > 0 ? 1 : 0;
      }
    }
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
              {"confidence", confidence_label(post_loss.size())},
              {"n_post_loss_trades", post_loss.size()}};
}

}  // namespace kovra::compute::coach
