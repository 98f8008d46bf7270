// Everything an analysis reads for one selection: its trades (oldest close first), the
// accounts' cash flows and report figures, and the starting balance to assume.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "methods/method_context.hpp"
#include "store/imports.hpp"
#include "store/selection.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::analysis {

struct AnalysisData {
  store::Selection selection;
  // Shared with the trade cache: several requests over one selection read one copy.
  std::shared_ptr<const std::vector<store::TradeRecord>> trade_list =
      std::make_shared<const std::vector<store::TradeRecord>>();
  const std::vector<store::TradeRecord>& trades() const { return *trade_list; }
  std::vector<store::CashFlowRecord> cash_flows;
  std::vector<store::ReportFigures> reports;
  double initial_balance = 10000.0;
  // "backtest", "account_history", "sample", "manual" ... of the selected accounts, one each.
  std::vector<std::string> record_kinds;
};

// Reads the selection and `initial_balance` (default 10000, 1..1e15) from the parameters.
Result<AnalysisData> load_analysis_data(methods::MethodContext& ctx, const nlohmann::json& params);

}  // namespace kovra::engine::analysis
