// Earlier against later segment of one trade history.
#include "analysis/oos_consistency.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/numeric.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/segment_kpis.hpp"
#include "common/message_codes.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

// Below this many trades in either segment no retention verdict is given.
constexpr std::size_t kMinSegmentTrades = 10;
// The reliability of a retrospective split by the smaller segment's trade count.
constexpr std::size_t kModerateTrades = 100, kLowTrades = 30;
// Both bounds are inclusive: a ratio of exactly 0.8 still counts as consistent and exactly 0.5 as
// mild decay.
constexpr double kConsistentRatio = 0.8, kMildDecayRatio = 0.5;

// A missing key and a null value both come back as no value, so a caller can treat an undefined
// figure and an absent one alike.
std::optional<double> number_at(const Json& kpi, const char* key) {
  const auto it = kpi.find(key);
  return it != kpi.end() && it->is_number() ? std::optional<double>(it->get<double>())
                                            : std::nullopt;
}

// A missing or non-finite value becomes JSON null, since JSON has no way to write NaN or infinity.
Json rounded(std::optional<double> v, int digits) {
  return v && std::isfinite(*v) ? compute::json_f64(compute::round_away(*v, digits)) : Json();
}

// The tests run from the largest limit down, so the first match wins: 100 gives "moderate", 30
// "low", 10 "very_low" and 9 "unavailable".
std::string reliability_of(std::size_t smaller) {
  if (smaller >= kModerateTrades) return "moderate";
  if (smaller >= kLowTrades) return "low";
  if (smaller >= kMinSegmentTrades) return "very_low";
  return "unavailable";
}

// The result when nothing can be compared, and also the starting state of a normal comparison,
// which overwrites the fields it can work out. The keys are therefore the same in both cases.
Json empty_consistency() {
  return Json{{"verdict", "insufficient_data"},
              {"score", nullptr},
              {"sharpe_decay_ratio", nullptr},
              {"pf_decay_ratio", nullptr},
              {"win_rate_delta", nullptr}};
}

// Built once and shared by every call. The texts spell out the ratio limits, the minimum of 10
// trades and the 0..100 score, so they have to be edited together with the constants and formulas
// they describe.
const Json& method_notes() {
  static const Json notes = {
      "Sharpe ratios: UTC calendar-day returns on the closed balance, days without closes "
      "counted as 0, mean over sample standard deviation times the square root of 252.",
      "Sharpe decay ratio: later Sharpe / earlier Sharpe, only for a positive earlier Sharpe; "
      "score: 100 × that ratio, capped to 0..100.",
      "Verdict: consistent from a ratio of 0.8, mild_decay from 0.5, overfit_likely below; "
      "insufficient_data with fewer than 10 trades in a segment or no ratio.",
      "The later segment's balance starts where the earlier segment ended."};
  return notes;
}

}  // namespace

// Stops at the first bad parameter. The share is checked even when a date is given, although
// oos_consistency then splits by the date alone.
Result<OosSettings> read_oos_settings(const Json& p) {
  OosSettings s;
  if (auto it = p.find("oos_start_date"); it != p.end() && !it->is_null()) {
    if (!it->is_string()) return invalid_params("oos_start_date must be a string or null");
    const std::string& t = it->get_ref<const std::string&>();
    // An empty string leaves start_date unset, which selects the split by share.
    if (!t.empty()) {
      // The length is tested first, so the parser only sees text of exactly ten characters.
      const auto start = t.size() == 10 ? parse_date_start(t) : std::nullopt;
      if (!start) return invalid_params("oos_start_date must be a calendar date YYYY-MM-DD");
      // Both fields are set together: start_date selects the split and is echoed in the result,
      // start_time does the cutting.
      s.start_date = t;
      s.start_time = *start;
    }
  }
  if (auto it = p.find("oos_pct"); it != p.end() && !it->is_null()) {
    if (!it->is_number()) return invalid_params("oos_pct must be a number");
    s.pct = it->get<double>();
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(s.pct >= kMinOosShare && s.pct <= kMaxOosShare)) {
      return invalid_params("oos_pct must be a fraction from 0.1 to 0.5");
    }
  }
  return s;
}

// Trades [0, split) form the earlier segment and [split, n) the later one. Both segments get their
// figures first; an empty side then ends the call early, otherwise the ratios, warnings and
// verdict follow.
Json oos_consistency(const AnalysisData& d, const OosSettings& s) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  std::size_t split = 0;
  Json out = {{"split_method", s.start_date ? "by_date" : "by_pct"},
              {"method_notes", method_notes()}};
  if (s.start_date) {
    // The binary search needs close_time in ascending order. A date before the first close gives
    // split 0 and one after the last close gives n, both handled below as an empty segment.
    split = static_cast<std::size_t>(
        std::lower_bound(f.close_time.begin(), f.close_time.end(), s.start_time) -
        f.close_time.begin());
    out["oos_start_date"] = *s.start_date;
  } else {
    // Rounds to the nearest whole trade: 12 trades at 0.3 give 3.6, so 4 later trades and a split
    // at 8. A single trade at 0.3 rounds to 0 and leaves the later segment empty.
    const auto later = static_cast<std::size_t>(std::llround(static_cast<double>(n) * s.pct));
    split = n - std::min(later, n);
    // The date reported is that of the first later trade, or null when there is none.
    out["oos_start_date"] =
        split < n ? Json(format_utc(f.close_time[split]).substr(0, 10)) : Json();
  }
  std::vector<Message> warnings;
  double earlier_net = 0.0;
  // The earlier net profit moves the later segment's starting balance: 10000 with 500 earned
  // before the split starts it at 10500.
  for (std::size_t i = 0; i < split; ++i) earlier_net += f.profit_net[i];
  out["is_kpi"] = segment_kpis(f, 0, split, d.initial_balance);
  out["oos_kpi"] = segment_kpis(f, split, n, d.initial_balance + earlier_net);
  if (n == 0)
    warnings.push_back(message(MessageCode::OosNoTrades, "The selection holds no trades."));
  if (n > 0 && split == 0)
    warnings.push_back(
        message(MessageCode::OosNoEarlierTrades, "The earlier segment holds no trades."));
  if (n > 0 && split == n)
    warnings.push_back(
        message(MessageCode::OosNoLaterTrades, "The later segment holds no trades."));
  // Each of these cases has pushed exactly one warning above, so front() exists and doubles as the
  // reason.
  if (n == 0 || split == 0 || split == n) {
    out["available"] = false;
    out["reason"] = warnings.front().text;
    out["reason_code"] = message_json(warnings.front());
    out["warnings"] = message_texts(warnings);
    out["warning_codes"] = message_codes(warnings);
    out["consistency"] = empty_consistency();
    out["reliability"] = "unavailable";
    return out;
  }

  // These references stay valid while more keys are added to out, because nlohmann::json keeps
  // object members in a std::map by default.
  const Json& is = out["is_kpi"];
  const Json& oos = out["oos_kpi"];
  const std::size_t smaller = std::min(split, n - split);
  const auto is_sharpe = number_at(is, "sharpe"), oos_sharpe = number_at(oos, "sharpe");
  const auto is_pf = number_at(is, "profit_factor"), oos_pf = number_at(oos, "profit_factor");
  std::optional<double> sharpe_ratio, pf_ratio;
  // A ratio over a zero or negative Sharpe would mislead, as two negative values would give a
  // positive one. The branches below then name one cause, looking at the later segment first; the
  // last is reached only when the later Sharpe exists.
  if (is_sharpe && *is_sharpe > 0.0 && oos_sharpe) {
    sharpe_ratio = *oos_sharpe / *is_sharpe;
  } else if (!oos_sharpe && oos.contains("sharpe_reason")) {
    warnings.push_back(message(
        MessageCode::OosLaterRuined,
        "The later segment's balance was at or below zero, so its days from there count as no "
        "return and give no Sharpe ratio."));
  } else if (!oos_sharpe) {
    warnings.push_back(message(MessageCode::OosLaterTooShort,
                               "The later segment spans too few days for a Sharpe ratio."));
  } else {
    warnings.push_back(message(MessageCode::OosEarlierSharpeUndefined,
                               "The earlier segment's Sharpe ratio is not positive or not "
                               "defined, so its retention cannot be measured."));
  }
  if (is_pf && *is_pf > 0.0 && oos_pf) {
    // Reported for information: the verdict and the score rest on the Sharpe ratio alone.
    pf_ratio = *oos_pf / *is_pf;
  } else if (!oos_pf || !is_pf) {
    warnings.push_back(message(MessageCode::OosNoProfitFactor,
                               "A segment without losing trades has no profit factor."));
  }
  for (const auto& [code, segment, kpi] :
       {std::tuple{MessageCode::OosEarlierNoDrawdown, "earlier", &is},
        std::tuple{MessageCode::OosLaterNoDrawdown, "later", &oos}}) {
    // The presence of the key is the signal; its value is not read.
    if (kpi->contains("max_dd_pct_reason")) {
      warnings.push_back(message(code, std::string("The ") + segment +
                                           " segment's balance never rose above zero, so it has "
                                           "no drawdown in percent."));
    }
  }
  // This is the limit below which reliability_of drops under "low", so 70 earlier and 28 later
  // trades give this warning and "very_low".
  if (smaller < kLowTrades) {
    warnings.push_back(message(MessageCode::OosFewTrades,
                               "The smaller segment holds only " + std::to_string(smaller) +
                                   " trades; the comparison is very uncertain.",
                               {{"n", smaller}}));
  }
  const double delta = is["win_rate"].get<double>();
  Json consistency = empty_consistency();
  consistency["sharpe_decay_ratio"] = rounded(sharpe_ratio, 4);
  consistency["pf_decay_ratio"] = rounded(pf_ratio, 4);
  // Later minus earlier, so a negative delta means the later segment won less often.
  consistency["win_rate_delta"] = rounded(oos["win_rate"].get<double>() - delta, 4);
  // With too few trades the ratios above are still reported, but the verdict stays
  // "insufficient_data" and the score null. Otherwise an earlier Sharpe of 1.6 and a later one of
  // 1.2 give 0.75, "mild_decay" and a score of 75; a negative later Sharpe scores 0, and a ratio
  // of 1.5 is capped at 100.
  if (sharpe_ratio && smaller >= kMinSegmentTrades) {
    consistency["verdict"] = *sharpe_ratio >= kConsistentRatio  ? "consistent"
                             : *sharpe_ratio >= kMildDecayRatio ? "mild_decay"
                                                                : "overfit_likely";
    consistency["score"] = rounded(100.0 * std::clamp(*sharpe_ratio, 0.0, 1.0), 1);
  }
  out["available"] = true;
  out["warnings"] = message_texts(warnings);
  out["warning_codes"] = message_codes(warnings);
  out["consistency"] = std::move(consistency);
  out["reliability"] = reliability_of(smaller);
  return out;
}

// Bad parameters are refused by read_oos_settings; oos_consistency has no error path of its own,
// so the lambda wraps its plain JSON in a Result.
KOVRA_ANALYSIS_ROWS(oos_consistency) {
  return {{"oos.consistency",
           methods::over_selection(read_oos_settings,
                                   [](const AnalysisData& data, const OosSettings& s) {
                                     return Result<Json>(oos_consistency(data, s));
                                   }),
           linear_bench(R"({"oos_pct": 0.3})")}};
}

}  // namespace kovra::engine::analysis
