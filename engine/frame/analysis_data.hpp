// Everything an analysis reads for one selection: its trade frame (oldest close first), the
// accounts' cash flows and report figures, and the starting balance to assume.
#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "common/method_context.hpp"
#include "store/imports.hpp"
#include "store/selection.hpp"
#include "store/trade_frame.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::analysis {

// The frame of a list of records, made on first use; a copy starts without one.
class FrameOfRecords {
 public:
  FrameOfRecords() = default;
  FrameOfRecords(const FrameOfRecords&) {}
  FrameOfRecords& operator=(const FrameOfRecords&) {
    std::lock_guard lock(mutex_);
    frame_.reset();
    source_ = nullptr;
    return *this;
  }
  const store::TradeFrame& of(
      const std::shared_ptr<const std::vector<store::TradeRecord>>& records) const;

 private:
  mutable std::mutex mutex_;
  mutable const void* source_ = nullptr;
  mutable std::shared_ptr<const store::TradeFrame> frame_;
};

struct AnalysisData {
  store::Selection selection;
  // The selection's trades as read from the store, shared with the trade cache: several
  // requests over one selection read one frame.
  std::shared_ptr<const store::TradeFrame> frame_list;
  // Trades held as records by callers that make a selection in memory; read through frame()
  // when no frame was given.
  std::shared_ptr<const std::vector<store::TradeRecord>> trade_list =
      std::make_shared<const std::vector<store::TradeRecord>>();
  const std::vector<store::TradeRecord>& trades() const { return *trade_list; }
  const store::TradeFrame& frame() const {
    return frame_list ? *frame_list : records_frame.of(trade_list);
  }
  std::vector<store::CashFlowRecord> cash_flows;
  std::vector<store::ReportFigures> reports;
  double initial_balance = 10000.0;
  // The currency of the selection's accounts; empty when it names none.
  std::string account_currency;
  // "backtest", "account_history", "sample", "manual" ... of the selected accounts, one each.
  std::vector<std::string> record_kinds;
  FrameOfRecords records_frame;
};

// Reads the selection and `initial_balance` (default 10000, 1..1e15) from the parameters. A
// selection of accounts in more than one currency fails with ErrorCode::AnalysisMixedCurrencies.
Result<AnalysisData> load_analysis_data(methods::MethodContext& ctx, const nlohmann::json& params);

}  // namespace kovra::engine::analysis
