// The "professional.*" methods: statistical evidence, causal positioning and the parameter lab.
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/causal_sizing.hpp"
#include "analysis/parameter_lab.hpp"
#include "analysis/statistical_evidence.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

namespace {

// A share or level strictly between 0 and 1; the default when absent or null.
Result<double> open_unit(const Json& p, const char* key, double fallback) {
  KOVRA_TRY(const double v, methods::number(p, key, fallback, 0.0, 1.0));
  if (v <= 0.0 || v >= 1.0) return invalid_params(std::string(key) + " must lie between 0 and 1");
  return v;
}

Result<analysis::EvidenceSettings> evidence_settings(const Json& p) {
  analysis::EvidenceSettings s;
  KOVRA_TRY(s.confidence, open_unit(p, "confidence", s.confidence));
  KOVRA_TRY(s.oos_ratio, open_unit(p, "oos_ratio", s.oos_ratio));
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
    const double v = measure == "r_multiple" ? analysis::r_multiple(f, i) : f.profit_net[i];
    if (std::isfinite(v)) out.push_back(v);
  }
  return out;
}

struct EvidenceCall {
  std::string measure;
  analysis::EvidenceSettings settings;
};

Result<EvidenceCall> evidence_call(const Json& p) {
  KOVRA_TRY(const auto measure_given, methods::optional_text(p, "measure"));
  KOVRA_TRY(auto settings, evidence_settings(p));
  return EvidenceCall{measure_given.value_or("profit_net"), std::move(settings)};
}

Result<Json> statistical_evidence_of_selection(const analysis::AnalysisData& data,
                                               const EvidenceCall& call) {
  const std::string& measure = call.measure;
  const analysis::EvidenceSettings& settings = call.settings;
  const store::TradeFrame& f = data.frame();
  const bool known = measure == "profit_net" || measure == "r_multiple";
  const std::vector<double> values = known ? measure_values(f, measure) : std::vector<double>();
  Json out = analysis::statistical_evidence(values, f.size(), settings);
  out["measure"] = measure;
  if (!known) {
    out["available"] = false;
    out["unavailable_reason"] = "measure_unavailable";
  }
  return out;
}

Result<analysis::CausalSizingSettings> causal_settings(const Json& p) {
  analysis::CausalSizingSettings s;
  KOVRA_TRY(s.model,
            methods::one_of(p, "model", "kelly", {"kelly", "optimal_f", "fixed_fractional"}));
  KOVRA_TRY(s.mode, methods::one_of(p, "mode", "expanding", {"expanding", "rolling"}));
  KOVRA_TRY(const auto min_history, methods::integer(p, "min_history", 20, 0, 100000));
  KOVRA_TRY(const auto window, methods::integer(p, "window", 100, 1, 100000));
  s.min_history = std::size_t(min_history);
  s.window = std::size_t(window);
  KOVRA_TRY(s.min_lots, methods::number_above(p, "min_lots", s.min_lots, 0.0, 1e9));
  KOVRA_TRY(s.max_lots, methods::number(p, "max_lots", s.max_lots, s.min_lots, 1e9));
  KOVRA_TRY(s.max_risk_pct, methods::number_above(p, "max_risk_pct", s.max_risk_pct, 0.0, 100.0));
  KOVRA_TRY(s.fraction_mult, methods::number(p, "fraction_mult", s.fraction_mult, 0.0, 10.0));
  KOVRA_TRY(s.risk_pct, methods::number_above(p, "risk_pct", s.risk_pct, 0.0, 100.0));
  KOVRA_TRY(s.fallback_sl_pips,
            methods::number_above(p, "fallback_sl_pips", s.fallback_sl_pips, 0.0, 1e6));
  return s;
}

Result<Json> causal_positioning_of_selection(const analysis::AnalysisData& data,
                                             analysis::CausalSizingSettings s) {
  s.initial_balance = data.initial_balance;
  return analysis::causal_positioning(data.frame(), s);
}

// One grid axis: a known experiment and its values, each finite, in the experiment's range and
// whole where the experiment counts.
Result<analysis::LabAxis> lab_axis(const Json& p, const char* id_key, const char* values_key) {
  KOVRA_TRY(const std::string id, methods::required_text(p, id_key));
  analysis::LabAxis axis;
  axis.experiment = analysis::lab_experiment(id);
  if (axis.experiment == nullptr)
    return invalid_params(std::string(id_key) + " is not one of the offered experiments: " + id);
  const auto it = p.find(values_key);
  if (it == p.end() || !it->is_array() || it->empty())
    return invalid_params(std::string(values_key) + " must be a non-empty list of numbers");
  if (it->size() > analysis::kMaxLabAxisValues)
    return invalid_params(std::string(values_key) + " holds at most " +
                          std::to_string(analysis::kMaxLabAxisValues) + " values");
  const analysis::LabExperiment& e = *axis.experiment;
  for (const Json& v : *it) {
    const double x = v.is_number() ? v.get<double>() : analysis::kNaN;
    if (!(x >= e.low && x <= e.high) || (e.whole && x != std::floor(x)))
      return invalid_params(std::string(values_key) + " of " + id + " must be " +
                            (e.whole ? "whole numbers" : "numbers") + " between " +
                            std::to_string(e.low) + " and " + std::to_string(e.high));
    axis.values.push_back(x);
  }
  return axis;
}

// An equity-control setting of the base parameters; none when absent or null.
Result<std::optional<double>> base_setting(const Json& base, const char* key, double low,
                                           double high, bool whole) {
  const auto it = base.find(key);
  if (it == base.end() || it->is_null()) return std::optional<double>();
  if (whole) {
    KOVRA_TRY(const auto v, methods::integer(base, key, 0, std::int64_t(low), std::int64_t(high)));
    return std::optional<double>(double(v));
  }
  KOVRA_TRY(const double v, methods::number(base, key, 0.0, low, high));
  return std::optional<double>(v);
}

Result<analysis::ParameterLabSettings> lab_settings(const Json& p) {
  analysis::ParameterLabSettings s;
  KOVRA_TRY(s.primary, lab_axis(p, "experiment", "values"));
  KOVRA_TRY(const auto second, methods::optional_text(p, "secondary_experiment"));
  const auto second_values = p.find("secondary_values");
  if (second) {
    KOVRA_TRY(auto axis, lab_axis(p, "secondary_experiment", "secondary_values"));
    if (axis.experiment == s.primary.experiment)
      return invalid_params("secondary_experiment must differ from experiment");
    s.secondary = std::move(axis);
  } else if (second_values != p.end() && !second_values->is_null()) {
    return invalid_params("secondary_values needs a secondary_experiment");
  }
  const std::size_t points =
      s.primary.values.size() * (s.secondary ? s.secondary->values.size() : 1);
  if (points > analysis::kMaxLabPoints)
    return invalid_params("the grid holds at most " + std::to_string(analysis::kMaxLabPoints) +
                          " points");
  const auto b = p.find("base_params");
  const Json base = b == p.end() || b->is_null() ? Json::object() : *b;
  if (!base.is_object()) return invalid_params("base_params must be an object");
  KOVRA_TRY(s.sizing, causal_settings(base));
  KOVRA_TRY(s.equity.ma_window, base_setting(base, "ma_window", 1, 10000, true));
  KOVRA_TRY(s.equity.ma_risk_multiplier, base_setting(base, "ma_risk_multiplier", 0, 1, false));
  KOVRA_TRY(s.equity.loss_pause_threshold,
            base_setting(base, "loss_pause_threshold", 1, 10000, true));
  KOVRA_TRY(s.equity.loss_pause_cooldown,
            base_setting(base, "loss_pause_cooldown", 0, 10000, true));
  KOVRA_TRY(s.objective, methods::one_of(p, "objective", "return_pct",
                                         {"return_pct", "net_profit", "calmar_like"}));
  KOVRA_TRY(s.tolerance_pct, methods::number(p, "tolerance_pct", s.tolerance_pct, 0.0, 100.0));
  KOVRA_TRY(s.oos_ratio, open_unit(p, "oos_ratio", s.oos_ratio));
  return s;
}

Result<Json> parameter_lab_of_selection(const analysis::AnalysisData& data,
                                        analysis::ParameterLabSettings s) {
  s.sizing.initial_balance = data.initial_balance;
  return analysis::parameter_lab(data.frame(), s);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(professional) {
  return {
      {"professional.statistical_evidence",
       methods::over_selection(evidence_call, statistical_evidence_of_selection),
       capped_bench(
           R"({"measure": "profit_net", "confidence": 0.95, "bootstrap_iterations": 5000, "bootstrap_seed": 42, "oos_ratio": 0.3})")},
      {"professional.causal_positioning",
       methods::over_selection(causal_settings, causal_positioning_of_selection),
       linear_bench(
           R"({"model": "kelly", "mode": "expanding", "min_history": 20, "window": 100, "min_lots": 0.01, "max_lots": 1000000.0, "max_risk_pct": 5.0, "fraction_mult": 0.5, "risk_pct": 1.0, "fallback_sl_pips": 50.0})")},
      {"professional.parameter_lab",
       methods::over_selection(lab_settings, parameter_lab_of_selection),
       capped_bench(
           R"({"experiment": "causal_kelly_multiplier", "values": [0.25, 0.5, 0.75, 1, 1.25], "secondary_experiment": "causal_rolling_window", "secondary_values": [20, 40, 60, 100, 150], "base_params": {"mode": "rolling", "min_history": 10, "window": 100, "fraction_mult": 0.5}, "objective": "return_pct", "tolerance_pct": 5.0, "oos_ratio": 0.3})",
           R"({"experiment": "equity_ma_window", "values": [5, 10, 20, 30, 50, 100], "secondary_experiment": "equity_ma_risk_multiplier", "secondary_values": [0, 0.25, 0.5, 0.75, 1], "base_params": {"ma_window": 20, "ma_risk_multiplier": 0.5}, "objective": "return_pct", "tolerance_pct": 5.0, "oos_ratio": 0.3})")},
  };
}

}  // namespace kovra::engine::analysis
