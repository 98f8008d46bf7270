// MT4 HTML exports: the strategy tester report in any terminal language, and the choice
// between it and the account statement.
#include <map>
#include <optional>

#include "format_importers.hpp"
#include "import_errors.hpp"
#include "mt4_report.hpp"
#include "report_values.hpp"
#include "server_time.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace mt4 {

// Accepts unsigned digits only: "42" passes, while "", "-5" and "4.0" do not. Length is not
// limited, so callers that convert the text with stoll first cut it to 18 digits, which fit in 64
// bits.
bool is_integer_text(std::string_view s) {
  s = trim(s);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Splits at the first parenthesis and lets a trailing percent sign on the outer part decide which
// half is which. "808.30 (6.34%)" has its money outside, "6.93% (781.31)" inside. Without a
// parenthesis nothing is set, and a half that does not parse leaves its field as it was.
void read_drawdown(std::string_view text, ReportSummary& s) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return;
  std::string_view first = trim(text.substr(0, open));
  std::string_view second = text.substr(open + 1);
  second = trim(second.substr(0, second.find(')')));
  const bool first_is_percent = !first.empty() && first.back() == '%';
  auto money = parse_number(first_is_percent ? second : first);
  auto pct = parse_number(first_is_percent ? first : second);
  if (money) s.max_drawdown = money;
  if (pct) s.max_drawdown_percent = pct;
}

// A missing time turns into 0 before the shift and can't be told from a real one afterwards, so
// trades test for absence before calling this.
std::int64_t to_utc(std::optional<std::int64_t> t, const ImportOptions& o) {
  return server_to_utc(t.value_or(0), o);
}

}  // namespace mt4

namespace {

using mt4::is_integer_text;
using mt4::read_drawdown;
using mt4::to_utc;

// Tester summary: blocks of label/value rows split by spacer rows, in a fixed order whatever
// the terminal language: deposit; net, gross profit, gross loss; factor; drawdowns; then trades.
void read_tester_summary(const std::vector<HtmlRow>& rows, std::size_t end, ReportSummary& s) {
  std::size_t i = 0;
  // Looks for the deposit row by its shape, since labels vary by language: six cells, a number in
  // the second, the third and fourth empty, the fifth filled. Symbol and period are picked up from
  // the first two rows on the way.
  for (; i < end; ++i) {
    const HtmlRow& row = rows[i];
    if (row.cells.size() >= 2 && i == 0)
      s.symbol = std::string(trim(row.cells[1].text.substr(0, row.cells[1].text.find(' '))));
    if (row.cells.size() >= 2 && i == 1) s.period = row.cells[1].text;
    if (row.cells.size() == 6 && parse_number(row.cells[1].text) && row.cells[2].text.empty() &&
        row.cells[3].text.empty() && !row.cells[4].text.empty())
      break;
  }
  // Covers both a deposit row that was not found (i equals end) and a summary too short for the
  // fixed offsets below. The money figures then stay unset.
  if (i + 3 >= end) return;
  s.initial_deposit = parse_number(rows[i].cells[1].text);
  const HtmlRow& totals = rows[i + 1];
  if (totals.cells.size() >= 6) {
    s.net_profit = parse_number(totals.cells[1].text);
    s.gross_profit = parse_number(totals.cells[3].text);
    s.gross_loss = parse_number(totals.cells[5].text);
  }
  // Offsets count from the deposit row: +1 totals, +2 the factor row, which is skipped, +3
  // drawdowns.
  const HtmlRow& dd = rows[i + 3];
  if (dd.cells.size() >= 4) read_drawdown(dd.cells[3].text, s);
  for (std::size_t k = i + 4; k < end; ++k) {
    const HtmlRow& row = rows[k];
    // The first labelled row whose value is a whole number is the trade count; rows with an empty
    // first cell are passed over.
    if (row.cells.size() >= 2 && !row.cells[0].text.empty() && is_integer_text(row.cells[1].text)) {
      s.total_trades = std::stoll(std::string(trim(row.cells[1].text)).substr(0, 18));
      break;
    }
  }
}

// The deal list starts at a 10-column header whose first cell is "#" (or "№").
std::optional<std::size_t> tester_deals_header(const HtmlDocument& doc) {
  // The index returned both ends the summary scan and starts the deal scan, so the two never read
  // the same row.
  for (std::size_t i = 0; i < doc.rows.size(); ++i) {
    const HtmlRow& row = doc.rows[i];
    if (row.cells.size() == 10 && (row.cells[0].text == "#" || row.cells[0].text == "№")) return i;
  }
  return std::nullopt;
}

// Pairs rows by order number: an opening row is stored in legs, and a later closing row looks it
// up and becomes a trade. Side, open time and open price come from the leg; lots, close price,
// levels and profit from the closing row.
Expected<ImportedReport, ImportError> read_tester(const HtmlDocument& doc, std::size_t header,
                                                  const ImportOptions& options) {
  ImportedReport r;
  r.source_type = "mt4_html";
  r.summary.report_type = "mt4_strategy_tester";
  r.summary.report_label = doc.title;
  read_tester_summary(doc.rows, header, r.summary);

  struct OpenLeg {
    std::string side;
    std::string time_text;
    double price = 0.0;
    double lots = 0.0;
  };
  std::map<std::string, OpenLeg> legs;
  // A swap open row does not name a side, so it is carried over from the latest swap close, which
  // has to come earlier in the list.
  std::string last_swap_closed_side;
  for (std::size_t i = header + 1; i < doc.rows.size(); ++i) {
    const HtmlRow& row = doc.rows[i];
    // Eight cells are enough for the stop and target read below; the profit cell has its own
    // check.
    if (row.cells.size() < 8 || !is_integer_text(row.cells[0].text)) continue;
    const std::string type = ascii_lower(row.cells[2].text);
    const std::string order = std::string(trim(row.cells[3].text));
    const std::string time = row.cells[1].text;
    const double lots = required_number(row.cells[4].text);
    const double price = amount_or_zero(row.cells[5].text);
    // A number in the profit cell marks a close, not the type word, so stops, targets and manual
    // closes share one path.
    const bool closes = row.cells.size() >= 10 && parse_number(row.cells[8].text).has_value();
    if (type == "buy" || type == "sell") {
      legs[order] = {type, time, price, lots};
      continue;
    }
    if (type == "swap open") {
      legs[order] = {last_swap_closed_side, time, price, lots};
      continue;
    }
    if (!closes) {
      if (type == "delete") ++r.cancelled_orders;
      continue;
    }
    auto leg = legs.find(order);
    // A close without its opening row means the list is incomplete, so the whole import fails
    // instead of dropping a trade.
    if (leg == legs.end()) return malformed_report_error("order " + order);
    ImportedTrade t;
    // Counts from 1 over all table rows of the document, because 0 means unknown.
    t.row = i + 1;
    t.ticket = order;
    t.side = leg->second.side.empty() ? "buy" : leg->second.side;
    t.symbol = r.summary.symbol;
    t.lots = lots;
    t.open_time_text = leg->second.time_text;
    t.close_time_text = time;
    const auto ot = parse_report_time(t.open_time_text);
    const auto ct = parse_report_time(time);
    if (!ot || !ct) return invalid_value_error(t.row, t.ticket, "开仓或平仓时间无法识别");
    t.open_time = to_utc(ot, options);
    t.close_time = to_utc(ct, options);
    t.open_price = leg->second.price;
    t.close_price = price;
    t.sl = price_level(row.cells[6].text);
    t.tp = price_level(row.cells[7].text);
    // Dereferenced without a test because closes already proved that this cell parses.
    t.profit = *parse_number(row.cells[8].text);
    // Commission and swap stay 0 for tester trades, so net equals profit.
    t.profit_net = t.profit;
    t.comment = type;  // how it closed: s/l, t/p, close, close at stop, swap close
    if (type == "swap close") last_swap_closed_side = t.side;
    r.trades.push_back(std::move(t));
  }
  if (r.trades.empty()) return empty_trades_error();
  return r;
}

}  // namespace

Expected<ImportedReport, ImportError> import_mt4_html(std::span<const std::byte> bytes,
                                                      const ImportOptions& options) {
  const DecodedText text = decode_to_utf8(bytes);
  auto doc = read_html_tables(text.utf8);
  if (!doc) return doc.error();
  // A statement with English labels first: its rows are never a tester's. One translated is
  // told from a tester report by the tester's deal list.
  const auto labels = mt4::statement_labels(*doc);
  const auto deals = tester_deals_header(*doc);
  // This error stands when the document is neither a statement nor a tester report.
  Expected<ImportedReport, ImportError> result = unsupported_format_error("MT4");
  // English labels win even if a deal list is found. Translated labels are recognised by layout
  // alone, so a deal list overrules them: translated with deals goes to read_tester, translated
  // without deals to read_statement.
  if (labels == mt4::StatementLabels::English || (labels && !deals))
    result = mt4::read_statement(*doc, *labels, options);
  else if (deals)
    result = read_tester(*doc, *deals, options);
  // The note says times are kept as printed, which holds only when neither a zone nor an offset
  // was given.
  if (result && options.server_utc_offset_seconds == 0 && options.server_time_zone.empty())
    result->summary.time_zone_notes.push_back("报告时间为经纪商服务器时间，按原样保存。");
  return result;
}

}  // namespace kovra::engine::importers
