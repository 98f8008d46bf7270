// One closed trade as stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kovra::engine::store {

// Carries one trade from the SQL reads to sorting, columns or JSON. Nullable numbers are
// optionals, so an absent stop differs from 0.0, while absent texts are empty strings. Analysis
// loads also leave import_id, comment, tag and note_md empty.
struct TradeRecord {
  std::int64_t id = 0;
  std::string account_id;
  std::string import_id;
  std::string ticket;
  std::string symbol;
  std::string side;  // "buy" or "sell"
  double lots = 0.0;
  std::int64_t open_time = 0;  // Unix seconds UTC
  std::int64_t close_time = 0;
  std::optional<double> open_price;
  std::optional<double> close_price;
  std::optional<double> sl;
  std::optional<double> tp;
  double commission = 0.0;
  double swap = 0.0;
  double profit = 0.0;
  double profit_net = 0.0;
  std::optional<double> pips;
  std::optional<std::int64_t> magic;
  std::string comment;
  std::optional<double> mfe;
  std::optional<double> mae;
  std::string tag;
  std::string note_md;
  bool is_outlier = false;
};

}  // namespace kovra::engine::store
