// What a report importer yields: closed trades, cash flows and the figures the report prints.
// Every importer reads raw file bytes and returns either an ImportedReport or an ImportError;
// nothing here touches storage, so a failed import can never leave half a batch behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_codes.hpp"
#include "kovra/error_code.hpp"
#include "kovra/expected.hpp"

namespace kovra::engine::importers {

// Either a value or an error; the importers never throw past their entry points.
using kovra::Expected;

struct ImportError {
  // A code of the shared list (kovra/error_code.hpp): the page translates
  // "PARSER.UNSUPPORTED_FORMAT", "PARSER.MALFORMED_HTML" and "PARSER.EMPTY_TRADES"; the other
  // "PARSER." and "IMPORT." codes are ours. The message is the user-facing text.
  std::string code;
  std::string message;
};

struct ImportedTrade {
  std::string ticket;  // position id / order ticket as printed
  std::string symbol;  // as printed, suffix kept (e.g. "EURUSD.", "xauusd@")
  std::string side;    // "buy" or "sell"
  double lots = 0.0;
  std::int64_t open_time = 0;   // Unix seconds UTC (report time shifted by ImportOptions)
  std::int64_t close_time = 0;  // Unix seconds UTC
  std::string open_time_text;   // the report's own time text, unshifted
  std::string close_time_text;
  double open_price = 0.0;
  double close_price = 0.0;
  std::optional<double> sl;  // absent when the report shows 0 or nothing
  std::optional<double> tp;
  double commission = 0.0;
  double swap = 0.0;
  double profit = 0.0;
  double profit_net = 0.0;  // profit + commission + swap
  std::optional<double> pips;
  std::optional<std::int64_t> magic;
  std::string comment;
  std::optional<double> mfe;  // only when the report carries them
  std::optional<double> mae;
  std::size_t row = 0;  // the report's own row number (sheet row, table row or line); 0 unknown
};

struct CashFlow {
  std::int64_t time = 0;  // Unix seconds UTC
  std::string time_text;
  double amount = 0.0;  // signed: withdrawals negative
  std::string kind;     // "deposit", "withdrawal", "balance", "credit", "financing", "transfer",
                        // "opening_balance"
  std::string comment;
  std::size_t row = 0;  // as for trades
};

struct ReportSummary {
  std::string report_type;   // e.g. "mt4_statement", "mt4_strategy_tester", "mt5_history", ...
  std::string report_label;  // the report's own title text
  std::string account_number;
  std::string account_name;
  std::string broker;
  std::string currency;
  std::optional<std::int64_t> leverage;  // 1:N -> N
  std::optional<double> initial_deposit;
  std::optional<double> net_profit;  // as printed
  std::optional<double> gross_profit;
  std::optional<double> gross_loss;
  std::optional<std::int64_t> total_trades;
  std::optional<double> max_drawdown;          // money, as printed
  std::optional<double> max_drawdown_percent;  // as printed
  std::optional<double> sharpe_ratio;          // MT5 reports only
  std::string symbol;                          // testers: tested symbol
  std::string period;                          // testers: timeframe / range text
  std::vector<std::string> time_zone_notes;
};

struct ImportedReport {
  std::string source_type;
  std::vector<ImportedTrade> trades;  // closed trades, in report order (oldest first where a
                                      // statement lists them newest first)
  std::size_t open_positions = 0;
  std::size_t cancelled_orders = 0;
  std::vector<CashFlow> cash_flows;
  // The balance before the report's first deal, which no row of the report lists (MT5 history
  // reports print it only in the first deal's balance column). Kept apart from the cash flows
  // the report lists, so their total stays the report's own.
  std::optional<CashFlow> opening_balance;
  ReportSummary summary;
  std::vector<Message> warnings;
};

struct ImportOptions {
  // Report times are broker server wall-clock time. With an IANA zone name (e.g.
  // "Europe/Athens", the usual server zone) they are turned into UTC by that zone's rules,
  // daylight saving included; otherwise by the fixed offset (UTC = local - offset). With
  // neither, they are kept as they stand.
  std::string server_time_zone;
  std::int64_t server_utc_offset_seconds = 0;
  // Largest file accepted, and limits on what an xlsx may inflate to.
  std::size_t max_file_bytes = 128ull * 1024 * 1024;
  std::size_t max_xlsx_part_bytes = 256ull * 1024 * 1024;
  std::size_t max_xlsx_total_bytes = 512ull * 1024 * 1024;
};

// Source types this library knows.
inline constexpr std::string_view kSourceTypes[] = {"mt4_html",
                                                    "mt5_html",
                                                    "mt5_strategy_tester_html",
                                                    "mt5_strategy_tester_xlsx",
                                                    "mt5_xlsx",
                                                    "mt5_tester_graph_csv",
                                                    "fxblue_csv",
                                                    "manual_csv"};

// Looks at the bytes (and the name's extension as a hint) and returns a source type from
// kSourceTypes, or "" when the file is none of them.
std::string detect_source_type(std::span<const std::byte> bytes, std::string_view file_name);

struct Detection {
  std::string source_type;  // "" when unknown
  double confidence = 0.0;  // 0..1
};
Detection detect(std::span<const std::byte> bytes, std::string_view file_name);

// Parses the bytes as `source_type` (empty = detect first).
Expected<ImportedReport, ImportError> import_report(std::span<const std::byte> bytes,
                                                    std::string_view source_type,
                                                    const ImportOptions& options);

}  // namespace kovra::engine::importers
