// The HTML report of a selection, from a fixed set of templates.
#include "analysis/report_html.hpp"

#include <charconv>

#include "common/time_text.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// A figure of the metrics: numbers with two decimals, missing or null as a dash.
std::string figure(const Json& metrics, const char* key, const char* suffix = "") {
  // On a metrics value that is not an object, such as null, find returns end, so the figure
  // becomes a dash instead of an exception.
  auto it = metrics.find(key);
  if (it == metrics.end() || !it->is_number()) return "—";
  // Integers are told apart first so that counts keep no decimals: 12 prints as "12", while 12.5
  // goes on to fixed_text and prints as "12.50".
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>()) + suffix;
  return fixed_text(it->get<double>(), 2) + suffix;
}

// Escapes both cells itself, so callers pass plain text; text escaped beforehand would show its
// entities to the reader.
void row(std::string& out, std::string_view label, const std::string& value) {
  out += "<tr><th>";
  out += html_escape(label);
  out += "</th><td>";
  out += html_escape(value);
  out += "</td></tr>\n";
}

void key_figures(std::string& out, const ReportInput& in) {
  const Json m = shown_metrics(in.metrics);
  // The leading space separates number and unit, as in "1234.50 USD". The percent rows append "%"
  // straight to the number and scale nothing, so those metrics must already be percentages.
  const std::string cur = " " + in.currency;
  out += "<h2>核心指标</h2>\n<table class=\"figures\">\n";
  row(out, "交易笔数", figure(m, "trade_count"));
  row(out, "净利润", figure(m, "net_profit", cur.c_str()));
  row(out, "毛利润", figure(m, "gross_profit", cur.c_str()));
  row(out, "毛亏损", figure(m, "gross_loss", cur.c_str()));
  row(out, "胜率", figure(m, "win_rate", "%"));
  row(out, "盈利因子", figure(m, "profit_factor"));
  row(out, "期望值", figure(m, "expectancy", cur.c_str()));
  row(out, "平均盈利", figure(m, "avg_win", cur.c_str()));
  row(out, "平均亏损", figure(m, "avg_loss", cur.c_str()));
  row(out, "最大单笔盈利", figure(m, "largest_win", cur.c_str()));
  row(out, "最大单笔亏损", figure(m, "largest_loss", cur.c_str()));
  row(out, "最大回撤", figure(m, "max_drawdown_abs", cur.c_str()));
  row(out, "最大回撤 %", figure(m, "max_drawdown_pct", "%"));
  row(out, "夏普比率", figure(m, "sharpe"));
  row(out, "索提诺比率", figure(m, "sortino"));
  row(out, "恢复因子", figure(m, "recovery_factor"));
  row(out, "初始资金", figure(m, "initial_balance", cur.c_str()));
  row(out, "期末资金", figure(m, "final_balance", cur.c_str()));
  out += "</table>\n";
}

}  // namespace

// std::to_chars ignores the locale, so the decimal separator is a point on every machine. It
// writes no terminator, hence the string ends at r.ptr: 3.14159 with 2 digits gives "3.14".
std::string fixed_text(double v, int digits) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  return std::string(buf, r.ptr);
}

void append_monthly_table(std::string& out, const Json& monthly) {
  out += "<h2>月度盈亏</h2>\n<table class=\"monthly\">\n<tr><th>年份</th>";
  for (int m = 1; m <= 12; ++m) out += "<th>" + std::to_string(m) + "月</th>";
  out += "<th>全年</th></tr>\n";
  // Without an object, or without a matrix in it, the list is empty and the table consists of its
  // header row alone.
  const Json matrix = monthly.is_object() ? monthly.value("matrix", Json::array()) : Json::array();
  for (const auto& year : matrix) {
    // Twelve fixed slots keep the columns aligned: a month without a usable figure stays an empty
    // cell, and if a month occurs twice the later figure wins.
    std::string cells[12];
    for (const auto& c : year.value("cells", Json::array())) {
      const int month = c.value("month", 0);
      // The range test guards the index below; a cell without a month reads as 0 and is skipped.
      if (month >= 1 && month <= 12 && c.contains("pnl") && c["pnl"].is_number()) {
        cells[month - 1] = fixed_text(c["pnl"].get<double>(), 2);
      }
    }
    out += "<tr><th>" + html_escape(year.contains("year") ? year["year"].dump() : "") + "</th>";
    for (const auto& c : cells) out += "<td>" + html_escape(c) + "</td>";
    const Json total = year.value("year_pnl", Json());
    out += "<td>" + (total.is_number() ? fixed_text(total.get<double>(), 2) : std::string()) +
           "</td></tr>\n";
  }
  out += "</table>\n";
}

void append_trade_table(std::string& out, const store::TradeFrame& f) {
  out +=
      "<h2>交易明细</h2>\n<table class=\"trades\">\n<tr><th>订单号</th><th>品种</th>"
      "<th>方向</th><th>手数</th><th>开仓时间</th><th>平仓时间</th><th>净盈亏</th></tr>\n";
  // Rows follow the frame's order from its start: of 6200 trades the first 5000 are listed, and
  // the note under the table gives both numbers.
  const std::size_t n = f.size() < kMaxReportTrades ? f.size() : kMaxReportTrades;
  for (std::size_t i = 0; i < n; ++i) {
    out += "<tr><td>" + html_escape(f.ticket(i)) + "</td><td>" + html_escape(f.symbol_of(i)) +
           "</td><td>" + html_escape(f.side_of(i)) + "</td><td>" + fixed_text(f.lots[i], 2) +
           "</td><td>" + format_utc(f.open_time[i]) + "</td><td>" + format_utc(f.close_time[i]) +
           "</td><td>" + fixed_text(f.profit_net[i], 2) + "</td></tr>\n";
  }
  out += "</table>\n";
  if (f.size() > n) {
    out += "<p class=\"note\">仅列出前 " + std::to_string(n) + " 笔，共 " +
           std::to_string(f.size()) + " 笔。</p>\n";
  }
}

// Works in one pass, so an ampersand it inserts is not escaped again; running it twice on the same
// text would do that. Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string report_head(std::string_view title, std::string_view extra_style) {
  // The policy lets nothing but inline styles through, so an addition that needs a script, an
  // image or a font file would not load.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\">\n<title>" +
      html_escape(title) +
      "</title>\n<style>\nbody{font-family:sans-serif;margin:2em;color:#222}"
      "table{border-collapse:collapse;margin-bottom:1.5em}"
      "th,td{border:1px solid #ccc;padding:4px 8px;text-align:right}"
      "th{background:#f4f4f4}.figures th{text-align:left}.note{color:#666}\n";
  // Comes after the base rules, so an extra rule of equal specificity overrides them.
  out += extra_style;
  out += "</style>\n</head>\n<body>\n";
  return out;
}

std::string render_report_html(const ReportInput& in) {
  // The label goes in unescaped because report_head escapes the whole title.
  std::string out = report_head("Kovra 交易报告 - " + in.scope_label);
  out += "<h1>Kovra 交易报告</h1>\n<p>范围：" + html_escape(in.scope_label) +
         "</p>\n<p>生成时间：" + html_escape(in.generated_at) + "</p>\n";
  key_figures(out, in);
  // Every name other than "summary" gets the monthly table, so the name has to be checked
  // beforehand, as render in reports.cpp does. "trades" without a frame gives the standard report.
  if (in.template_name != "summary") append_monthly_table(out, in.monthly);
  if (in.template_name == "trades" && in.trades != nullptr) append_trade_table(out, *in.trades);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace kovra::engine::analysis
