// The quality and duplicate-trade reports shown after an import.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "imported_report.hpp"
#include "store/imports.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::imports {

// Each for stored records and for the trades of an import not stored yet.
nlohmann::json quality_report(const std::vector<store::TradeRecord>& trades);
nlohmann::json quality_report(const std::vector<importers::ImportedTrade>& trades);

nlohmann::json duplicate_trade_report(const std::vector<store::TradeRecord>& trades,
                                      const std::vector<store::TicketOwner>& existing);
nlohmann::json duplicate_trade_report(const std::vector<importers::ImportedTrade>& trades,
                                      const std::vector<store::TicketOwner>& existing);

}  // namespace kovra::engine::imports
