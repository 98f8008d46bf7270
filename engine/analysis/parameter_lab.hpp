// A grid of one sizing or equity-control parameter, or of two of the same family, each point
// replayed by the production replay of its family on the full history and on the trailing
// segment alone, with the near-best region and the shape of the objective surface.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/causal_sizing.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// The experiments' families: the points of one grid must share one replay.
enum class LabFamily { kelly, fixed_fractional, equity };

struct LabExperiment {
  std::string_view id;
  LabFamily family;
  double low, high;  // the values a grid may hold
  bool whole;        // counts (windows, thresholds) rather than real numbers
};

// The experiment of this id, or none.
const LabExperiment* lab_experiment(std::string_view id);

// Bounds on one call: values per axis and grid points in all.
inline constexpr std::size_t kMaxLabAxisValues = 20;
inline constexpr std::size_t kMaxLabPoints = 100;

struct LabAxis {
  const LabExperiment* experiment = nullptr;
  std::vector<double> values;
};

// The equity-control rules' settings; a rule takes part when one of its settings is given.
struct LabEquityBase {
  std::optional<double> ma_window, ma_risk_multiplier, loss_pause_threshold, loss_pause_cooldown;
};

struct ParameterLabSettings {
  LabAxis primary;
  std::optional<LabAxis> secondary;
  CausalSizingSettings sizing;           // the base of the sizing families
  LabEquityBase equity;                  // the base of the equity family
  std::string objective = "return_pct";  // "return_pct", "net_profit", "calmar_like"
  double tolerance_pct = 5.0, oos_ratio = 0.3;
};


nlohmann::json parameter_lab(const store::TradeFrame& f, const ParameterLabSettings& s);

}  // namespace kovra::engine::analysis
