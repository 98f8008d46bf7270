// The workspace database's schema, as a list of forward migrations.
#include "store/schema.hpp"

#include <string>

#include "kovra/ea_library_schema.hpp"

namespace kovra::engine::store {

namespace {

// The accounts table is also read by the back end without the engine: its column names and
// storage classes (TEXT, INTEGER, NULL) are fixed.
constexpr std::string_view kInitialSchema = R"sql(
CREATE TABLE accounts (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  broker TEXT,
  account_no TEXT,
  currency TEXT,
  leverage INTEGER,
  source_type TEXT,
  timezone TEXT,
  tags TEXT,
  base_currency TEXT,
  archived INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  last_imported_at TEXT,
  note TEXT,
  analysis_basis_json TEXT,
  imported_analysis_basis_json TEXT,
  record_kind TEXT
);

CREATE TABLE imports (
  id TEXT PRIMARY KEY NOT NULL,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  file_path TEXT NOT NULL,
  file_hash TEXT NOT NULL,
  source_type TEXT NOT NULL,
  trade_count INTEGER NOT NULL,
  date_from TEXT,
  date_to TEXT,
  imported_at TEXT NOT NULL,
  warnings_json TEXT NOT NULL DEFAULT '[]',
  result_summary_json TEXT NOT NULL DEFAULT '{}',
  quality_json TEXT NOT NULL DEFAULT '{}'
);
CREATE INDEX imports_by_account ON imports(account_id);
CREATE INDEX imports_by_hash ON imports(file_hash);

CREATE TABLE report_summaries (
  import_id TEXT PRIMARY KEY NOT NULL REFERENCES imports(id) ON DELETE CASCADE,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  report_type TEXT,
  report_label TEXT,
  currency TEXT,
  leverage INTEGER,
  initial_deposit REAL,
  net_profit REAL,
  gross_profit REAL,
  gross_loss REAL,
  total_trades INTEGER,
  max_drawdown REAL,
  max_drawdown_pct REAL,
  sharpe_ratio REAL,
  symbol TEXT,
  period TEXT
);

CREATE TABLE trades (
  id INTEGER PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  import_id TEXT REFERENCES imports(id) ON DELETE CASCADE,
  ticket TEXT NOT NULL,
  symbol TEXT NOT NULL,
  side TEXT NOT NULL CHECK (side IN ('buy', 'sell')),
  lots REAL NOT NULL,
  open_time INTEGER NOT NULL,
  close_time INTEGER NOT NULL,
  open_price REAL,
  close_price REAL,
  sl REAL,
  tp REAL,
  commission REAL NOT NULL DEFAULT 0,
  swap REAL NOT NULL DEFAULT 0,
  profit REAL NOT NULL,
  profit_net REAL NOT NULL,
  pips REAL,
  magic INTEGER,
  comment TEXT,
  mfe REAL,
  mae REAL,
  tag TEXT,
  note_md TEXT,
  is_outlier INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX trades_by_account_close ON trades(account_id, close_time, id);
CREATE INDEX trades_by_import ON trades(import_id);

CREATE TABLE cash_flows (
  id INTEGER PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  import_id TEXT REFERENCES imports(id) ON DELETE CASCADE,
  time INTEGER NOT NULL,
  amount REAL NOT NULL,
  kind TEXT NOT NULL,
  comment TEXT
);
CREATE INDEX cash_flows_by_account ON cash_flows(account_id, time);
CREATE INDEX cash_flows_by_import ON cash_flows(import_id);

CREATE TABLE projects (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  account_ids_json TEXT NOT NULL DEFAULT '[]',
  date_from TEXT,
  date_to TEXT,
  base_currency TEXT,
  filter_json TEXT NOT NULL DEFAULT '{}',
  notes_md TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
)sql";

// The trade list sorts one account's trades by any of its sortable columns a page at a time.
constexpr std::string_view kTradeListIndexes = R"sql(
CREATE INDEX trades_by_account_open ON trades(account_id, open_time);
CREATE INDEX trades_by_account_profit ON trades(account_id, profit_net);
CREATE INDEX trades_by_account_ticket ON trades(account_id, ticket);
CREATE INDEX trades_by_account_symbol ON trades(account_id, symbol);
CREATE INDEX trades_by_account_lots ON trades(account_id, lots);
CREATE INDEX trades_by_account_pips ON trades(account_id, pips);
)sql";

// Tickets are texts, but nearly always numbers: they sort by their number first.
constexpr std::string_view kTicketOrderIndex = R"sql(
DROP INDEX trades_by_account_ticket;
CREATE INDEX trades_by_account_ticket_number ON trades(account_id, CAST(ticket AS INTEGER), ticket);
)sql";

// Every index is written on each imported trade. The trade list reads one page of one
// selection, which sorting the selection's rows (found by account and close time) serves without
// an index per sortable column; only the close-time and batch indexes are read on every path.
constexpr std::string_view kDropTradeListIndexes = R"sql(
DROP INDEX trades_by_account_open;
DROP INDEX trades_by_account_profit;
DROP INDEX trades_by_account_ticket_number;
DROP INDEX trades_by_account_symbol;
DROP INDEX trades_by_account_lots;
DROP INDEX trades_by_account_pips;
)sql";

// Sorting a whole selection by profit to show its first page costs far more than reading the
// page off an index, and profit is the column traders sort by most; its index comes back.
constexpr std::string_view kProfitOrderIndex = R"sql(
CREATE INDEX trades_by_account_profit ON trades(account_id, profit_net);
)sql";

// The journal, the economic-event calendar and background-task records. Templates are rows so
// a workspace carries its own; the starting set is written here once.
constexpr std::string_view kJournalCalendarTasks = R"sql(
CREATE TABLE notes (
  id TEXT PRIMARY KEY NOT NULL,
  title TEXT NOT NULL,
  content_md TEXT NOT NULL DEFAULT '',
  project_id TEXT,
  account_id TEXT,
  template TEXT NOT NULL DEFAULT '',
  period_start TEXT,
  period_end TEXT,
  tags_json TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  revision INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX notes_by_revision ON notes(revision);

CREATE TABLE note_templates (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  content TEXT NOT NULL,
  position INTEGER NOT NULL
);
INSERT INTO note_templates (id, name, content, position) VALUES
  ('daily_review', '每日复盘',
   '## 今日概况

- 交易笔数：
- 净盈亏：

## 做得好的

- 

## 需要改进

- 

## 明日计划

- 
', 1),
  ('weekly_review', '每周复盘',
   '## 本周表现

- 净盈亏：
- 胜率：
- 最大回撤：

## 策略执行

- 

## 情绪与纪律

- 

## 下周重点

- 
', 2),
  ('trade_review', '单笔交易复盘',
   '## 交易信息

- 品种：
- 方向：
- 手数：

## 入场理由


## 出场理由


## 结果与反思

', 3),
  ('strategy_review', '策略评估',
   '## 策略

- 名称 / Magic：
- 评估区间：

## 关键指标

- 

## 风险

- 

## 结论

', 4);

CREATE TABLE calendar_events (
  id INTEGER PRIMARY KEY,
  date TEXT NOT NULL,
  event TEXT NOT NULL,
  impact TEXT NOT NULL,
  currency TEXT NOT NULL DEFAULT '',
  notes TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX calendar_events_by_date ON calendar_events(date);

CREATE TABLE tasks (
  id TEXT PRIMARY KEY NOT NULL,
  kind TEXT NOT NULL,
  status TEXT NOT NULL,
  params_json TEXT NOT NULL,
  progress REAL NOT NULL DEFAULT 0,
  message TEXT NOT NULL DEFAULT '',
  error_json TEXT,
  result_json TEXT,
  created_at TEXT NOT NULL,
  started_at TEXT,
  started_ms INTEGER,
  finished_at TEXT,
  duration_ms INTEGER
);
CREATE INDEX tasks_by_created ON tasks(created_at);
)sql";

// Optimisation exports the user imported: where the file lies and the columns read from it (the
// rows stay in the file, which every analysis reads again).
constexpr std::string_view kOptimizationFiles = R"sql(
CREATE TABLE optimization_files (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  file_path TEXT NOT NULL UNIQUE,
  n_rows INTEGER NOT NULL,
  param_columns_json TEXT NOT NULL,
  kpi_columns_json TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

// The display alias, colour and notes of each magic number of an account, removed with it.
constexpr std::string_view kMagicAliases = R"sql(
CREATE TABLE magic_aliases (
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  magic INTEGER NOT NULL,
  alias TEXT NOT NULL DEFAULT '',
  color TEXT NOT NULL DEFAULT '#94a3b8',
  notes TEXT NOT NULL DEFAULT '',
  updated_at TEXT NOT NULL,
  PRIMARY KEY (account_id, magic)
);
)sql";

// The user's insight records: profile shares (each signed by the workspace key), the start of
// the later segment and a sector tag per account, saved portfolio searches and equity-control
// presets. Account records go with their account, project records with their project.
constexpr std::string_view kInsightRecords = R"sql(
CREATE TABLE profile_shares (
  id TEXT PRIMARY KEY NOT NULL,
  title TEXT NOT NULL,
  signature TEXT NOT NULL,
  qr_payload TEXT NOT NULL,
  show_trade_details INTEGER NOT NULL,
  account_id TEXT REFERENCES accounts(id) ON DELETE CASCADE,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  html_path TEXT NOT NULL,
  expires_at TEXT,
  created_at TEXT NOT NULL,
  record_signature TEXT NOT NULL
);
CREATE INDEX profile_shares_by_created ON profile_shares(created_at);

CREATE TABLE oos_marks (
  account_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  oos_start_date TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  updated_at TEXT NOT NULL
);

CREATE TABLE sector_tags (
  account_id TEXT PRIMARY KEY NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  sector TEXT NOT NULL,
  color TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  updated_at TEXT NOT NULL
);

CREATE TABLE portfolio_saves (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  k INTEGER,
  constraints_json TEXT NOT NULL,
  result_json TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX portfolio_saves_by_created ON portfolio_saves(created_at);

CREATE TABLE equity_presets (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  rules_json TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX equity_presets_by_created ON equity_presets(created_at);
)sql";

// One constant, so that a branch that took the same number can move it on.
constexpr int kInsightRecordsVersion = 9;

// Runs of the EA library kept on this computer, each shown as a read-only account that goes
// with its row. The back end lists this table directly: its column names and storage classes
// (TEXT, INTEGER, NULL) are fixed.
constexpr std::string_view kEaLibraryCachedRuns = R"sql(
CREATE TABLE ea_library_cached_runs (
  run_id TEXT PRIMARY KEY NOT NULL,
  ea_id TEXT NOT NULL DEFAULT '',
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  import_id TEXT NOT NULL DEFAULT '',
  dataset_sha256 TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT '',
  ea_name TEXT NOT NULL DEFAULT '',
  symbol TEXT NOT NULL DEFAULT '',
  timeframe TEXT NOT NULL DEFAULT '',
  backtest_from TEXT,
  backtest_to TEXT,
  read_only INTEGER NOT NULL DEFAULT 1,
  cached_at TEXT NOT NULL,
  last_opened_at TEXT,
  storage_mode TEXT NOT NULL DEFAULT 'dataset',
  meta_json TEXT NOT NULL DEFAULT '{}'
);
CREATE INDEX ea_library_cached_runs_by_account ON ea_library_cached_runs(account_id);
)sql";
// The EA library's cached runs, then the back end's catalogue tables (created IF NOT EXISTS, as
// the back end may have made them first).
constexpr int kEaLibraryVersion = 10;

constexpr Migration kMigrations[] = {
    {1, kInitialSchema},        {2, kTradeListIndexes}, {3, kTicketOrderIndex},
    {4, kDropTradeListIndexes}, {5, kProfitOrderIndex}, {6, kJournalCalendarTasks},
    {7, kOptimizationFiles},    {8, kMagicAliases},     {kInsightRecordsVersion, kInsightRecords},
    {kEaLibraryVersion, kEaLibraryCachedRuns},
    {kEaLibraryVersion + 1, ea_library_schema::kResponseCacheSchema},
    {kEaLibraryVersion + 2, ea_library_schema::kCatalogSchema},
};

Result<int> current_version(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare("PRAGMA user_version"));
  KOVRA_TRY(auto row, stmt.step());
  return row ? static_cast<int>(stmt.int64(0)) : 0;
}

}  // namespace

std::span<const Migration> migrations() { return kMigrations; }

int schema_version() { return kMigrations[std::size(kMigrations) - 1].version; }

Status migrate(Database& db) { return migrate(db, schema_version()); }

Status migrate(Database& db, int target) {
  KOVRA_TRY(auto version, current_version(db));
  if (version > schema_version()) {
    return make_failure(ErrorCode::StorageSchemaTooNew,
                        "workspace database was written by a newer engine (schema " +
                            std::to_string(version) + ")");
  }
  for (const Migration& m : kMigrations) {
    if (m.version <= version || m.version > target) continue;
    KOVRA_TRY(auto tx, Transaction::begin(db));
    if (auto s = db.exec(m.sql); !s) return s;
    if (auto s = db.exec("PRAGMA user_version = " + std::to_string(m.version)); !s) return s;
    if (auto s = tx.commit(); !s) return s;
  }
  return ok_status();
}

}  // namespace kovra::engine::store
