// Stores one imported report as a batch: the account (created when none is given), the batch row,
// its trades, cash flows and report figures, all in one transaction.
#include "import_store/store_report.hpp"

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "common/ids.hpp"
#include "common/message_codes.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "import_store/import_quality.hpp"
#include "store/accounts.hpp"
#include "store/imports.hpp"
#include "store/trades.hpp"

namespace kovra::engine::imports {

using Json = nlohmann::json;

namespace {

bool is_backtest(const importers::ImportedReport& r) {
  return r.source_type.find("strategy_tester") != std::string::npos ||
         r.summary.report_type.find("tester") != std::string::npos;
}

// The trades of an import as rows of the trades table, in close order (ties in report order),
// read where they are: no record is copied and no text allocated on the way to SQLite.
class ImportedTradeRows final : public store::BulkRows {
 public:
  ImportedTradeRows(const std::vector<importers::ImportedTrade>& trades,
                    const std::string& account_id, const std::string& import_id)
      : trades_(trades), account_id_(account_id), import_id_(import_id), order_(trades.size()) {
    // Sorted as (close time, report position) pairs side by side rather than through the
    // records: the keys are unique, so the order is the stable one, and an export already in
    // close order is only checked.
    for (std::size_t i = 0; i < trades.size(); ++i) order_[i] = {trades[i].close_time, i};
    if (!std::is_sorted(order_.begin(), order_.end())) std::sort(order_.begin(), order_.end());
  }

  std::size_t size() const override { return order_.size(); }

  void column(std::size_t row, int col, sqlite3_context* ctx) const override {
    const importers::ImportedTrade& t = trades_[order_[row].second];
    using C = store::TradeColumn;
    switch (static_cast<C>(col)) {
      case C::account_id:
        return text(ctx, account_id_);
      case C::import_id:
        return import_id_.empty() ? sqlite3_result_null(ctx) : text(ctx, import_id_);
      case C::ticket:
        return text(ctx, t.ticket);
      case C::symbol:
        return text(ctx, t.symbol);
      case C::side:
        return text(ctx, t.side);
      case C::lots:
        return sqlite3_result_double(ctx, t.lots);
      case C::open_time:
        return sqlite3_result_int64(ctx, t.open_time);
      case C::close_time:
        return sqlite3_result_int64(ctx, t.close_time);
      case C::open_price:
        return sqlite3_result_double(ctx, t.open_price);
      case C::close_price:
        return sqlite3_result_double(ctx, t.close_price);
      case C::sl:
        return real(ctx, t.sl);
      case C::tp:
        return real(ctx, t.tp);
      case C::commission:
        return sqlite3_result_double(ctx, t.commission);
      case C::swap:
        return sqlite3_result_double(ctx, t.swap);
      case C::profit:
        return sqlite3_result_double(ctx, t.profit);
      case C::profit_net:
        return sqlite3_result_double(ctx, t.profit_net);
      case C::pips:
        return real(ctx, t.pips);
      case C::magic:
        return t.magic ? sqlite3_result_int64(ctx, *t.magic) : sqlite3_result_null(ctx);
      case C::comment:
        return text(ctx, t.comment);
      case C::mfe:
        return real(ctx, t.mfe);
      case C::mae:
        return real(ctx, t.mae);
    }
    sqlite3_result_null(ctx);
  }

 private:
  static void text(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  static void real(sqlite3_context* ctx, const std::optional<double>& v) {
    v ? sqlite3_result_double(ctx, *v) : sqlite3_result_null(ctx);
  }

  const std::vector<importers::ImportedTrade>& trades_;
  const std::string& account_id_;
  const std::string& import_id_;
  std::vector<std::pair<std::int64_t, std::size_t>> order_;
};

store::ReportFigures figures_of(const importers::ReportSummary& s) {
  store::ReportFigures f;
  f.report_type = s.report_type;
  f.report_label = s.report_label;
  f.currency = s.currency;
  f.leverage = s.leverage;
  f.initial_deposit = s.initial_deposit;
  f.net_profit = s.net_profit;
  f.gross_profit = s.gross_profit;
  f.gross_loss = s.gross_loss;
  f.total_trades = s.total_trades;
  f.max_drawdown = s.max_drawdown;
  f.max_drawdown_pct = s.max_drawdown_percent;
  f.sharpe_ratio = s.sharpe_ratio;
  f.symbol = s.symbol;
  f.period = s.period;
  return f;
}

// The starting balance an analysis should assume, and how sure we are of it.
Json analysis_basis(const importers::ImportedReport& r) {
  std::vector<Message> notes;
  double initial = 10000.0;
  std::string confidence = "low";
  if (r.summary.initial_deposit && *r.summary.initial_deposit > 0) {
    initial = *r.summary.initial_deposit;
    confidence = "high";
    notes.push_back(message(MessageCode::BasisFromSummary, "初始资金取自报告摘要"));
  } else if (r.opening_balance && r.opening_balance->amount > 0) {
    initial = r.opening_balance->amount;
    confidence = "high";
    notes.push_back(
        message(MessageCode::BasisFromOpeningBalance, "初始资金取自报告首笔成交前的余额"));
  } else {
    // Statements do not list balance rows in time order, so the first deposit is the earliest.
    auto first = r.cash_flows.end();
    for (auto c = r.cash_flows.begin(); c != r.cash_flows.end(); ++c) {
      if (c->amount > 0 && (first == r.cash_flows.end() || c->time < first->time)) first = c;
    }
    if (first != r.cash_flows.end()) {
      initial = first->amount;
      confidence = "medium";
      notes.push_back(message(MessageCode::BasisFromFirstDeposit, "初始资金取自第一笔入金"));
    } else {
      notes.push_back(message(MessageCode::BasisAssumedInitial, "报告未给出初始资金，按 10000 估算",
                              Json{{"amount", 10000}}));
    }
  }
  if (!r.summary.leverage) {
    notes.push_back(message(MessageCode::BasisAssumedLeverage, "报告未给出杠杆，按 1:100 估算",
                            Json{{"leverage", 100}}));
  }
  return Json{{"initialBalance", initial},
              {"currency", r.summary.currency.empty() ? "USD" : r.summary.currency},
              {"leverage", r.summary.leverage.value_or(100)},
              {"confidence", confidence},
              {"notes", message_texts(notes)},
              {"note_codes", message_codes(notes)}};
}

Json summary_json(const importers::ImportedReport& r, const Json& duplicates) {
  const auto& s = r.summary;
  auto opt = [](const auto& v) { return v ? Json(*v) : Json(nullptr); };
  return Json{{"report_type", s.report_type.empty() ? r.source_type : s.report_type},
              {"report_label", s.report_label},
              {"duplicate_trade_report", duplicates},
              // Kept with the batch, so its listed warnings read in the page's language too.
              {"warning_codes", message_codes(r.warnings)},
              {"open_positions", r.open_positions},
              {"cancelled_orders", r.cancelled_orders},
              {"cash_flow_count", r.cash_flows.size()},
              {"report_initial_deposit", opt(s.initial_deposit)},
              {"report_opening_balance",
               r.opening_balance ? Json(r.opening_balance->amount) : Json(nullptr)},
              {"report_net_profit", opt(s.net_profit)},
              {"report_gross_profit", opt(s.gross_profit)},
              {"report_gross_loss", opt(s.gross_loss)},
              {"report_total_trades", opt(s.total_trades)},
              {"report_max_drawdown", opt(s.max_drawdown)},
              {"report_max_drawdown_pct", opt(s.max_drawdown_percent)},
              {"report_sharpe_ratio", opt(s.sharpe_ratio)},
              {"symbol", s.symbol},
              {"period", s.period}};
}

// A statement of another trading account is refused: its trades would mix into the chosen
// account's history. An account made by hand and a tester report carry no number, so they
// cannot be told apart and pass.
Status same_trading_account(const Json& account, const importers::ReportSummary& s) {
  const std::string held = trimmed(account.value("account_no", std::string()));
  const std::string given = trimmed(s.account_number);
  if (held.empty() || given.empty() || held == given) return ok_status();
  return make_failure(ErrorCode::ImportAccountMismatch,
                      "这份报告与当前账户不一致，请选择正确账户或新建账户后导入。",
                      Json{{"account_no", held}, {"report_account_no", given}});
}

Result<std::string> target_account(store::Database& db, const importers::ImportedReport& r,
                                   const BatchSource& src, const Json& basis) {
  if (src.account_id) {
    KOVRA_TRY(const Json account, store::get_account(db, *src.account_id));
    KOVRA_TRY_VOID(same_trading_account(account, r.summary));
    return *src.account_id;
  }
  store::NewAccount a;
  const auto& s = r.summary;
  a.name = !s.account_name.empty()     ? s.account_name
           : !s.account_number.empty() ? s.account_number
                                       : src.fallback_account_name;
  if (is_backtest(r) && !s.symbol.empty()) a.name = "回测 " + s.symbol + " · " + a.name;
  if (a.name.empty()) a.name = "导入账户";
  a.broker = s.broker.empty() ? "Unknown" : s.broker;
  a.account_no = s.account_number;
  a.currency = s.currency.empty() ? "USD" : s.currency;
  a.leverage = s.leverage.value_or(100);
  a.source_type = src.account_source_type.empty() ? r.source_type : src.account_source_type;
  a.record_kind =
      is_backtest(r) ? "backtest" : (r.source_type == "sample" ? "sample" : "account_history");
  a.imported_analysis_basis = basis;
  return store::insert_account(db, a);
}

}  // namespace

Result<Json> store_report(store::Database& db, const importers::ImportedReport& report,
                          const BatchSource& src) {
  KOVRA_TRY(auto tx, store::Transaction::begin(db));

  KOVRA_TRY(const auto known, store::find_import_by_hash(db, src.file_hash));
  if (known) {
    const auto code = ErrorCode::ImportDuplicateFile;
    return make_failure(code, "该文件已经导入过（" + std::string(error_code_text(code)) + "）",
                        Json{{"account_id", known->account_id}, {"import_id", known->import_id}});
  }

  const Json basis = analysis_basis(report);
  KOVRA_TRY(const std::string account_id, target_account(db, report, src, basis));

  const std::string import_id = new_id();
  const std::vector<importers::ImportedTrade>& trades = report.trades;

  KOVRA_TRY(const auto existing, store::account_tickets(db, account_id));

  store::ImportBatch batch;
  batch.id = import_id;
  batch.account_id = account_id;
  batch.file_path = src.file_path;
  batch.file_hash = src.file_hash;
  batch.source_type = report.source_type;
  batch.trade_count = static_cast<std::int64_t>(trades.size());
  if (!trades.empty()) {
    auto [lo, hi] = std::minmax_element(
        trades.begin(), trades.end(),
        [](const auto& a, const auto& b) { return a.close_time < b.close_time; });
    const auto first_open =
        std::min_element(trades.begin(), trades.end(),
                         [](const auto& a, const auto& b) { return a.open_time < b.open_time; });
    batch.date_from = format_utc(std::min(first_open->open_time, lo->close_time));
    batch.date_to = format_utc(hi->close_time);
  }
  batch.imported_at = now_utc_text();
  batch.warnings = message_texts(report.warnings);

  // The opening balance is stored as the account's first cash flow: the balance path starts
  // from it, as the report's own balance column does. An account that already holds earlier
  // history reached that balance through it, so there it would count twice.
  std::vector<store::CashFlowRecord> flows;
  flows.reserve(report.cash_flows.size() + 1);
  if (const auto& o = report.opening_balance) {
    KOVRA_TRY(const bool earlier, store::has_history_before(db, account_id, o->time));
    if (!earlier) flows.push_back({o->time, o->amount, o->kind, o->comment});
  }
  for (const auto& c : report.cash_flows) flows.push_back({c.time, c.amount, c.kind, c.comment});

  KOVRA_TRY_VOID(store::insert_import(db, batch));
  // The duplicate and quality reports only read the trades: they are made while the trades are
  // written, and go into the batch row after them.
  Json duplicates, quality;
  Status inserted = ok_status();
  tbb::parallel_invoke(
      [&] {
        inserted = store::insert_trade_rows(db, ImportedTradeRows(trades, account_id, import_id));
      },
      [&] { duplicates = duplicate_trade_report(trades, existing); },
      [&] { quality = quality_report(trades); });
  KOVRA_TRY_VOID(inserted);
  batch.result_summary = summary_json(report, duplicates);
  batch.quality = quality;
  KOVRA_TRY_VOID(store::set_import_reports(db, batch));
  KOVRA_TRY_VOID(store::insert_cash_flows(db, account_id, import_id, flows));
  KOVRA_TRY_VOID(
      store::insert_report_figures(db, account_id, import_id, figures_of(report.summary)));
  KOVRA_TRY_VOID(store::touch_last_import(db, account_id, batch.imported_at, basis));
  KOVRA_TRY_VOID(tx.commit());

  return Json{{"import_id", import_id},
              {"account_id", account_id},
              {"trade_count", batch.trade_count},
              {"date_from", batch.date_from ? Json(*batch.date_from) : Json(nullptr)},
              {"date_to", batch.date_to ? Json(*batch.date_to) : Json(nullptr)},
              {"source_type", report.source_type},
              {"analysis_basis", basis},
              {"quality", quality},
              {"warnings", batch.warnings},
              {"warning_codes", message_codes(report.warnings)},
              {"result_summary", batch.result_summary}};
}

}  // namespace kovra::engine::imports
