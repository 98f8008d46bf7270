// Typed compute-core requests filled from a selection's trade frame, each family's input handed
// over without writing and reading it as JSON. Where the core reads columns in place, the frame's
// own columns are handed over.
#pragma once

#include <kovra/basic_request.hpp>
#include <kovra/coach_request.hpp>
#include <kovra/distribution_plus_request.hpp>
#include <kovra/distribution_request.hpp>
#include <kovra/equity_control_request.hpp>
#include <kovra/mfe_mae_request.hpp>
#include <kovra/montecarlo_request.hpp>
#include <kovra/monthly_request.hpp>
#include <kovra/position_sizing_request.hpp>
#include <kovra/psychology_request.hpp>
#include <kovra/risk_metrics_request.hpp>
#include <kovra/risk_of_ruin_request.hpp>
#include <kovra/robustness_request.hpp>
#include <kovra/sessions_request.hpp>
#include <kovra/strategy_degradation_request.hpp>
#include <kovra/strategy_meta_request.hpp>
#include <kovra/stress_scenarios_request.hpp>
#include <kovra/stress_test_request.hpp>
#include <kovra/walkforward_request.hpp>
#include <kovra/whatif_request.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/excursions.hpp"
#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

// A request and the columns it reads besides the frame's own; the request stays valid while both
// live. Moving keeps the columns where they are; a copy would not, so there is none.
template <class Request, class Columns>
struct OwnedRequest : Columns {
  Request request;
  OwnedRequest() = default;
  OwnedRequest(OwnedRequest&&) = default;
  OwnedRequest(const OwnedRequest&) = delete;
  operator const Request&() const { return request; }
};

// The per-trade work columns every call over a frame reads (durations, R multiples, calendar
// fields) are kept with the frame (frame_work_columns.hpp); these hold what one call makes.
struct BasicColumns {
  std::vector<std::int64_t> flow_times;
  std::vector<double> flow_amounts;
};
struct DistributionColumns {
  std::vector<double> values;
};
struct SessionColumns {};
struct MonthlyColumns {};
struct RiskColumns {
  std::vector<double> daily_returns;
};

struct RuinColumns {
  std::vector<double> r_multiples;  // NaN where a trade has none
};
struct SizingColumns {
  std::vector<double> pip_values, risk_per_lot;
};
struct WhatIfColumns {
  std::vector<std::int64_t> open_hour, close_weekday, close_month;
  std::vector<std::string> side;
};
struct EquityColumns {
  std::vector<std::int64_t> close_day;
  std::vector<std::string> close_month;  // "YYYY-MM"
};
struct StressColumns {
  std::vector<double> daily_pnl;  // every calendar day from the first close to the last
  // Each symbol's totals of the days it closed trades on, in day order, symbols ascending.
  std::vector<std::vector<double>> symbol_days;
  std::vector<compute::stress_scenarios::SymbolDays> daily_pnl_by_symbol;
  std::vector<double> lot_value;  // one lot of each trade in the account's currency
};
struct DistributionPlusColumns {
  std::vector<double> durations, open_hour, open_minute, r_multiples, sl_pips, tp_pips, wait_hours;
};
struct RobustnessColumns {
  std::vector<double> pip_values;
  std::vector<std::int64_t> open_hours;
};
// The walk-forward request reads the frame's own columns only.
struct WalkForwardColumns {};
// The per-trade columns of the behaviour methods (psychology and coach), in trade order, from
// the open and close times: holding seconds, minutes since the previous close, the UTC hour,
// weekday (0 = Monday) and day of month of the open, the trade's 1-based place among the trades
// opened that day, the symbols (views into the frame), and Pearson's r between the number of
// closes and the profit of the days with closes (0 when it is not defined).
struct BehaviourColumns {
  std::vector<double> duration_sec, gap_minutes;
  std::vector<std::int64_t> open_hour, open_weekday, open_dom, intraday_idx;
  std::vector<std::string_view> symbol;
  double daily_count_pnl_corr = 0.0;
};
// Which of those columns to make: at a million trades each is megabytes written (and faulted in)
// per call, so a call makes only the ones its method reads. `calendar` stands for the weekday,
// the day of month, the place within the day and the daily correlation.
struct BehaviourNeeds {
  bool durations = true, gaps = true, hours = true, calendar = true, symbols = true;
};
BehaviourColumns behaviour_columns(const AnalysisData& data, BehaviourNeeds needs = {});

using BasicRequest = OwnedRequest<compute::basic::Request, BasicColumns>;
using DistributionRequest = OwnedRequest<compute::distribution::Request, DistributionColumns>;
using RiskRequest = OwnedRequest<compute::risk_metrics::Request, RiskColumns>;
using SessionsRequest = OwnedRequest<compute::sessions::Request, SessionColumns>;
using MonthlyRequest = OwnedRequest<compute::monthly::Request, MonthlyColumns>;
using RuinRequest = OwnedRequest<compute::risk_of_ruin::Request, RuinColumns>;
using SizingRequest = OwnedRequest<compute::position_sizing::Request, SizingColumns>;
using WhatIfRequest = OwnedRequest<compute::whatif::Request, WhatIfColumns>;
using EquityRequest = OwnedRequest<compute::equity_control::Request, EquityColumns>;
using StressRequest = OwnedRequest<compute::stress_scenarios::Request, StressColumns>;
using DistributionPlusRequest =
    OwnedRequest<compute::distribution_plus::Request, DistributionPlusColumns>;
using RobustnessRequest = OwnedRequest<compute::robustness::SuiteRequest, RobustnessColumns>;
using WalkForwardRequest = OwnedRequest<compute::walkforward::Request, WalkForwardColumns>;
using ExcursionRequest = OwnedRequest<compute::mfe_mae::Request, ExcursionSeries>;

using PsychologyRequest = OwnedRequest<compute::psychology::Request, BehaviourColumns>;
using CoachRequest = OwnedRequest<compute::coach::Request, BehaviourColumns>;

BasicRequest basic_request(const AnalysisData& data);
// The core's trade metrics ("basic.compute_metrics", as the dashboard reads them) of some rows of
// a frame on their own, over a balance starting at `initial_balance`, with their
// "trading_day_count"; an empty object when the core refuses them.
nlohmann::json metrics_of_rows(const store::TradeFrame& frame, std::span<const std::size_t> rows,
                               double initial_balance);
// The metrics as the pages and reports show them: a sample whose closes all fall on one UTC day
// ("trading_day_count" below 2) has one daily return, so no Sharpe or Sortino (null); the core's 0
// there measures nothing.
nlohmann::json shown_metrics(const nlohmann::json& metrics);
// The selection's columns; the thresholds and counts keep their defaults for the caller to set.
// The holding times are the frame's own column.
PsychologyRequest psychology_request(const AnalysisData& data);
// Only the columns the "coach.*" method `method` reads (every one for a name of none): a column
// it does not read stays absent, as from a caller that sends only what the method reads.
CoachRequest coach_request(const AnalysisData& data, std::string_view method);
SessionsRequest sessions_request(const AnalysisData& data);
MonthlyRequest monthly_request(const AnalysisData& data);
// `by`: "profit", "pips", "r_multiple" or "duration_h".
DistributionRequest distribution_request(const AnalysisData& data, const std::string& by,
                                         std::int64_t bins);
RiskRequest risk_request(const AnalysisData& data);
// The trade columns of the simulation and scenario methods; the caller's own settings (model and
// params, transforms, rules, scenario) are the JSON values the typed requests hold as JSON.
SizingRequest position_sizing_request(const AnalysisData& data, const nlohmann::json& caller);
WhatIfRequest whatif_request(const AnalysisData& data, const nlohmann::json& caller);
EquityRequest equity_control_request(const AnalysisData& data, const nlohmann::json& caller);
// An account in another currency than the dollar values each trade's lot in its own currency;
// a dollar account (or a selection of none) keeps the core's 100,000 a lot. With `method` (a
// "stress_scenarios.*" name), only the columns that method reads are made; the others stay
// absent, as from a caller that sends only what the method reads.
StressRequest stress_scenarios_request(const AnalysisData& data, const nlohmann::json& caller,
                                       std::string_view method = {});

// The frame's own columns (Monte Carlo, the stress test) or with the R multiples beside them.
compute::montecarlo::Request montecarlo_request(const AnalysisData& data);
compute::stress_test::Request stress_test_request(const AnalysisData& data);
RuinRequest risk_of_ruin_request(const AnalysisData& data);
// The columns of every "distribution_plus.*" method (each reads the ones it needs).
DistributionPlusRequest distribution_plus_request(const AnalysisData& data);
RobustnessRequest robustness_request(const AnalysisData& data);
WalkForwardRequest walk_forward_request(const AnalysisData& data);
// The excursions of the trades that carry them (excursion_series).
ExcursionRequest excursion_request(const AnalysisData& data);
// These read the frame's profits in place.
compute::strategy_meta::PboRequest pbo_request(const AnalysisData& data);
compute::strategy_degradation::Request degradation_request(const AnalysisData& data);

}  // namespace kovra::engine::analysis
