// A 0-100 discipline score from five habits of the trade record, each scored as the share of trades
// (or days) that kept the rule, weighted into one figure with a letter grade
// ("retail.discipline_score").
#include "analysis/discipline_score.hpp"

#include <cmath>
#include <string>

#include "analysis/analysis_rows.hpp"
#include "analysis/daily_risk_budget.hpp"
#include "analysis/report_html.hpp"
#include "analysis/retail_figures.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

constexpr std::int64_t kDay = 86400;
// Largest size allowed after a loss, as a multiple of the previous trade's lots. The percentage in
// the item's detail is derived from it.
constexpr double kSizeRaise = 1.10;

// Tally of one rule: judged counts the cases the rule applies to, kept those that met it. 18 of 24
// scores 75.
struct Kept {
  std::size_t kept = 0, judged = 0;
  void add(bool ok) {
    ++judged;
    if (ok) ++kept;
  }
  double score() const {
    return judged ? 100.0 * static_cast<double>(kept) / static_cast<double>(judged) : 100.0;
  }
  // "k of n …", with the counts and any further figures beside its code.
  Message of(MessageCode code, const std::string& what, Json figures = Json::object()) const {
    figures["kept"] = kept;
    figures["judged"] = judged;
    return message(code, std::to_string(kept) + " of " + std::to_string(judged) + " " + what,
                   std::move(figures));
  }
};

// Whether [open, close) holds a Saturday 00:00 UTC (1970-01-03 was a Saturday).
bool over_weekend(std::int64_t open, std::int64_t close) {
  // Two days after the epoch, 172800, is the first Saturday 00:00; later ones follow in steps of
  // 604800 seconds.
  constexpr std::int64_t kSaturday = 2 * kDay;
  const std::int64_t since = open - kSaturday;
  const std::int64_t week = 7 * kDay;
  // Rounds up to the first Saturday at or after the open. An open on Monday 1970-01-05 (345600)
  // gives since = 172800, a remainder, so one week is added: 777600, 1970-01-10. For an open
  // before the first Saturday the division truncates to 0 and the negative remainder adds nothing,
  // which gives that Saturday itself.
  const std::int64_t next = kSaturday + (since / week + (since % week > 0 ? 1 : 0)) * week;
  // A close at exactly Saturday 00:00 is not over the weekend, while an open at that second with a
  // later close is.
  return next >= open && next < close;
}

// Takes the unrounded score, so 89.99 is still a "B".
const char* grade_of(double score) {
  if (score >= 90.0) return "A";
  if (score >= 80.0) return "B";
  if (score >= 70.0) return "C";
  if (score >= 60.0) return "D";
  return "F";
}

}  // namespace

// One pass over the trades feeds four tallies, a second pass over the days feeds the fifth, and
// the weighted sum of their scores gives the grade.
Json discipline_score(const store::TradeFrame& f, const DisciplineSettings& s) {
  Json out{{"n_trades", f.size()}};
  if (f.size() < kMinDisciplineTrades) {
    out["available"] = false;
    out["reason"] = "insufficient_trades";
    return out;
  }
  Kept stops, risk, weekend, sizing;
  double balance = s.initial_balance;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Both the flag and a price above zero are needed, so a stop recorded as 0 counts as none.
    stops.add(f.has(i, store::kHasSl) && f.sl[i] > 0.0);
    const double p = f.profit_net[i];
    // Must run before the balance takes in this trade, because the limit is a share of the balance
    // before it. At 1% of 10000 a loss of 100 is kept; the next trade may then lose only 99.
    if (p < 0.0) risk.add(-p <= s.target_risk_pct / 100.0 * balance);
    balance += p;
    // Trades without an open time, or with a close before the open, are not judged at all, which
    // neither helps nor hurts the score.
    if (!s.allow_weekend && f.open_time[i] > 0 && f.close_time[i] >= f.open_time[i]) {
      weekend.add(!over_weekend(f.open_time[i], f.close_time[i]));
    }
    // Compares with the previous row only, and only when this trade opened at or after that row's
    // losing close. A trade already open by then could not react to the loss. After a losing 1.00
    // lot, 1.05 is kept and 1.20 is not.
    if (i > 0 && f.profit_net[i - 1] < 0.0 && f.open_time[i] >= f.close_time[i - 1]) {
      sizing.add(f.lots[i] <= f.lots[i - 1] * kSizeRaise);
    }
  }
  Kept days;
  // Fixed for the whole record, unlike the per-trade limit that follows the balance. 3% of 10000
  // allows a day to lose exactly 300.
  const double limit = s.initial_balance * s.daily_loss_limit_pct / 100.0;
  // The series can hold days without a trade; these are skipped so that idle days do not raise the
  // share.
  const DailyPnl daily = daily_pnl(f);
  for (std::size_t d = 0; d < daily.days.size(); ++d)
    if (daily.trades[d] > 0) days.add(-daily.pnl[d] <= limit);

  struct Item {
    const char* key;
    const char* label;
    double weight;
    double score;
    Message detail;
  };
  // The weights add up to 1, which keeps the overall score within 0 to 100; changing one means
  // rebalancing the others. The array order is the output order.
  const Item items[] = {
      {"stop_loss", "Stop-loss usage", 0.25, stops.score(),
       stops.of(MessageCode::DisciplineStopLoss, "trades had a stop loss set.")},
      {"risk_per_trade", "Risk per trade", 0.20, risk.score(),
       risk.of(MessageCode::DisciplineRiskPerTrade,
               "losing trades lost at most " + fixed_text(s.target_risk_pct, 2) +
                   "% of the balance before them.",
               {{"pct", s.target_risk_pct}})},
      {"daily_loss_limit", "Daily loss limit", 0.20, days.score(),
       days.of(MessageCode::DisciplineDailyLossLimit,
               "trading days stayed within the " + fixed_text(s.daily_loss_limit_pct, 2) +
                   "% daily loss limit.",
               {{"pct", s.daily_loss_limit_pct}})},
      {"weekend_holding", "Weekend holding", 0.15, s.allow_weekend ? 100.0 : weekend.score(),
       s.allow_weekend
           ? message(MessageCode::DisciplineWeekendAllowed, "Weekend holding is allowed.")
           : weekend.of(MessageCode::DisciplineWeekendHolding,
                        "trades were closed before the weekend.")},
      {"sizing_after_loss", "Position size after a loss", 0.20, sizing.score(),
       sizing.of(MessageCode::DisciplineSizingAfterLoss,
                 "trades opened after a loss kept the size within 10% of the previous one.",
                 {{"pct", std::lround((kSizeRaise - 1.0) * 100.0)}})},
  };
  Json list = Json::array();
  double overall = 0.0;
  for (const Item& item : items) {
    // Scores of 80, 100, 100, 100 and 50 in item order give 20 + 20 + 20 + 15 + 10 = 85, a "B".
    overall += item.weight * item.score;
    list.push_back({{"key", item.key},
                    {"label", item.label},
                    {"weight", item.weight},
                    {"score", json_number(item.score)},
                    {"detail", item.detail.text},
                    {"detail_code", message_json(item.detail)}});
  }
  out["available"] = true;
  out["overall_score"] = json_number(overall);
  out["grade"] = grade_of(overall);
  out["items"] = std::move(list);
  return out;
}

namespace {

// Starts from the struct's defaults and overwrites what the call can set. initial_balance is not
// read here and leaves with its default.
Result<DisciplineSettings> discipline_settings(const Json& p) {
  DisciplineSettings s;
  KOVRA_TRY(s.target_risk_pct,
            methods::number_above(p, "target_risk_pct", s.target_risk_pct, 0.0, 100.0));
  KOVRA_TRY(s.daily_loss_limit_pct, daily_loss_limit_setting(p));
  KOVRA_TRY(s.allow_weekend, methods::optional_bool(p, "allow_weekend", false));
  return s;
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(discipline_score, retail, 4) {
  return {
      {"retail.discipline_score",
       methods::with_initial_balance(discipline_settings, discipline_score),
       linear_bench(
           R"({"target_risk_pct": 1.0, "daily_loss_limit_pct": 3.0, "allow_weekend": false})")}};
}

}  // namespace kovra::engine::analysis
