// The custom report: a catalogue of report components and quick templates, and the HTML document
// made of the components the user chose, in the order chosen.
#include "analysis/custom_report.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "analysis/report_html.hpp"
#include "common/time_text.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Builds a standalone HTML report from precomputed metrics, a monthly matrix, a drawdown list and
// an optional trade frame. The renderer walks the requested component ids in order and hands one
// shared output string to a section writer for each; the writers append to it and keep no state
// between calls. Number formatting and fallbacks for missing metrics go through a few small
// helpers, so gaps in the JSON show as dashes or neutral defaults. The static tables here supply
// the catalogue and templates that callers can list as JSON, and the ids in them must match the
// renderer's branches.
constexpr std::array<ReportComponent, 8> kComponents = {{
    {"kpi_grid", "核心指标", "metrics"},
    {"advanced_risk", "高级风险指标", "metrics"},
    {"equity_curve", "资金曲线概览", "chart"},
    {"monthly_heatmap", "月度收益热力图", "chart"},
    {"drawdown_table", "回撤分析", "table"},
    {"trade_list", "交易明细", "table"},
    {"ai_summary", "AI 摘要", "ai"},
    {"behavior_patterns", "行为模式", "ai"},
}};

// The order inside a template's list matters, because the renderer writes sections in the order it
// receives ids. Each id here has to be present in kComponents. This list holds every component
// except trade_list, which only kTrades includes.
constexpr std::array<std::string_view, 7> kFull = {
    "kpi_grid",       "advanced_risk", "equity_curve",     "monthly_heatmap",
    "drawdown_table", "ai_summary",    "behavior_patterns"};
constexpr std::array<std::string_view, 2> kQuick = {"kpi_grid", "equity_curve"};
constexpr std::array<std::string_view, 3> kRisk = {"kpi_grid", "advanced_risk", "drawdown_table"};
constexpr std::array<std::string_view, 2> kTrades = {"kpi_grid", "trade_list"};

// Each entry stores a span over one of the arrays above and not a copy, so those arrays need
// static storage for as long as the templates are in use.
const std::array<ReportTemplate, 4> kTemplates = {{
    {"full_analysis", "完整分析", "核心指标、风险、资金曲线、月度收益、回撤与文字结论", kFull},
    {"quick_summary", "快速摘要", "核心指标与资金曲线，适合快速分享", kQuick},
    {"risk_review", "风险复盘", "核心指标、高级风险指标与主要回撤", kRisk},
    {"trade_detail", "交易明细", "核心指标与逐笔交易记录", kTrades},
}};

// Passed to report_head as extra CSS. The good and bad classes are the ones card(), the growth
// figure and the drawdown cells write, so renaming them here means changing those writers too.
// Four columns lay the eight cards of each metric section out in two rows.
constexpr const char* kStyle =
    ".cards{display:grid;grid-template-columns:repeat(4,minmax(0,1fr));gap:8px;margin-bottom:1.5em}"
    ".card{border:1px solid #ddd;border-radius:6px;padding:8px}"
    ".card .l{font-size:12px;color:#666}.card .v{font-size:18px;font-weight:bold;"
    "font-family:monospace}.good{color:#15803d}.bad{color:#b91c1c}"
    "section{margin-bottom:2em}ul.points{line-height:1.7}\n";

// A metric as text: a number with two decimals and its suffix, a dash when missing.
std::string metric(const Json& m, const char* key, std::string_view suffix = {}) {
  // find() gives end() when the JSON is not an object, so null metrics yield a dash here and do
  // not throw.
  auto it = m.find(key);
  if (it == m.end() || !it->is_number()) return "—";
  const double v = it->get<double>();
  if (!std::isfinite(v)) return "—";
  // Integers are tested apart so that counts stay free of decimals: a trade_count of 42 prints
  // "42", while a floating 42.0 goes on to the next line and prints "42.00".
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>()) + std::string(suffix);
  return fixed_text(v, 2) + std::string(suffix);
}

// The numeric partner of metric(), for comparisons and arithmetic: a missing, non-numeric or
// non-finite value becomes the fallback, so callers never have to test for NaN.
double number_of(const Json& m, const char* key, double fallback = 0.0) {
  auto it = m.find(key);
  if (it == m.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  return std::isfinite(v) ? v : fallback;
}

// good: 1, bad: -1, neutral: 0
void card(std::string& out, std::string_view label, const std::string& value, int tone = 0) {
  // Label and value are escaped here, so callers pass plain text, including the currency suffix;
  // escaping it earlier would show entities on the page.
  out += "<div class=\"card\"><div class=\"l\">" + html_escape(label) + "</div><div class=\"v";
  if (tone > 0) out += " good";
  if (tone < 0) out += " bad";
  out += "\">" + html_escape(value) + "</div></div>\n";
}

// Zero maps to neutral, which also leaves a missing metric uncoloured, since number_of() turns it
// into 0 and the card shows a dash.
int sign_tone(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

void kpi_grid(std::string& out, const CustomReportInput& in) {
  // This section reads the metrics after shown_metrics(), while advanced_risk() reads the raw
  // input, so a key used in both places can come from different objects.
  const Json m = shown_metrics(in.metrics);
  const std::string cur = " " + in.currency;
  out += "<section><h2>核心指标</h2>\n<div class=\"cards\">\n";
  card(out, "净利润", metric(m, "net_profit", cur), sign_tone(number_of(m, "net_profit")));
  // The rate is a percentage, not a fraction: 50 is coloured good and 49.9 bad, with no neutral
  // band.
  card(out, "胜率", metric(m, "win_rate", "%"), number_of(m, "win_rate") >= 50 ? 1 : -1);
  card(out, "盈利因子", metric(m, "profit_factor"));
  card(out, "夏普比率", metric(m, "sharpe"), sign_tone(number_of(m, "sharpe")));
  card(out, "最大回撤", metric(m, "max_drawdown_pct", "%"), -1);
  card(out, "总交易数", metric(m, "trade_count"));
  card(out, "期望值", metric(m, "expectancy", cur), sign_tone(number_of(m, "expectancy")));
  card(out, "索提诺比率", metric(m, "sortino"), sign_tone(number_of(m, "sortino")));
  out += "</div></section>\n";
}

void advanced_risk(std::string& out, const CustomReportInput& in) {
  const Json& m = in.metrics;
  const std::string cur = " " + in.currency;
  // value() throws on JSON that is not an object, unlike the find() in metric(), so this section
  // needs in.metrics to be an object. Without the flag the annual return is a dash even if cagr is
  // present.
  const bool annual = m.value("annualization_available", false);
  out += "<section><h2>高级风险指标</h2>\n<div class=\"cards\">\n";
  // Good only above 1; a lower figure stays neutral and is not marked bad.
  card(out, "恢复因子", metric(m, "recovery_factor"), number_of(m, "recovery_factor") > 1 ? 1 : 0);
  card(out, "年化收益", annual ? metric(m, "cagr", "%") : "—",
       annual ? sign_tone(number_of(m, "cagr")) : 0);
  card(out, "卡玛比率", m.value("calmar_available", false) ? metric(m, "calmar") : "—");
  card(out, "最大回撤金额", metric(m, "max_drawdown_abs", cur), -1);
  card(out, "平均盈利", metric(m, "avg_win", cur), 1);
  card(out, "平均亏损", metric(m, "avg_loss", cur), -1);
  card(out, "最大单笔亏损", metric(m, "largest_loss", cur), -1);
  card(out, "最长连亏", metric(m, "max_loss_streak", " 笔"));
  out += "</div></section>\n";
}

// The closed-trade balance as a line, thinned to at most `cap` points.
void equity_curve(std::string& out, const CustomReportInput& in) {
  const Json& m = in.metrics;
  // The metrics' own starting balance wins and the input's is the fallback. A missing final
  // balance falls back to the start, which makes growth 0. The printed balances use metric()
  // instead, so they show a dash where these fallbacks apply.
  const double initial = number_of(m, "initial_balance", in.initial_balance);
  const double final_balance = number_of(m, "final_balance", initial);
  const std::string cur = " " + in.currency;
  out += "<section><h2>资金曲线概览</h2>\n<p>初始资金：" +
         html_escape(metric(m, "initial_balance", cur)) + "　期末资金：" +
         html_escape(metric(m, "final_balance", cur)) + "　总增长：";
  // Growth is a ratio to the starting balance, so a start of zero or less has no meaningful
  // percentage and prints N/A. For example, 10000 growing to 12500 gives 25.00%.
  if (initial > 0) {
    const double growth = (final_balance / initial - 1.0) * 100.0;
    out += std::string("<span class=\"") + (growth >= 0 ? "good" : "bad") + "\">" +
           fixed_text(growth, 2) + "%</span>";
  } else {
    out += "N/A";
  }
  out += "</p>\n";
  // The headline figures need only metrics; without trades the section is closed here and no chart
  // is drawn. The cast to void lets the append and the return share one statement.
  if (in.trades == nullptr || in.trades->empty()) return void(out += "</section>\n");
  const auto& f = *in.trades;
  std::vector<double> balance{initial};
  balance.reserve(f.size() + 1);
  // Each point is the previous balance plus one net result, in frame order, so the line is
  // chronological only when the frame is ordered by close time. The starting balance is point 0,
  // which gives one point more than there are trades.
  for (std::size_t i = 0; i < f.size(); ++i) balance.push_back(balance.back() + f.profit_net[i]);
  constexpr std::size_t cap = 1000;
  // Rounded-up division: 2501 points give (2501 + 999) / 1000 = 3, so indexes 0, 3, 6 up to 2499
  // are drawn. At 1000 points or fewer the step is 1.
  const std::size_t step = balance.size() > cap ? (balance.size() + cap - 1) / cap : 1;
  const auto [lo_it, hi_it] = std::minmax_element(balance.begin(), balance.end());
  // Low and high come from the full series, so the scale covers points the thinning skips. The
  // tiny floor keeps a flat curve from dividing by zero; it is then drawn along the bottom edge.
  const double lo = *lo_it, span = std::max(*hi_it - lo, 1e-9);
  constexpr double w = 800.0, h = 200.0;
  out +=
      "<svg viewBox=\"0 0 800 200\" width=\"100%\" height=\"200\" role=\"img\" "
      "aria-label=\"资金曲线\"><polyline fill=\"none\" stroke=\"#2563eb\" stroke-width=\"1.5\" "
      "points=\"";
  const double last = static_cast<double>(balance.size() - 1);
  for (std::size_t i = 0; i < balance.size(); i += step) {
    const double x = last > 0 ? static_cast<double>(i) / last * w : 0.0;
    // SVG y grows downwards, so the value is subtracted from the height: the lowest balance lands
    // at 200 and the highest at 0.
    const double y = h - (balance[i] - lo) / span * h;
    out += fixed_text(x, 1) + "," + fixed_text(y, 1) + " ";
  }
  // The stepped loop can pass over the final point (index 2500 in a series of 2501 with step 3),
  // so it is written explicitly at the right edge and the line ends at the closing balance.
  const double y_end = h - (balance.back() - lo) / span * h;
  out += fixed_text(w, 1) + "," + fixed_text(y_end, 1) + "\"/></svg>\n</section>\n";
}

void monthly_heatmap(std::string& out, const Json& monthly) {
  out += "<section><h2>月度收益热力图</h2>\n<table class=\"monthly\">\n<tr><th>年份</th>";
  for (int mo = 1; mo <= 12; ++mo) out += "<th>" + std::to_string(mo) + "月</th>";
  out += "<th>全年</th></tr>\n";
  const Json matrix = monthly.is_object() ? monthly.value("matrix", Json::array()) : Json::array();
  // The largest absolute result over all years is found first, so that a shade means the same
  // amount in every row.
  double peak = 0.0;
  for (const auto& year : matrix) {
    for (const auto& c : year.value("cells", Json::array())) {
      if (c.contains("pnl") && c["pnl"].is_number()) {
        peak = std::max(peak, std::fabs(c["pnl"].get<double>()));
      }
    }
  }
  for (const auto& year : matrix) {
    std::array<std::optional<double>, 12> cells{};
    for (const auto& c : year.value("cells", Json::array())) {
      // A cell without a month reads as 0 and fails the range check, so it is dropped. If a month
      // appears twice, the later cell wins.
      const int mo = c.value("month", 0);
      if (mo >= 1 && mo <= 12 && c.contains("pnl") && c["pnl"].is_number()) {
        cells[static_cast<std::size_t>(mo - 1)] = c["pnl"].get<double>();
      }
    }
    out += "<tr><th>" + html_escape(year.contains("year") ? year["year"].dump() : "") + "</th>";
    for (const auto& c : cells) {
      // A month with no usable figure stays blank, which keeps it distinct from a month that
      // netted 0.00.
      if (!c || !std::isfinite(*c)) {
        out += "<td></td>";
        continue;
      }
      // Opacity runs from 0.15 to 0.75, so small results remain visible. With a peak of 400, a
      // month of -100 gets 0.15 + 0.6 × 0.25 = 0.30, in red. If every month is 0 the division is
      // skipped.
      const double alpha = peak > 0 ? 0.15 + 0.6 * std::fabs(*c) / peak : 0.15;
      out += std::string("<td style=\"background:rgba(") + (*c >= 0 ? "22,163,74," : "220,38,38,") +
             fixed_text(alpha, 2) + ")\">" + fixed_text(*c, 2) + "</td>";
    }
    const Json total = year.value("year_pnl", Json());
    out += "<td>" + (total.is_number() ? fixed_text(total.get<double>(), 2) : std::string()) +
           "</td></tr>\n";
  }
  out += "</table>\n</section>\n";
}

void drawdown_table(std::string& out, const CustomReportInput& in) {
  out += "<section><h2>回撤分析</h2>\n";
  const Json list =
      in.drawdown.is_object() ? in.drawdown.value("drawdowns", Json::array()) : Json::array();
  if (list.empty()) return void(out += "<p class=\"note\">没有回撤区间。</p>\n</section>\n");
  out += "<table><tr><th>#</th><th>深度</th><th>深度 %</th><th>持续</th><th>已恢复</th></tr>\n";
  const std::string cur = " " + in.currency;
  // Rows are taken in the order given and numbered by position; nothing is sorted here, so the
  // ranking by depth rests on the caller's list.
  for (std::size_t i = 0; i < list.size() && i < kReportDrawdowns; ++i) {
    const Json& d = list[i];
    out += "<tr><td>" + std::to_string(i + 1) + "</td><td class=\"bad\">" +
           html_escape(metric(d, "depth_abs", cur)) + "</td><td class=\"bad\">" +
           html_escape(metric(d, "depth_pct", "%")) + "</td><td>" +
           html_escape(metric(d, "duration_days", " 天")) + "</td><td>" +
           (d.value("recovered", false) ? "是" : "否") + "</td></tr>\n";
  }
  out += "</table>\n</section>\n";
}

// A written verdict from the figures, by fixed rules.
void summary(std::string& out, const CustomReportInput& in) {
  const Json& m = in.metrics;
  // Missing figures become 0 here, and the n > 0 tests below stop an empty selection from being
  // judged on those zeros.
  const double n = number_of(m, "trade_count");
  const double pf = number_of(m, "profit_factor");
  const double win = number_of(m, "win_rate");
  const double dd = number_of(m, "max_drawdown_pct");
  const double net = number_of(m, "net_profit");
  std::vector<std::string> points;
  points.push_back("共 " + metric(m, "trade_count") + " 笔交易，净盈亏 " +
                   metric(m, "net_profit", " " + in.currency) +
                   (net >= 0 ? "，整体盈利。" : "，整体亏损。"));
  if (n < 30) points.push_back("样本少于 30 笔，以下结论仅供参考。");
  // Thresholds are tested from the top down: exactly 1.5 counts as solid and exactly 1.0 as a thin
  // edge.
  if (pf >= 1.5) {
    points.push_back("盈利因子 " + fixed_text(pf, 2) + "，盈利结构较稳健。");
  } else if (pf >= 1.0) {
    points.push_back("盈利因子 " + fixed_text(pf, 2) + "，优势偏薄，成本或滑点上升可能吞噬利润。");
  } else if (n > 0) {
    points.push_back("盈利因子 " + fixed_text(pf, 2) + "，亏损大于盈利，应先复核策略逻辑。");
  }
  const double avg_win = number_of(m, "avg_win");
  // The absolute value accepts the average loss with either sign. A win of 120 against a loss of
  // -80 gives a ratio of 1.50; with no loss the ratio is undefined and the point is left out.
  const double avg_loss = std::fabs(number_of(m, "avg_loss"));
  if (avg_loss > 0) {
    points.push_back("胜率 " + fixed_text(win, 2) + "%，平均盈亏比 " +
                     fixed_text(avg_win / avg_loss, 2) + "。");
  }
  // Both limits are exclusive: exactly 30 is reported as medium and exactly 15 as controlled.
  if (dd > 30) {
    points.push_back("最大回撤 " + fixed_text(dd, 2) + "%，回撤较深，建议降低单笔风险。");
  } else if (dd > 15) {
    points.push_back("最大回撤 " + fixed_text(dd, 2) + "%，处于中等水平。");
  } else if (n > 0) {
    points.push_back("最大回撤 " + fixed_text(dd, 2) + "%，回撤可控。");
  }
  out += "<section><h2>AI 摘要</h2>\n<ul class=\"points\">\n";
  for (const auto& p : points) out += "<li>" + html_escape(p) + "</li>\n";
  out += "</ul>\n<p class=\"note\">由本机规则根据上述指标生成。</p>\n</section>\n";
}

void behavior_patterns(std::string& out, const CustomReportInput& in) {
  const Json& m = in.metrics;
  std::vector<std::string> points;
  // The streaks come from the metrics, so this point appears even without trades; everything after
  // it is computed from the frame.
  points.push_back("最长连胜 " + metric(m, "max_win_streak", " 笔") + "，最长连亏 " +
                   metric(m, "max_loss_streak", " 笔") + "。");
  if (in.trades != nullptr && !in.trades->empty()) {
    const auto& f = *in.trades;
    double win_hours = 0, loss_hours = 0;
    std::size_t wins = 0, losses = 0;
    std::map<std::string, std::pair<std::size_t, double>> by_symbol;
    std::array<double, 7> by_weekday{};
    std::array<std::size_t, 7> weekday_count{};
    for (std::size_t i = 0; i < f.size(); ++i) {
      // Times are in seconds, so dividing by 3600 gives hours held.
      const double hours = static_cast<double>(f.close_time[i] - f.open_time[i]) / 3600.0;
      // Break-even trades join neither holding average, but they still count towards their symbol
      // and weekday below.
      if (f.profit_net[i] > 0) {
        win_hours += hours;
        ++wins;
      } else if (f.profit_net[i] < 0) {
        loss_hours += hours;
        ++losses;
      }
      auto& s = by_symbol[f.symbol_of(i)];
      ++s.first;
      s.second += f.profit_net[i];
      // 1970-01-01 was a Thursday; 0 is Monday here.
      const std::int64_t days =
          f.close_time[i] >= 0 ? f.close_time[i] / 86400 : (f.close_time[i] - 86399) / 86400;
      // Adding 7 keeps the remainder non-negative for days before 1970, and 3 shifts day 0 to
      // Thursday. Day 4 gives (4 + 10) % 7 = 0, a Monday; day -1 gives 9 % 7 = 2, a Wednesday.
      const auto wd = static_cast<std::size_t>(((days % 7) + 7 + 3) % 7);
      by_weekday[wd] += f.profit_net[i];
      ++weekday_count[wd];
    }
    // Both averages divide by their counts, and the comparison needs both sides, so the point is
    // skipped unless there is at least one win and one loss.
    if (wins > 0 && losses > 0) {
      const double w = win_hours / static_cast<double>(wins);
      const double l = loss_hours / static_cast<double>(losses);
      points.push_back("盈利单平均持仓 " + fixed_text(w, 1) + " 小时，亏损单平均持仓 " +
                       fixed_text(l, 1) + " 小时" +
                       (l > w * 1.5 ? "，亏损单拿得更久，注意是否扛单。" : "。"));
    }
    // Ranked by number of trades, not by profit. On a tie the first symbol in the map's key order
    // is chosen.
    const auto top = std::max_element(by_symbol.begin(), by_symbol.end(), [](auto& a, auto& b) {
      return a.second.first < b.second.first;
    });
    if (top != by_symbol.end()) {
      points.push_back("交易最多的品种 " + top->first + "（" + std::to_string(top->second.first) +
                       " 笔），净盈亏 " + fixed_text(top->second.second, 2) + " " + in.currency +
                       "。");
    }
    constexpr std::array<const char*, 7> names = {"周一", "周二", "周三", "周四",
                                                  "周五", "周六", "周日"};
    // 7 is past the last weekday and marks "none yet", so the first day with trades becomes both
    // best and worst, whatever its sign. Days without trades are skipped and cannot win with a
    // total of 0.
    std::size_t best = 7, worst = 7;
    for (std::size_t d = 0; d < 7; ++d) {
      if (weekday_count[d] == 0) continue;
      if (best == 7 || by_weekday[d] > by_weekday[best]) best = d;
      if (worst == 7 || by_weekday[d] < by_weekday[worst]) worst = d;
    }
    // The two are equal when only one weekday has trades or all traded days have the same total;
    // there is nothing to contrast then.
    if (best != 7 && best != worst) {
      points.push_back(std::string("按平仓日（UTC），") + names[best] + "表现最好（" +
                       fixed_text(by_weekday[best], 2) + "），" + names[worst] + "表现最差（" +
                       fixed_text(by_weekday[worst], 2) + "）。");
    }
  }
  out += "<section><h2>行为模式</h2>\n<ul class=\"points\">\n";
  for (const auto& p : points) out += "<li>" + html_escape(p) + "</li>\n";
  out += "</ul>\n</section>\n";
}

}  // namespace

// The returned spans view static tables, so callers may keep them without copying.
std::span<const ReportComponent> report_components() { return kComponents; }
std::span<const ReportTemplate> report_templates() { return kTemplates; }

// An exact, case-sensitive match against the catalogue. Being listed does not make an id render: a
// new component also needs its own branch in render_custom_report_html().
bool is_report_component(std::string_view id) {
  return std::any_of(kComponents.begin(), kComponents.end(),
                     [&](const ReportComponent& c) { return c.id == id; });
}

Json report_components_json() {
  Json list = Json::array();
  for (const auto& c : kComponents) {
    list.push_back({{"id", c.id}, {"name", c.name}, {"category", c.category}});
  }
  return Json{{"components", std::move(list)}};
}

Json report_templates_json() {
  Json list = Json::array();
  for (const auto& t : kTemplates) {
    Json ids = Json::array();
    // The ids are copied into the JSON in template order, so a client can send the list back as a
    // report's component order.
    for (auto id : t.components) ids.push_back(id);
    list.push_back(
        {{"id", t.id}, {"name", t.name}, {"description", t.description}, {"components", ids}});
  }
  return Json{{"templates", std::move(list)}};
}

std::string render_custom_report_html(const CustomReportInput& in) {
  std::string out = report_head(in.title, kStyle);
  out += "<h1>" + html_escape(in.title) + "</h1>\n<p>范围：" + html_escape(in.scope_label) +
         "</p>\n<p>生成时间：" + html_escape(in.generated_at) + "</p>\n";
  // Ids are compared one by one, so a repeated id writes its section again and an unknown one
  // writes nothing.
  for (const auto& id : in.components) {
    if (id == "kpi_grid") kpi_grid(out, in);
    if (id == "advanced_risk") advanced_risk(out, in);
    if (id == "equity_curve") equity_curve(out, in);
    if (id == "monthly_heatmap") monthly_heatmap(out, in.monthly);
    if (id == "drawdown_table") drawdown_table(out, in);
    // A trade list without a frame leaves no trace, not even an empty section, whereas the equity
    // curve and behaviour sections still write their metric-based parts.
    if (id == "trade_list" && in.trades != nullptr) {
      out += "<section>\n";
      append_trade_table(out, *in.trades);
      out += "</section>\n";
    }
    if (id == "ai_summary") summary(out, in);
    if (id == "behavior_patterns") behavior_patterns(out, in);
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace kovra::engine::analysis
