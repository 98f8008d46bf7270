// Import batches and what comes with them: cash flows and the report's own summary figures.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

struct ImportBatch {
  std::string id;
  std::string account_id;
  std::string file_path;
  std::string file_hash;
  std::string source_type;
  std::int64_t trade_count = 0;
  std::optional<std::string> date_from;
  std::optional<std::string> date_to;
  std::string imported_at;
  nlohmann::json warnings = nlohmann::json::array();
  nlohmann::json result_summary = nlohmann::json::object();
  nlohmann::json quality = nlohmann::json::object();
};

struct CashFlowRecord {
  std::int64_t time = 0;
  double amount = 0.0;
  std::string kind;
  std::string comment;
};

struct ReportFigures {
  std::string report_type;
  std::string report_label;
  std::string currency;
  std::optional<std::int64_t> leverage;
  std::optional<double> initial_deposit;
  std::optional<double> net_profit;
  std::optional<double> gross_profit;
  std::optional<double> gross_loss;
  std::optional<std::int64_t> total_trades;
  std::optional<double> max_drawdown;
  std::optional<double> max_drawdown_pct;
  std::optional<double> sharpe_ratio;
  std::string symbol;
  std::string period;
};

struct KnownFile {
  std::string import_id;
  std::string account_id;
};
Result<std::optional<KnownFile>> find_import_by_hash(Database& db, const std::string& hash);

Status insert_import(Database& db, const ImportBatch& batch);
// Writes the batch's result summary and quality report into its row written before.
Status set_import_reports(Database& db, const ImportBatch& batch);
Status insert_cash_flows(Database& db, const std::string& account_id, const std::string& import_id,
                         const std::vector<CashFlowRecord>& flows);
Status insert_report_figures(Database& db, const std::string& account_id,
                             const std::string& import_id, const ReportFigures& figures);

Result<nlohmann::json> list_imports(Database& db, const std::optional<std::string>& account_id,
                                    bool include_library);
// Removes the batch with its trades, cash flows and report figures; the account stays.
Result<nlohmann::json> undo_import(Database& db, const std::string& import_id);

// Tickets already stored for an account, for the cross-import duplicate report.
struct TicketOwner {
  std::string ticket;
  std::int64_t close_time = 0;
  std::string import_id;
};
Result<std::vector<TicketOwner>> account_tickets(Database& db, const std::string& account_id);
// Whether the account holds a trade closed, or a cash flow, before `time`.
Result<bool> has_history_before(Database& db, const std::string& account_id, std::int64_t time);

// Account-level inputs of the analyses.
Result<std::vector<CashFlowRecord>> load_cash_flows(Database& db,
                                                    const std::vector<std::string>& accounts);
Result<std::vector<std::string>> account_record_kinds(Database& db,
                                                      const std::vector<std::string>& accounts);
// The distinct currencies of the accounts, upper case, in order; an account without one counts in
// US dollars, as its account row reads.
Result<std::vector<std::string>> account_currencies(Database& db,
                                                    const std::vector<std::string>& accounts);
Result<std::vector<ReportFigures>> load_report_figures(Database& db,
                                                       const std::vector<std::string>& accounts);

}  // namespace kovra::engine::store
