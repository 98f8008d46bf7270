// Everything an analysis reads for one selection: its trades (oldest close first), the
// accounts' cash flows and report figures, and the starting balance to assume.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "methods/method_context.hpp"
#include "store/imports.hpp"
#include "store/selection.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::analysis {

struct AnalysisData {
  store::Selection selection;
  std::vector<store::TradeRecord> trades;
  std::vector<store::CashFlowRecord> cash_flows;
  std::vector<store::ReportFigures> reports;
  double initial_balance = 10000.0;
};

// Reads the selection and `initial_balance` (default 10000, 1..1e15) from the parameters.
Result<AnalysisData> load_analysis_data(methods::MethodContext& ctx, const nlohmann::json& params);

}  // namespace kovra::engine::analysis
