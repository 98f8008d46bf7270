// The MT4 account statement, plain and detailed, with or without magic/comment sub-rows, with
// English labels or with every label translated by the broker.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "import_errors.hpp"
#include "mt4_report.hpp"
#include "report_values.hpp"
#include "server_time.hpp"

namespace kovra::engine::importers::mt4 {
namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "Account: 8165516", "口座番号：5012345": the text after the label's first colon, ASCII or
// full-width (a leverage of "1:200" keeps its own).
std::string labelled_value(std::string_view cell) {
  const std::size_t ascii = cell.find(':');
  const std::size_t wide = cell.find("\xEF\xBC\x9A");
  if (wide < ascii) return std::string(trim(cell.substr(wide + 3)));
  if (ascii == std::string_view::npos) return {};
  return std::string(trim(cell.substr(ascii + 1)));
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

// The sections, in the order the terminal always writes them; a plain statement stops after
// the summary.
enum class Section { None, Closed, Open, Working, Summary, Details };
constexpr std::array kSectionOrder = {Section::Closed, Section::Open, Section::Working,
                                      Section::Summary, Section::Details};

// A section's title: a row of one cell. Under a column heading such a row is the table's
// "No transactions" line instead.
bool title_row(const HtmlRow& row) { return row.cells.size() == 1 && !row.cells[0].text.empty(); }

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

// Translated headings name no column we know: the terminal's order, with or without Taxes.
StatementColumns columns_by_place(const HtmlRow& row) {
  StatementColumns c;
  if (row.cells.size() == 13) {
    c.taxes.reset();
    c.swap = 11;
    c.profit = 12;
  }
  return c;
}

std::string_view cell_text(const HtmlRow& row, std::size_t i) {
  return i < row.cells.size() ? std::string_view(row.cells[i].text) : std::string_view();
}

// The head line's fields: "Account:", "Name:", "Currency:", then "Leverage:" when the broker
// prints it, and the report's date last.
enum class HeadField { Account, Name, Currency, Leverage, None };

HeadField english_head_field(std::string_view cell) {
  if (starts_with(cell, "Account:")) return HeadField::Account;
  if (starts_with(cell, "Name:")) return HeadField::Name;
  if (starts_with(cell, "Currency:")) return HeadField::Currency;
  if (starts_with(cell, "Leverage:")) return HeadField::Leverage;
  return HeadField::None;
}

HeadField head_field_by_place(std::size_t i, std::size_t cells) {
  if (i < 3) return static_cast<HeadField>(i);
  return i == 3 && cells >= 5 ? HeadField::Leverage : HeadField::None;
}

void read_statement_header(const HtmlDocument& doc, StatementLabels labels, ReportSummary& s) {
  for (const HtmlRow& row : doc.rows) {
    if (labels == StatementLabels::Translated && (row.cells.size() < 4 || title_row(row))) break;
    bool any = false;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const std::string_view t = row.cells[i].text;
      const HeadField field = labels == StatementLabels::English
                                  ? english_head_field(t)
                                  : head_field_by_place(i, row.cells.size());
      any = any || field != HeadField::None;
      if (field == HeadField::Account)
        s.account_number = labelled_value(t);
      else if (field == HeadField::Name)
        s.account_name = labelled_value(t);
      else if (field == HeadField::Currency)
        s.currency = labelled_value(t);
      else if (field == HeadField::Leverage) {
        const std::string lev = labelled_value(t);
        if (const std::size_t colon = lev.find(':'); colon != std::string::npos)
          if (auto v = parse_number(lev.substr(colon + 1)); v && *v >= 1 && *v < 1e9)
            s.leverage = static_cast<std::int64_t>(*v);
      }
    }
    if (any) break;
  }
  if (!doc.bold_texts.empty()) s.broker = doc.bold_texts.front();
}

// The printed figures we keep, each with its English label and its place: the label's cell
// in the n-th label/value row of its block (spacer and picture rows not counted).
enum class Figure { ClosedPl, GrossProfit, GrossLoss, NetProfit, MaxDrawdown, TotalTrades };
struct FigurePlace {
  Figure figure;
  std::string_view label;
  Section block;
  std::size_t row, cell;
};
constexpr FigurePlace kFigures[] = {
    {Figure::ClosedPl, "closed trade p/l:", Section::Summary, 1, 0},
    {Figure::GrossProfit, "gross profit:", Section::Details, 0, 0},
    {Figure::GrossLoss, "gross loss:", Section::Details, 0, 2},
    {Figure::NetProfit, "total net profit:", Section::Details, 0, 4},
    {Figure::MaxDrawdown, "maximal drawdown:", Section::Details, 2, 2},
    {Figure::TotalTrades, "total trades:", Section::Details, 3, 0},
};

struct PrintedFigures {
  std::optional<double> closed_pl, total_net;
};

void take_figure(Figure f, std::string_view value, PrintedFigures& printed, ReportSummary& s) {
  switch (f) {
    case Figure::ClosedPl:
      printed.closed_pl = parse_number(value);
      break;
    case Figure::NetProfit:
      printed.total_net = parse_number(value);
      break;
    case Figure::GrossProfit:
      s.gross_profit = parse_number(value);
      break;
    case Figure::GrossLoss:
      // Statements print the loss unsigned; keep it as a negative amount.
      if (auto v = parse_number(value)) s.gross_loss = -std::fabs(*v);
      break;
    case Figure::TotalTrades:
      s.total_trades = as_int64(parse_number(value));
      break;
    case Figure::MaxDrawdown:
      read_drawdown(value, s);
      break;
  }
}

// The figures of one label/value row of the summary or the details.
void read_figure_row(const HtmlRow& row, Section block, std::size_t place, StatementLabels labels,
                     PrintedFigures& printed, ReportSummary& s) {
  for (const FigurePlace& f : kFigures) {
    if (labels == StatementLabels::English) {
      for (std::size_t i = 0; i + 1 < row.cells.size(); ++i)
        if (ascii_lower(row.cells[i].text) == f.label)
          take_figure(f.figure, row.cells[i + 1].text, printed, s);
    } else if (f.block == block && f.row == place && f.cell + 1 < row.cells.size()) {
      take_figure(f.figure, row.cells[f.cell + 1].text, printed, s);
    }
  }
}

Section english_section(std::string_view title) {
  if (title == "Closed Transactions:") return Section::Closed;
  if (title == "Open Trades:") return Section::Open;
  if (title == "Working Orders:") return Section::Working;
  if (title == "Summary:") return Section::Summary;
  if (title == "Details:") return Section::Details;
  return Section::None;
}

// Follows the sections row by row: English titles by name, translated ones by their order. A
// section's title and its column heading are consumed here, the closed transactions' heading
// giving their columns.
class SectionReader {
 public:
  explicit SectionReader(StatementLabels labels) : english_(labels == StatementLabels::English) {}

  Section section() const { return section_; }
  // The place of a label/value row in the current block.
  std::size_t next_figure_row() { return figure_rows_++; }

  // True when the row holds nothing more to read: a title, a heading, a line of one cell.
  bool consume(const HtmlRow& row, StatementColumns& cols) {
    const std::string_view first = row.cells[0].text;
    const bool was_under_heading = std::exchange(under_heading_, false);
    if (english_) {
      if (row.cells.size() == 1 || (row.cells.size() <= 2 && first.ends_with(":")))
        if (const Section s = english_section(first); s != Section::None) enter(s);
      if (first == "Ticket") {
        if (section_ == Section::Closed) cols = columns_from_header(row);
        return true;
      }
      return row.cells.size() == 1;
    }
    if (title_row(row) && !was_under_heading && seen_ < kSectionOrder.size()) {
      enter(kSectionOrder[seen_++]);
      heading_next_ =
          section_ == Section::Closed || section_ == Section::Open || section_ == Section::Working;
      return true;
    }
    if (std::exchange(heading_next_, false)) {
      if (section_ == Section::Closed) cols = columns_by_place(row);
      under_heading_ = true;
      return true;
    }
    return row.cells.size() == 1;
  }

 private:
  void enter(Section s) {
    section_ = s;
    figure_rows_ = 0;
  }

  bool english_;
  Section section_ = Section::None;
  std::size_t seen_ = 0, figure_rows_ = 0;
  bool heading_next_ = false, under_heading_ = false;
};

}  // namespace

std::optional<StatementLabels> statement_labels(const HtmlDocument& doc) {
  for (const HtmlRow& row : doc.rows)
    if (row.cells.size() == 1 && row.cells[0].text == "Closed Transactions:")
      return StatementLabels::English;
  // Translated: the first section title stands over the closed transactions' column heading.
  for (std::size_t i = 0; i + 1 < doc.rows.size(); ++i) {
    if (!title_row(doc.rows[i])) continue;
    const HtmlRow& heading = doc.rows[i + 1];
    if (heading.cells.size() >= 13 && !is_integer_text(heading.cells[0].text))
      return StatementLabels::Translated;
    break;
  }
  return std::nullopt;
}

Expected<ImportedReport, ImportError> read_statement(const HtmlDocument& doc,
                                                     StatementLabels labels,
                                                     const ImportOptions& options) {
  ImportedReport r;
  r.source_type = "mt4_html";
  r.summary.report_type = "mt4_statement";
  r.summary.report_label = doc.title;
  read_statement_header(doc, labels, r.summary);

  SectionReader sections(labels);
  StatementColumns cols;
  PrintedFigures printed;
  ImportedTrade* last_trade = nullptr;

  for (std::size_t index = 0; index < doc.rows.size(); ++index) {
    const HtmlRow& row = doc.rows[index];
    const std::size_t row_number = index + 1;
    if (row.cells.empty() || sections.consume(row, cols)) continue;
    const std::string_view first = row.cells[0].text;
    const Section section = sections.section();
    if (section == Section::Summary || section == Section::Details) {
      read_figure_row(row, section, sections.next_figure_row(), labels, printed, r.summary);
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

  r.summary.net_profit = printed.total_net ? printed.total_net : printed.closed_pl;
  if (r.trades.empty()) return empty_trades_error();
  // A history saved newest first is read oldest first, so trades closed in the same second
  // keep the order in which they were made.
  if (r.trades.front().close_time > r.trades.back().close_time) {
    std::reverse(r.trades.begin(), r.trades.end());
    std::reverse(r.cash_flows.begin(), r.cash_flows.end());
  }
  return r;
}

}  // namespace kovra::engine::importers::mt4
