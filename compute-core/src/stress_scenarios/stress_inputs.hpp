// The stress-scenario inputs as the analyses take them, and their readers from the JSON
// parameters and from a typed request.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kovra/readers.hpp"
#include "kovra/stress_scenarios_request.hpp"

namespace kovra::compute::stress_scenarios {

using DailyBySymbol = std::vector<std::pair<std::string, std::vector<double>>>;

// Each trade's symbol as an id into the distinct texts.
struct SymbolColumn {
  std::span<const std::uint32_t> id;
  std::span<const std::string> names;
  std::size_t size() const { return id.size(); }
};

// The columns are views: into a typed request's own columns, or into what the JSON source read
// and holds. Over a million trades a copy of each would be megabytes written per call.
using Series = std::optional<std::span<const double>>;

struct StressInputs {
  std::span<const double> profit_net;
  std::optional<SymbolColumn> symbol;
  Series lots, lot_value, commission, daily_pnl;
  std::optional<DailyBySymbol> daily_pnl_by_symbol;
  double initial_balance = 10000.0, leverage = 100.0, margin_call_level_pct = 50.0;
  double crisis_factor = 1.0, spread_multiplier = 3.0, slippage_pct_per_trade = 0.5;
  std::string scenario;
};

// Where the inputs come from: each reads one member by name, as its road has it. What it gives
// stays valid while the source lives.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // An absent series gives none; a present one its checked values.
  virtual Result<Series> series(std::string_view key) const = 0;
  virtual Result<std::optional<SymbolColumn>> symbols() const = 0;
  virtual Result<std::optional<DailyBySymbol>> daily_by_symbol() const = 0;
  virtual Result<double> number(std::string_view key, double def, double min, double max) const = 0;
  virtual Result<std::string> scenario_key() const = 0;

 protected:
  // What a source reads or works out itself, which the series and symbols it gives view (a list
  // keeps each in place).
  mutable std::list<std::vector<double>> held_;
  mutable std::list<std::pair<std::vector<std::uint32_t>, std::vector<std::string>>> symbols_;
};

class JsonSource final : public InputSource {
 public:
  explicit JsonSource(const Json& params) : params_(params) {}
  Result<Series> series(std::string_view key) const override;
  Result<std::optional<SymbolColumn>> symbols() const override;
  Result<std::optional<DailyBySymbol>> daily_by_symbol() const override;
  Result<double> number(std::string_view key, double def, double min, double max) const override;
  Result<std::string> scenario_key() const override;

 private:
  const Json& params_;
};

class TypedSource final : public InputSource {
 public:
  explicit TypedSource(const Request& request) : r_(request) {}
  Result<Series> series(std::string_view key) const override;
  Result<std::optional<SymbolColumn>> symbols() const override;
  Result<std::optional<DailyBySymbol>> daily_by_symbol() const override;
  Result<double> number(std::string_view key, double def, double min, double max) const override;
  Result<std::string> scenario_key() const override;

 private:
  const Request& r_;
};

// The scenario key's checks, shared by both roads.
Result<std::string> check_scenario_key(const std::string* text);

}  // namespace kovra::compute::stress_scenarios
