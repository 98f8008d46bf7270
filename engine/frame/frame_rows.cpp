// One trade of a frame as the pages' trade record (the shape of the trade list).
#include "frame/frame_rows.hpp"

#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

// Gathers row i from the frame's parallel columns into one JSON object, with times as UTC text and
// the holding time in hours, so 5400 seconds become 1.5. Prices, pips and the magic number go
// through the row's flags and become null when absent, so every key is present in each record. The
// index is used as given and must be below f.size().
nlohmann::json frame_trade_json(const store::TradeFrame& f, std::size_t i) {
  using store::TradeFlag;
  // The flag decides, not the stored value, so a recorded 0 stays distinct from a missing figure.
  const auto opt = [&](const store::FigureColumn& column, TradeFlag flag) {
    return f.has(i, flag) ? json_number(column[i]) : nlohmann::json(nullptr);
  };
  return nlohmann::json{
      {"id", f.id[i]},
      {"account_id", f.account_of(i)},
      {"ticket", std::string(f.ticket(i))},
      {"symbol", f.symbol_of(i)},
      {"side", f.side_of(i)},
      {"lots", json_number(f.lots[i])},
      {"open_time_utc", format_utc(f.open_time[i])},
      {"close_time_utc", format_utc(f.close_time[i])},
      {"open_price", opt(f.open_price, store::kHasOpenPrice)},
      {"close_price", opt(f.close_price, store::kHasClosePrice)},
      {"commission", json_number(f.commission[i])},
      {"swap", json_number(f.swap[i])},
      {"profit", json_number(f.profit[i])},
      {"profit_net", json_number(f.profit_net[i])},
      {"pips", opt(f.pips, store::kHasPips)},
      {"magic", f.has(i, store::kHasMagic) ? nlohmann::json(f.magic[i]) : nlohmann::json(nullptr)},
      {"duration_hours", static_cast<double>(f.close_time[i] - f.open_time[i]) / 3600.0}};
}

}  // namespace kovra::engine::analysis
