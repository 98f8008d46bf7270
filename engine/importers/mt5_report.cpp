// MT5 reports (history and strategy tester, HTML or xlsx) read from their grid. The terminal
// prints them in the user's language, so tables are recognised by shape, and columns by their
// order under the table header, never by label text.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

#include "format_importers.hpp"
#include "import_errors.hpp"
#include "report_grid.hpp"
#include "report_values.hpp"
#include "server_time.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace {

bool is_time(std::string_view s) { return parse_report_time(s).has_value(); }

bool is_count(std::string_view s) {
  auto v = parse_number(s);
  return v && *v >= 0 && *v == std::floor(*v) && s.find('%') == std::string_view::npos;
}

// "14 (92.86%)"
bool is_count_with_percent(std::string_view s) {
  const std::size_t open = s.find(" (");
  return open != std::string_view::npos && s.ends_with("%)") && is_count(s.substr(0, open));
}

bool is_side(std::string_view s) { return s == "buy" || s == "sell"; }

bool is_direction(std::string_view s) {
  return s == "in" || s == "out" || s == "in/out" || s == "out by" || s == "inout";
}

std::int64_t to_utc(std::string_view text, const ImportOptions& o) {
  return server_to_utc(parse_report_time(text).value_or(0), o);
}

// Money and price cells: 0 when empty, NaN (refused by the checks) when unreadable.
double num(std::string_view s) { return amount_or_zero(s); }

enum class TableKind { Unknown, ClosedPositions, Deals, Orders, OpenPositions };

struct Table {
  TableKind kind = TableKind::Unknown;
  std::vector<std::size_t> cols;  // absolute column of each header cell, in order
  std::vector<const GridRow*> rows;
  const std::string& cell(const GridRow& r, std::size_t ordinal) const {
    static const std::string empty;
    return ordinal < cols.size() ? r.at(cols[ordinal]) : empty;
  }
};

// A table header: at least eight labels, none of them a number or a time.
bool is_header(const GridRow& row) {
  if (row.filled() < 8 || row.at(0).empty()) return false;
  for (const auto& c : row.cells)
    if (!c.empty() && (parse_number(c) || is_time(c))) return false;
  return true;
}

TableKind classify(const Table& t) {
  if (t.rows.empty()) return TableKind::Unknown;
  const GridRow& r = *t.rows.front();
  const std::size_t n = t.cols.size();
  if (t.cell(r, 4).find(" / ") != std::string::npos || t.cell(r, 4).find('/') != std::string::npos)
    return TableKind::Orders;
  if (n >= 13 && (is_direction(t.cell(r, 4)) || !is_side(t.cell(r, 3)))) return TableKind::Deals;
  if (n >= 13 && is_time(t.cell(r, 8))) return TableKind::ClosedPositions;
  if (n >= 11 && is_side(t.cell(r, 3))) return TableKind::OpenPositions;
  return TableKind::Unknown;
}

std::vector<Table> find_tables(const Grid& grid) {
  std::vector<Table> tables;
  Table* current = nullptr;
  for (const GridRow& row : grid.rows) {
    if (is_header(row)) {
      tables.emplace_back();
      current = &tables.back();
      for (std::size_t c = 0; c < row.cells.size(); ++c)
        if (!row.cells[c].empty()) current->cols.push_back(c);
      continue;
    }
    if (!current) continue;
    if (is_time(row.at(current->cols.front()))) {
      current->rows.push_back(&row);
    } else if (row.filled() == 1 && !row.at(0).empty()) {
      current = nullptr;  // a section title ends the table
    }
  }
  for (Table& t : tables) t.kind = classify(t);
  return tables;
}

// "57174315 (USD, HFMarketsKE-Demo2, demo, Hedge)"
void read_account(std::string_view v, ReportSummary& s) {
  const std::size_t open = v.find('(');
  if (open == std::string_view::npos) return;
  s.account_number = std::string(trim(v.substr(0, open)));
  std::string_view inside = v.substr(open + 1);
  inside = inside.substr(0, inside.find(')'));
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= inside.size()) {
    const std::size_t comma = inside.find(',', start);
    parts.emplace_back(trim(inside.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (!parts.empty()) s.currency = parts[0];
  if (parts.size() > 1) s.time_zone_notes.push_back("服务器: " + parts[1]);
}

std::string lower_label(std::string_view s) {
  std::string l = ascii_lower(trim(s));
  if (!l.empty() && l.back() == ':') l.pop_back();
  return l;
}

// The first figure of a row whose first cell is a label ("Gross Profit: | 6.69 | ...").
std::optional<double> first_figure(const GridRow& row) {
  if (row.at(0).empty() || row.at(0).back() != ':') return std::nullopt;
  for (std::size_t c = 1; c < row.cells.size(); ++c)
    if (!row.cells[c].empty()) return parse_number(row.cells[c]);
  return std::nullopt;
}

// A tester report in another language: the results start with three rows of net profit, gross
// profit and gross loss, which the identity net = profit + loss picks out; two rows further
// down, the Sharpe ratio is the second figure of the recovery-factor row.
void read_localized_tester_results(const Grid& grid, ReportSummary& s) {
  for (std::size_t i = 0; i + 2 < grid.rows.size(); ++i) {
    const auto net = first_figure(grid.rows[i]);
    const auto gp = first_figure(grid.rows[i + 1]);
    const auto gl = first_figure(grid.rows[i + 2]);
    if (!net || !gp || !gl || *gp < 0 || *gl > 0 || std::fabs(*net - (*gp + *gl)) > 0.011) continue;
    s.net_profit = net;
    s.gross_profit = gp;
    s.gross_loss = gl;
    std::size_t figure_rows = 0;
    for (std::size_t k = i + 3; k < grid.rows.size() && k < i + 8; ++k) {
      std::vector<double> v;
      for (const auto& c : grid.rows[k].cells)
        if (auto x = parse_number(c)) v.push_back(*x);
      if (v.size() >= 2 && ++figure_rows == 2) {
        s.sharpe_ratio = v[1];
        break;
      }
    }
    return;
  }
}

// Label/value pairs of the header block and the results block.
void read_summary(const Grid& grid, bool tester, ReportSummary& s) {
  bool have_totals = false;
  for (std::size_t i = 0; i < grid.rows.size(); ++i) {
    const GridRow& row = grid.rows[i];
    if (is_header(row)) continue;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const std::string& label = row.cells[c];
      if (label.empty() || label.back() != ':') continue;
      std::size_t v = c + 1;
      while (v < row.cells.size() && row.cells[v].empty()) ++v;
      if (v >= row.cells.size()) continue;
      const std::string& value = row.cells[v];
      const std::string l = lower_label(label);
      if (l == "name")
        s.account_name = value;
      else if (l == "account")
        read_account(value, s);
      else if (l == "company")
        s.broker = value;
      else if (l == "currency")
        s.currency = value;
      else if (l == "symbol")
        s.symbol = value;
      else if (l == "period")
        s.period = value;
      else if (l == "initial deposit")
        s.initial_deposit = parse_number(value);
      else if (l == "leverage") {
        if (auto colon = value.find(':'); colon != std::string::npos)
          if (auto x = parse_number(value.substr(colon + 1)); x && *x >= 1 && *x < 1e9)
            s.leverage = static_cast<std::int64_t>(*x);
      } else if (l == "total net profit")
        s.net_profit = parse_number(value), have_totals = true;
      else if (l == "gross profit")
        s.gross_profit = parse_number(value);
      else if (l == "gross loss")
        s.gross_loss = parse_number(value);
      else if (l == "total trades") {
        s.total_trades = as_int64(parse_number(value));
      } else if (l == "sharpe ratio")
        s.sharpe_ratio = parse_number(value);
      else if (l == "balance drawdown maximal") {
        const std::size_t open = value.find('(');
        s.max_drawdown = parse_number(value.substr(0, open));
        if (open != std::string::npos) {
          std::string pct = value.substr(open + 1);
          s.max_drawdown_percent = parse_number(pct.substr(0, pct.find(')')));
        }
      }
    }
  }
  if (have_totals) return;
  if (tester) {
    read_localized_tester_results(grid, s);
    return;
  }
  // Another language: the account line keeps its shape, and the results row is the one
  // whose three figures satisfy net = gross profit + gross loss.
  // Name, account, company and date follow the title in that order.
  std::vector<std::string> head_values;
  for (std::size_t i = 1; i < grid.rows.size() && head_values.size() < 4; ++i) {
    const GridRow& row = grid.rows[i];
    if (row.filled() != 2 || row.at(0).empty() || row.at(0).back() != ':') break;
    for (std::size_t c = 1; c < row.cells.size(); ++c)
      if (!row.cells[c].empty()) head_values.push_back(row.cells[c]);
  }
  if (head_values.size() == 4 && head_values[1].find('(') != std::string::npos) {
    if (s.account_name.empty()) s.account_name = head_values[0];
    if (s.account_number.empty()) read_account(head_values[1], s);
    if (s.broker.empty()) s.broker = head_values[2];
  }
  for (std::size_t i = 0; i < grid.rows.size(); ++i) {
    const GridRow& row = grid.rows[i];
    std::vector<double> values;
    std::vector<bool> labels;
    for (const auto& c : row.cells) {
      if (c.empty()) continue;
      auto x = parse_number(c);
      labels.push_back(!x && c.back() == ':');
      if (x) values.push_back(*x);
    }
    if (values.size() != 3 || labels.size() != 6) continue;
    if (!(labels[0] && labels[2] && labels[4])) continue;
    const double net = values[0], gp = values[1], gl = values[2];
    if (gp < 0 || gl > 0 || std::fabs(net - (gp + gl)) > 0.011) continue;
    s.net_profit = net;
    s.gross_profit = gp;
    s.gross_loss = gl;
    // Profit factor row, then recovery factor with the Sharpe ratio beside it.
    if (i + 2 < grid.rows.size()) {
      std::vector<double> v2;
      for (const auto& c : grid.rows[i + 2].cells)
        if (auto x = parse_number(c)) v2.push_back(*x);
      if (v2.size() >= 2) s.sharpe_ratio = v2[1];
    }
    for (std::size_t k = i + 1; k < grid.rows.size() && k < i + 12; ++k) {
      const GridRow& t = grid.rows[k];
      std::vector<std::string> cells;
      for (const auto& c : t.cells)
        if (!c.empty()) cells.push_back(c);
      // "Total trades: | 20 | Short (won %): | 14 (92.86%) | Long (won %): | 6 (0.00%)"
      if (cells.size() == 6 && cells[0].back() == ':' && is_count(cells[1]) &&
          is_count_with_percent(cells[3]) && is_count_with_percent(cells[5])) {
        s.total_trades = as_int64(parse_number(cells[1]));
        break;
      }
    }
    break;
  }
}

std::string cash_kind(std::string_view type, std::string_view comment, double amount) {
  const std::string t = ascii_lower(type), c = ascii_lower(comment);
  if (t == "credit") return "credit";
  if (t != "balance") return t;  // charge, correction, bonus, commission, ...
  if (c.find("autotrf") != std::string::npos || c.find("transfer") != std::string::npos)
    return "transfer";
  if (c.find("withdraw") != std::string::npos) return "withdrawal";
  if (c.find("deposit") != std::string::npos) return "deposit";
  return amount < 0 ? "withdrawal" : "deposit";
}

// Deals columns by order: time, deal, symbol, type, direction, volume, price, order, then money
// columns (commission and, in history reports, fee), swap, profit, balance, comment.
struct DealCols {
  std::size_t n;
  std::size_t swap() const { return n - 4; }
  std::size_t profit() const { return n - 3; }
  std::size_t comment() const { return n - 1; }
};

double deal_commission(const Table& t, const GridRow& r) {
  const DealCols d{t.cols.size()};
  double sum = 0.0;
  for (std::size_t k = 8; k < d.swap(); ++k) sum += num(t.cell(r, k));
  return sum;
}

void read_cash_flows(const Table& deals, const ImportOptions& options, ImportedReport& out) {
  const DealCols d{deals.cols.size()};
  for (const GridRow* r : deals.rows) {
    const std::string type = ascii_lower(deals.cell(*r, 3));
    if (is_side(type) || type.rfind("buy", 0) == 0 || type.rfind("sell", 0) == 0) continue;
    CashFlow cf;
    cf.row = r->number;
    cf.time_text = deals.cell(*r, 0);
    cf.time = to_utc(cf.time_text, options);
    cf.amount = num(deals.cell(*r, d.profit()));
    cf.comment = deals.cell(*r, d.comment());
    cf.kind = cash_kind(type, cf.comment, cf.amount);
    out.cash_flows.push_back(std::move(cf));
  }
}

void read_closed_positions(const Table& t, const ImportOptions& options, ImportedReport& out) {
  for (const GridRow* r : t.rows) {
    ImportedTrade tr;
    tr.row = r->number;
    tr.open_time_text = t.cell(*r, 0);
    tr.ticket = t.cell(*r, 1);
    tr.symbol = t.cell(*r, 2);
    tr.side = ascii_lower(t.cell(*r, 3));
    tr.lots = required_number(t.cell(*r, 4));
    tr.open_price = num(t.cell(*r, 5));
    tr.sl = price_level(t.cell(*r, 6));
    tr.tp = price_level(t.cell(*r, 7));
    tr.close_time_text = t.cell(*r, 8);
    tr.close_price = num(t.cell(*r, 9));
    tr.commission = num(t.cell(*r, 10));
    tr.swap = num(t.cell(*r, 11));
    tr.profit = num(t.cell(*r, 12));
    tr.profit_net = tr.profit + tr.commission + tr.swap;
    tr.comment = r->hidden;
    tr.open_time = to_utc(tr.open_time_text, options);
    tr.close_time = to_utc(tr.close_time_text, options);
    if (!is_side(tr.side)) continue;
    out.trades.push_back(std::move(tr));
  }
}

// Tester reports list deals only: each out deal closes one trade; the entry it closes is found
// by the stop or target level named in its comment ("sl 2073.36"), else first in, first out.
std::optional<ImportError> trades_from_deals(const Table& deals, const Table* orders,
                                             const ImportOptions& options, ImportedReport& out) {
  struct Leg {
    std::string side, time_text, order, comment;
    double price = 0.0, lots = 0.0, commission = 0.0, lots_at_open = 0.0;
    std::optional<double> sl, tp;
  };
  std::map<std::string, std::pair<std::optional<double>, std::optional<double>>> levels;
  if (orders) {
    for (const GridRow* r : orders->rows)
      levels[orders->cell(*r, 1)] = {price_level(orders->cell(*r, 6)),
                                     price_level(orders->cell(*r, 7))};
  }
  const DealCols d{deals.cols.size()};
  std::map<std::string, std::deque<Leg>> open;  // symbol + side -> legs
  auto open_leg = [&](const GridRow& r, const std::string& side, double lots) {
    Leg leg;
    leg.side = side;
    leg.time_text = deals.cell(r, 0);
    leg.order = deals.cell(r, 7);
    leg.price = num(deals.cell(r, 6));
    leg.lots = leg.lots_at_open = lots;
    leg.commission = deal_commission(deals, r);
    leg.comment = deals.cell(r, d.comment());
    if (auto it = levels.find(leg.order); it != levels.end()) std::tie(leg.sl, leg.tp) = it->second;
    open[deals.cell(r, 2) + '\n' + side].push_back(std::move(leg));
  };
  // Some exports list deals out of order; pair them in the order they were executed.
  std::vector<std::pair<std::pair<std::int64_t, double>, const GridRow*>> ordered;
  ordered.reserve(deals.rows.size());
  for (const GridRow* r : deals.rows)
    ordered.push_back({{parse_report_time(deals.cell(*r, 0)).value_or(0),
                        parse_number(deals.cell(*r, 1)).value_or(0.0)},
                       r});
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, r] : ordered) {
    const std::string type = ascii_lower(deals.cell(*r, 3));
    const std::string dir = ascii_lower(deals.cell(*r, 4));
    if (!is_side(type)) continue;
    const double lots = required_number(deals.cell(*r, 5));
    if (dir == "in") {
      // An entry without a size would close nothing and vanish from the trades.
      if (!(std::isfinite(lots) && lots > 0))
        return invalid_value_error(r->number, deals.cell(*r, 7), "成交量不是正数");
      open_leg(*r, type, lots);
      continue;
    }
    // An out deal of type sell closes buys, and the other way round.
    const std::string side = type == "sell" ? "buy" : "sell";
    auto& legs = open[deals.cell(*r, 2) + '\n' + side];
    const std::string comment = deals.cell(*r, d.comment());
    // Prefer the entry whose stop or target the comment names.
    if (comment.size() > 3 && (comment.rfind("sl ", 0) == 0 || comment.rfind("tp ", 0) == 0)) {
      const auto level = parse_number(comment.substr(3));
      const bool by_sl = comment[0] == 's';
      auto it = std::find_if(legs.begin(), legs.end(), [&](const Leg& l) {
        const auto& want = by_sl ? l.sl : l.tp;
        return level && want && std::fabs(*want - *level) < 1e-9;
      });
      if (it != legs.end() && it != legs.begin()) std::rotate(legs.begin(), it, it + 1);
    }
    ImportedTrade t;
    t.row = r->number;
    t.side = side;
    t.symbol = deals.cell(*r, 2);
    t.lots = lots;
    t.close_time_text = deals.cell(*r, 0);
    t.close_price = num(deals.cell(*r, 6));
    t.commission = deal_commission(deals, *r);
    t.swap = num(deals.cell(*r, d.swap()));
    t.profit = num(deals.cell(*r, d.profit()));
    t.comment = comment;
    double remaining = lots, weighted = 0.0, matched = 0.0;
    while (remaining > 1e-9 && !legs.empty()) {
      Leg& leg = legs.front();
      const double take = std::min(remaining, leg.lots);
      if (t.open_time_text.empty()) {
        t.open_time_text = leg.time_text;
        t.ticket = leg.order;
        t.sl = leg.sl;
        t.tp = leg.tp;
      }
      weighted += leg.price * take;
      matched += take;
      // The entry's commission goes with the part of it that closes here.
      if (leg.lots_at_open > 0) t.commission += leg.commission * take / leg.lots_at_open;
      leg.lots -= take;
      remaining -= take;
      if (leg.lots <= 1e-9) legs.pop_front();
    }
    if (matched > 0) t.open_price = weighted / matched;
    const bool reversal = dir == "in/out" || dir == "inout";
    if (reversal && matched > 0) t.lots = matched;  // the rest of the deal opens a new position
    if (t.open_time_text.empty()) {                 // opened before the report begins
      t.open_time_text = t.close_time_text;
      t.open_price = t.close_price;
      t.ticket = deals.cell(*r, 7);
    }
    t.profit_net = t.profit + t.commission + t.swap;
    t.open_time = to_utc(t.open_time_text, options);
    t.close_time = to_utc(t.close_time_text, options);
    out.trades.push_back(std::move(t));
    // A reversal opens the remainder on the other side.
    if (reversal && remaining > 1e-9) open_leg(*r, type, remaining);
  }
  for (const auto& [symbol_side, legs] : open) out.open_positions += legs.size();
  return std::nullopt;
}

// History reports list no row for the money on the account before their first deal; only that
// deal's balance column shows it, after the deal's own amounts.
void read_opening_balance(const Table& deals, const ImportOptions& options, ImportedReport& out) {
  if (deals.rows.empty()) return;
  auto when = [&](const GridRow* r) { return parse_report_time(deals.cell(*r, 0)).value_or(0); };
  const GridRow* earliest = deals.rows.front();
  for (const GridRow* r : deals.rows)
    if (when(r) < when(earliest)) earliest = r;
  const GridRow& first = *earliest;
  const DealCols d{deals.cols.size()};
  const auto balance = parse_number(deals.cell(first, d.profit() + 1));
  if (!balance) return;
  const double moved = num(deals.cell(first, d.profit())) + num(deals.cell(first, d.swap())) +
                       deal_commission(deals, first);
  const double opening = std::round((*balance - moved) * 100.0) / 100.0;
  if (!std::isfinite(opening) || opening == 0.0) return;
  CashFlow cf;
  cf.row = first.number;
  cf.time_text = deals.cell(first, 0);
  // A second before the first deal, so the balance path starts from it.
  cf.time = to_utc(cf.time_text, options) - 1;
  cf.amount = opening;
  cf.kind = "opening_balance";
  cf.comment = "报告首笔成交前的余额";
  out.opening_balance = std::move(cf);
}

Expected<ImportedReport, ImportError> read_mt5(const Grid& grid, bool tester,
                                               std::string source_type,
                                               const ImportOptions& options) {
  ImportedReport r;
  r.source_type = std::move(source_type);
  r.summary.report_type = tester ? "mt5_strategy_tester" : "mt5_history";
  r.summary.report_label = grid.title;
  read_summary(grid, tester, r.summary);

  const std::vector<Table> tables = find_tables(grid);
  const Table *closed = nullptr, *deals = nullptr, *orders = nullptr;
  for (const Table& t : tables) {
    switch (t.kind) {
      case TableKind::ClosedPositions:
        if (!closed) closed = &t;
        break;
      case TableKind::Deals:
        if (!deals) deals = &t;
        break;
      case TableKind::Orders:
        if (!orders) orders = &t;
        for (const GridRow* row : t.rows) {
          const std::string state = ascii_lower(t.cell(*row, 9));
          if (state == "canceled" || state == "cancelled" || state == "expired")
            ++r.cancelled_orders;
        }
        break;
      case TableKind::OpenPositions:
        if (!tester) r.open_positions += t.rows.size();
        break;
      case TableKind::Unknown:
        break;
    }
  }
  if (!closed && !deals) return unsupported_format_error("MT5");
  if (deals) read_cash_flows(*deals, options, r);
  if (deals && !tester) read_opening_balance(*deals, options, r);
  if (closed) {
    read_closed_positions(*closed, options, r);
  } else if (auto fault = trades_from_deals(*deals, orders, options, r)) {
    return *fault;
  }
  if (tester && !r.summary.initial_deposit && !r.cash_flows.empty())
    r.summary.initial_deposit = r.cash_flows.front().amount;
  if (r.trades.empty()) return empty_trades_error();
  return r;
}

}  // namespace

Expected<ImportedReport, ImportError> import_mt5_html(std::span<const std::byte> bytes, bool tester,
                                                      const ImportOptions& options) {
  const DecodedText text = decode_to_utf8(bytes);
  auto doc = read_html_tables(text.utf8);
  if (!doc) return doc.error();
  auto grid = grid_from_html(*doc, text.utf8.size());
  if (!grid) return grid.error();
  return read_mt5(*grid, tester, tester ? "mt5_strategy_tester_html" : "mt5_html", options);
}

Expected<ImportedReport, ImportError> import_mt5_xlsx(std::span<const std::byte> bytes, bool tester,
                                                      const ImportOptions& options) {
  auto sheets =
      read_xlsx(bytes, XlsxLimits{options.max_xlsx_part_bytes, options.max_xlsx_total_bytes});
  if (!sheets) return sheets.error();
  auto grid = grid_from_xlsx(*sheets);
  if (!grid) return grid.error();
  return read_mt5(*grid, tester, tester ? "mt5_strategy_tester_xlsx" : "mt5_xlsx", options);
}

}  // namespace kovra::engine::importers
