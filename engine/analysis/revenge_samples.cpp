// The trades the revenge rule flags, as rows a person can look up: the compute core counts them
// from bare series.
#include "analysis/revenge_samples.hpp"

#include <cmath>

#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

namespace {

double round2(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

nlohmann::json revenge_samples(const store::TradeFrame& f, const compute::psychology::Request& r) {
  nlohmann::json out = nlohmann::json::array();
  const std::span<const double> p = r.profit_net;
  const std::span<const double> lots = r.lots.value_or(std::span<const double>{});
  const std::span<const double> gaps = r.gap_minutes.value_or(std::span<const double>{});
  const std::size_t n = p.size();
  if (n != f.size() || lots.size() != n || gaps.size() != n) return out;
  // The core's own rule, walked from the newest trade back.
  for (std::size_t i = n; i-- > 1 && out.size() < kRevengeSampleLimit;) {
    if (!compute::psychology::is_revenge_trade(p, lots, gaps, i, r.revenge_loss_threshold_usd,
                                               r.revenge_cooldown_minutes,
                                               r.revenge_position_jump_pct))
      continue;
    const double gap = gaps[i];
    out.push_back({{"trade_id", std::string(f.ticket(i))},
                   {"open_time", format_utc(f.open_time[i])},
                   {"prev_loss", json_number(round2(p[i - 1]))},
                   {"prev_lots", json_number(lots[i - 1])},
                   {"this_lots", json_number(lots[i])},
                   {"gap_minutes", json_number(round2(gap))},
                   {"this_pnl", json_number(round2(p[i]))}});
  }
  return out;
}

}  // namespace kovra::engine::analysis
