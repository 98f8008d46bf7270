// The six analyses of the psychology summary and the group rules they share. Each takes valid
// series (an absent one as empty) and returns its result object; none fails.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kovra/readers.hpp"
#include "psychology/trade_tally.hpp"

namespace kovra::compute::psychology {

using behaviour::Tally;

// {"available": false, "reason": reason}
Json unavailable(std::string_view reason);
// count, win_rate and avg_pnl of one group's profits (nulls for an empty group).
Json group_stats(std::span<const double> profits);
Json group_stats(const Tally& tally);
// At least 5 trades and a win rate.
bool group_is_valid(const Json& group);

struct RevengeRule {
  double loss_threshold = 50.0;
  double cooldown_minutes = 30.0;
  double jump_pct = 50.0;
};
struct OverconfidenceRule {
  std::uint64_t streak_min = 3;
  double jump_pct = 50.0;
};

Json detect_revenge_trading(std::span<const double> p, std::span<const double> lots,
                            std::span<const double> gaps, const RevengeRule& rule);
Json detect_overconfidence(std::span<const double> p, std::span<const double> lots,
                           const OverconfidenceRule& rule);
Json analyze_loss_aversion(std::span<const double> p, std::span<const double> durations);
Json analyze_decision_cooling(std::span<const double> p, std::span<const double> gaps);
Json analyze_fatigue(std::span<const double> p, std::span<const std::int64_t> hours,
                     std::span<const std::int64_t> intraday, double daily_count_pnl_corr);
Json analyze_weekly_emotion(std::span<const double> p, std::span<const std::int64_t> weekdays,
                            std::span<const std::int64_t> days_of_month);

// The summary of the six results: deductions from the first five verdicts, score, grade and
// issues, with the results themselves under their keys.
Json assemble_summary(Json revenge, Json over, Json loss, Json cooling, Json fatigue, Json weekly);

}  // namespace kovra::compute::psychology
