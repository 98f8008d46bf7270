// The MT4 account statement, plain and detailed, with or without magic/comment sub-rows.
#include <cmath>

#include "import_errors.hpp"
#include "mt4_report.hpp"
#include "report_values.hpp"
#include "server_time.hpp"

namespace kovra::engine::importers::mt4 {
namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string after_label(std::string_view text, std::string_view label) {
  return std::string(trim(text.substr(label.size())));
}

// "#16384 comment" in a title attribute: the magic number and the rest.
void split_title(std::string_view title, std::optional<std::int64_t>& magic, std::string& comment) {
  title = trim(title);
  if (title.size() > 1 && title[0] == '#') {
    std::size_t i = 1;
    while (i < title.size() && title[i] >= '0' && title[i] <= '9') ++i;
    if (i > 1 && (i == title.size() || title[i] == ' ') && i < 19) {
      magic = std::stoll(std::string(title.substr(1, i - 1)));
      comment = std::string(trim(title.substr(i)));
      return;
    }
  }
  comment = std::string(title);
}

std::string cash_kind(std::string_view type, std::string_view comment, double amount) {
  if (type == "credit") return "credit";
  const std::string c = ascii_lower(comment);
  if (c.find("financ") != std::string::npos) return "financing";
  if (c.find("transfer") != std::string::npos || starts_with(c, "it ") ||
      c.find("autotrf") != std::string::npos)
    return "transfer";
  if (c.find("withdraw") != std::string::npos) return "withdrawal";
  if (c.find("deposit") != std::string::npos) return "deposit";
  return amount < 0 ? "withdrawal" : "deposit";
}

struct StatementColumns {
  std::size_t ticket = 0, open_time = 1, type = 2, size = 3, item = 4, open_price = 5, sl = 6,
              tp = 7, close_time = 8, close_price = 9, commission = 10;
  std::optional<std::size_t> taxes = 11;
  std::size_t swap = 12, profit = 13;
};

StatementColumns columns_from_header(const HtmlRow& row) {
  StatementColumns c;
  bool first_price = true;
  c.taxes.reset();
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    const std::string h = ascii_lower(row.cells[i].text);
    if (h == "ticket")
      c.ticket = i;
    else if (h == "open time")
      c.open_time = i;
    else if (h == "type")
      c.type = i;
    else if (h == "size")
      c.size = i;
    else if (h == "item")
      c.item = i;
    else if (h == "price")
      (first_price ? c.open_price : c.close_price) = i, first_price = false;
    else if (h == "s / l" || h == "s/l")
      c.sl = i;
    else if (h == "t / p" || h == "t/p")
      c.tp = i;
    else if (h == "close time")
      c.close_time = i;
    else if (h == "commission")
      c.commission = i;
    else if (h == "taxes")
      c.taxes = i;
    else if (h == "swap")
      c.swap = i;
    else if (h == "profit")
      c.profit = i;
  }
  return c;
}

std::string_view cell_text(const HtmlRow& row, std::size_t i) {
  return i < row.cells.size() ? std::string_view(row.cells[i].text) : std::string_view();
}

void read_statement_header(const HtmlDocument& doc, ReportSummary& s) {
  for (const HtmlRow& row : doc.rows) {
    bool any = false;
    for (const HtmlCell& c : row.cells) {
      const std::string_view t = c.text;
      if (starts_with(t, "Account:"))
        s.account_number = after_label(t, "Account:"), any = true;
      else if (starts_with(t, "Name:"))
        s.account_name = after_label(t, "Name:"), any = true;
      else if (starts_with(t, "Currency:"))
        s.currency = after_label(t, "Currency:"), any = true;
      else if (starts_with(t, "Leverage:")) {
        const std::string lev = after_label(t, "Leverage:");
        if (const std::size_t colon = lev.find(':'); colon != std::string::npos)
          if (auto v = parse_number(lev.substr(colon + 1)); v && *v >= 1 && *v < 1e9)
            s.leverage = static_cast<std::int64_t>(*v);
        any = true;
      }
    }
    if (any) break;
  }
  if (!doc.bold_texts.empty()) s.broker = doc.bold_texts.front();
}

}  // namespace

bool english_statement(const HtmlDocument& doc) {
  for (const HtmlRow& row : doc.rows)
    if (row.cells.size() == 1 && row.cells[0].text == "Closed Transactions:") return true;
  return false;
}

Expected<ImportedReport, ImportError> read_statement(const HtmlDocument& doc,
                                                     const ImportOptions& options) {
  ImportedReport r;
  r.source_type = "mt4_html";
  r.summary.report_type = "mt4_statement";
  r.summary.report_label = doc.title;
  read_statement_header(doc, r.summary);

  enum class Section { None, Closed, Open, Working, Summary, Details };
  Section section = Section::None;
  StatementColumns cols;
  std::optional<double> closed_pl_summary, total_net;
  ImportedTrade* last_trade = nullptr;

  for (std::size_t index = 0; index < doc.rows.size(); ++index) {
    const HtmlRow& row = doc.rows[index];
    const std::size_t row_number = index + 1;
    if (row.cells.empty()) continue;
    const std::string_view first = row.cells[0].text;
    if (row.cells.size() == 1 || (row.cells.size() <= 2 && first.ends_with(":"))) {
      if (first == "Closed Transactions:")
        section = Section::Closed;
      else if (first == "Open Trades:")
        section = Section::Open;
      else if (first == "Working Orders:")
        section = Section::Working;
      else if (first == "Summary:")
        section = Section::Summary;
      else if (first == "Details:")
        section = Section::Details;
      if (row.cells.size() == 1) continue;
    }
    if (first == "Ticket") {
      if (section == Section::Closed) cols = columns_from_header(row);
      continue;
    }
    if (section == Section::Summary || section == Section::Details) {
      for (std::size_t i = 0; i + 1 < row.cells.size(); ++i) {
        const std::string label = ascii_lower(row.cells[i].text);
        const std::string_view value = row.cells[i + 1].text;
        if (label == "closed trade p/l:")
          closed_pl_summary = parse_number(value);
        else if (label == "total net profit:")
          total_net = parse_number(value);
        else if (label == "gross profit:")
          r.summary.gross_profit = parse_number(value);
        else if (label == "gross loss:") {
          // Statements print the loss unsigned; keep it as a negative amount.
          if (auto v = parse_number(value)) r.summary.gross_loss = -std::fabs(*v);
        } else if (label == "total trades:") {
          r.summary.total_trades = as_int64(parse_number(value));
        } else if (label == "maximal drawdown:") {
          read_drawdown(value, r.summary);
        }
      }
      continue;
    }

    // Magic/comment sub-row of the newer layout: a 9-wide spacer, the magic, the comment.
    if (row.cells[0].colspan >= 8 && row.cells.size() >= 2 && row.cells.size() <= 4) {
      if (section == Section::Closed && last_trade && is_integer_text(row.cells[1].text)) {
        last_trade->magic = std::stoll(std::string(trim(row.cells[1].text)).substr(0, 18));
        if (row.cells.size() >= 3 && last_trade->comment.empty())
          last_trade->comment = std::string(trim(row.cells[2].text));
      }
      continue;
    }
    if (row.cells.size() < 4 || !is_integer_text(first)) continue;
    const std::string type = ascii_lower(cell_text(row, cols.type));

    if (section == Section::Open) {
      if (type == "buy" || type == "sell") ++r.open_positions;
      continue;
    }
    if (section != Section::Closed) continue;
    last_trade = nullptr;

    if (type == "balance" || type == "credit") {
      CashFlow cf;
      cf.row = row_number;
      cf.time_text = std::string(cell_text(row, cols.open_time));
      cf.time = to_utc(parse_report_time(cf.time_text), options);
      cf.amount = amount_or_zero(row.cells.back().text);
      cf.comment = row.cells.size() > 3 ? row.cells[3].text : row.cells[0].title;
      cf.kind = cash_kind(type, cf.comment, cf.amount);
      r.cash_flows.push_back(std::move(cf));
      continue;
    }
    if (type != "buy" && type != "sell") {
      if (type.find("limit") != std::string::npos || type.find("stop") != std::string::npos)
        ++r.cancelled_orders;
      continue;
    }
    if (row.cells.size() < 13) return malformed_report_error("Closed Transactions");
    ImportedTrade t;
    t.row = row_number;
    t.ticket = std::string(first);
    t.side = type;
    t.symbol = std::string(cell_text(row, cols.item));
    t.lots = required_number(cell_text(row, cols.size));
    t.open_time_text = std::string(cell_text(row, cols.open_time));
    t.close_time_text = std::string(cell_text(row, cols.close_time));
    const auto ot = parse_report_time(t.open_time_text);
    const auto ct = parse_report_time(t.close_time_text);
    if (!ot || !ct) return invalid_value_error(t.row, t.ticket, "开仓或平仓时间无法识别");
    t.open_time = to_utc(ot, options);
    t.close_time = to_utc(ct, options);
    t.open_price = amount_or_zero(cell_text(row, cols.open_price));
    t.close_price = amount_or_zero(cell_text(row, cols.close_price));
    t.sl = price_level(cell_text(row, cols.sl));
    t.tp = price_level(cell_text(row, cols.tp));
    t.commission = amount_or_zero(cell_text(row, cols.commission));
    // Taxes are charged like commission; keeping them there keeps profit_net equal to the
    // statement's "Commission + Swap + Profit + Taxes".
    if (cols.taxes) t.commission += amount_or_zero(cell_text(row, *cols.taxes));
    t.swap = amount_or_zero(cell_text(row, cols.swap));
    t.profit = required_number(cell_text(row, cols.profit));
    t.profit_net = t.profit + t.commission + t.swap;
    split_title(row.cells[0].title, t.magic, t.comment);
    r.trades.push_back(std::move(t));
    last_trade = &r.trades.back();
  }

  r.summary.net_profit = total_net ? total_net : closed_pl_summary;
  if (r.trades.empty()) return empty_trades_error();
  return r;
}

}  // namespace kovra::engine::importers::mt4
