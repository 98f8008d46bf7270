// The material of a platform AI review: the evidence the review rests on (recent and prior
// trade windows, core metrics, sample quality, symbol contributions) and the chat messages
// built on it. The chat itself is made by the back end under the user's web account.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "analysis/analysis_parts.hpp"
#include "common/json_number.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine::methods {

namespace {

using analysis::AnalysisData;

// The evidence keys "recent_30" and "previous_30" and the notes in sample_quality have 30 and 60
// written into them, so a change here must be carried over to them.
constexpr std::size_t kWindow = 30;
// The refusal in compare_payload states this number in words of its own.
constexpr std::size_t kMaxReports = 8;
// This limit and the next are compared with std::string::size() and so count bytes. Chinese text,
// at about three bytes a character in UTF-8, reaches them sooner than English.
constexpr std::size_t kMaxReportChars = 20000;
constexpr std::size_t kMaxQuestionChars = 2000;

// avg_loss_abs is a positive amount, averaged over the losing trades alone.
struct Window {
  std::size_t trades = 0;
  double win_rate_pct = 0, net_profit = 0, avg_loss_abs = 0;
  std::int64_t max_loss_streak = 0;
};

// Figures of the trades at positions [from, to) of `order`.
Window window_of(const store::TradeFrame& f, const std::vector<std::size_t>& order,
                 std::size_t from, std::size_t to) {
  // Needs from <= to <= order.size(), as the subtraction is unsigned, and `order` in closing
  // order, as the streak depends on it. Profits 10, -5, -5, 0, -20 give a win rate of 20, a net of
  // -20, an average loss of 10 and a longest streak of 2.
  Window w;
  w.trades = to - from;
  std::size_t wins = 0, losses = 0;
  double loss_sum = 0;
  std::int64_t streak = 0;
  for (std::size_t k = from; k < to; ++k) {
    const double p = f.profit_net[order[k]];
    w.net_profit += p;
    if (p > 0) ++wins;
    // A trade at exactly zero is neither win nor loss, yet it stays in the trade count, lowering
    // the win rate, and it ends a losing streak.
    if (p < 0) {
      ++losses;
      loss_sum += -p;
      w.max_loss_streak = std::max(w.max_loss_streak, ++streak);
    } else {
      streak = 0;
    }
  }
  // The guards here and below make an empty window, or one without losses, give 0 instead of
  // dividing by zero.
  w.win_rate_pct = w.trades ? static_cast<double>(wins) / static_cast<double>(w.trades) * 100 : 0;
  w.avg_loss_abs = losses ? loss_sum / static_cast<double>(losses) : 0;
  return w;
}

Json window_json(const Window& w) {
  return {{"trades", w.trades},
          {"win_rate_pct", json_number(w.win_rate_pct)},
          {"net_profit", json_number(w.net_profit)},
          {"avg_loss_abs", json_number(w.avg_loss_abs)},
          {"max_loss_streak", w.max_loss_streak}};
}

Json symbol_extremes(const store::TradeFrame& f) {
  // The map keeps symbols in name order, which the stable sort below preserves among equal
  // profits, so the result is the same on each run.
  std::map<std::string, std::pair<std::size_t, double>> by_symbol;
  for (std::size_t i = 0; i < f.size(); ++i) {
    auto& s = by_symbol[f.symbol_of(i)];
    ++s.first;
    s.second += f.profit_net[i];
  }
  std::vector<std::pair<std::string, std::pair<std::size_t, double>>> rows(by_symbol.begin(),
                                                                           by_symbol.end());
  auto row_json = [](const auto& r) {
    return Json{{"symbol", r.first},
                {"trades", r.second.first},
                {"net_profit", json_number(r.second.second)}};
  };
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
  Json best = Json::array(), worst = Json::array();
  // Only symbols with a profit qualify, so fewer than three may be listed, and a symbol at exactly
  // zero appears in neither list.
  for (const auto& r : rows)
    if (r.second.second > 0 && best.size() < 3) best.push_back(row_json(r));
  // Walks the same order from the end, so the largest loss comes first: A 50, B 10, C -5, D -40
  // gives best A, B and worst D, C.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (it->second.second < 0 && worst.size() < 3) worst.push_back(row_json(*it));
  return {{"best", best}, {"worst", worst}};
}

// Fewer than 60 trades are "low", 60 to 199 "medium" and 200 or more "high".
Json sample_quality(std::size_t n) {
  Json notes = Json::array();
  std::string level = "low", label = "样本不足";
  if (n >= 200) {
    level = "high";
    label = "样本充足";
  } else if (n >= 2 * kWindow) {
    level = "medium";
    label = "样本一般";
  }
  // The notes add up: 20 trades get both, 45 only the first and 60 none.
  if (n < 2 * kWindow) notes.push_back("交易少于 60 笔，不做前后窗口对比");
  if (n < kWindow) notes.push_back("交易少于 30 笔，近期窗口即全部样本");
  return {{"level", level}, {"label", label}, {"trade_count", n}, {"notes", notes}};
}

// Sorts trades by closing time, then cuts the recent and previous windows from the end of that
// order. Sections that the sample cannot support are left out, so readers of the evidence must
// accept missing keys.
Result<Json> evidence_of(const AnalysisData& d) {
  const auto& f = d.frame();
  // Positions are sorted, not the trades, so the shared frame stays untouched.
  std::vector<std::size_t> order(f.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Trades closed at the same moment are ordered by id, so a tie at a window's edge always falls
  // on the same side.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return f.close_time[a] != f.close_time[b] ? f.close_time[a] < f.close_time[b]
                                              : f.id[a] < f.id[b];
  });
  const std::size_t n = order.size();
  Json ev = Json::object();
  ev["sample_quality"] = sample_quality(n);
  // With no trades the evidence holds only the sample quality.
  if (n == 0) return ev;

  KOVRA_TRY(const Json m, analysis::basic_metrics(d));
  const double net = m.value("net_profit", 0.0);
  // A missing figure becomes null; operator[] on a const Json must not be used for an absent key.
  const Json sharpe = m.contains("sharpe") ? m["sharpe"] : Json(nullptr);
  ev["core_metrics"] = {{"net_profit", json_number(net)},
                        {"return_pct", json_number(net / d.initial_balance * 100.0)},
                        {"max_drawdown_pct", m.value("max_drawdown_pct", Json(nullptr))},
                        {"profit_factor", m.value("profit_factor", Json(nullptr))},
                        {"sharpe", sharpe},
                        {"standardized_sharpe", sharpe}};

  // The test stops the unsigned subtraction from wrapping on small samples. 45 trades start at 15;
  // 20 start at 0, making the recent window the whole sample.
  const std::size_t recent_from = n > kWindow ? n - kWindow : 0;
  const Window recent = window_of(f, order, recent_from, n);
  ev["recent_30"] = window_json(recent);
  // Two full windows are required, so they never overlap: 75 trades give 15 to 44 as previous and
  // 45 to 74 as recent.
  if (n >= 2 * kWindow) {
    const Window prev = window_of(f, order, n - 2 * kWindow, n - kWindow);
    ev["previous_30"] = window_json(prev);
    // Each figure is recent minus previous, so a positive avg_loss_change_pct means larger losses:
    // from 10 to 12 is 20. It is null when the previous window had no losses, as there is nothing
    // to divide by.
    ev["change"] = {{"win_rate_pp", json_number(recent.win_rate_pct - prev.win_rate_pct)},
                    {"net_profit_delta", json_number(recent.net_profit - prev.net_profit)},
                    {"avg_loss_change_pct",
                     prev.avg_loss_abs > 0 ? json_number((recent.avg_loss_abs - prev.avg_loss_abs) /
                                                         prev.avg_loss_abs * 100.0)
                                           : Json(nullptr)},
                    {"loss_streak_delta", recent.max_loss_streak - prev.max_loss_streak}};
  }
  ev["symbol_extremes"] = symbol_extremes(f);
  return ev;
}

// A value of the wrong type quietly becomes the fallback, unlike the question and the reports,
// which are refused.
std::string text_param(const Json& p, const char* key, const char* fallback) {
  auto it = p.find(key);
  return it != p.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

// Tells the model to judge by the given evidence alone, so the user message has to carry that
// evidence in full. The comparison uses the same prompt, with the reports as its evidence.
const char* kSystemPrompt =
    "你是资深交易复盘分析师。只依据给出的证据做判断，不编造数据；先给结论，再列出风险、"
    "近期变化的原因和可执行的改进建议。证据不足时直接说明。";

// The fields common to the three tasks. The caller's choices are copied as given; whether a
// provider or model exists is not checked here.
Json base_payload(const Json& p, std::string task) {
  return {{"task", std::move(task)},
          {"provider", text_param(p, "provider", "gpt")},
          {"model", text_param(p, "model", "")},
          {"reasoning_effort", text_param(p, "reasoning_effort", "")},
          {"review_strength", text_param(p, "review_strength", "")}};
}

Json messages(std::string user) {
  return Json::array({{{"role", "system"}, {"content", kSystemPrompt}},
                      {{"role", "user"}, {"content", std::move(user)}}});
}

// Analyze and ask differ only in `task` and in `ask`, the text placed before the evidence.
Result<Json> review_payload(const AnalysisData& d, const Json& p, const std::string& task,
                            const std::string& ask) {
  KOVRA_TRY(const Json evidence, evidence_of(d));
  Json out = base_payload(p, task);
  // The same evidence goes out twice, here as structured data and below as text inside the user
  // message, so what is shown and what the model reads agree.
  out["evidence"] = evidence;
  out["account_count"] = d.record_kinds.size();
  out["messages"] = messages(ask + "\n\n证据（JSON）：\n" + evidence.dump());
  return out;
}

Result<Json> analyze_payload(const AnalysisData& d, const Json& p) {
  return review_payload(d, p, "analyze", "请对以下交易结果做一份完整的 AI 复盘报告。");
}

// Runs on a selection that is already loaded; the question is checked before the evidence is
// computed.
Result<Json> ask_payload(const AnalysisData& d, const Json& p) {
  auto q = p.find("question");
  if (q == p.end() || !q->is_string()) return invalid_params("question must be a string");
  std::string question = q->get<std::string>();
  if (question.size() > kMaxQuestionChars) return invalid_params("question is too long");
  KOVRA_TRY(Json out, review_payload(d, p, "ask", "针对以下证据回答问题：" + question));
  // Moved only now, after the prompt above has taken its own copy of the text.
  out["question"] = std::move(question);
  return out;
}

// Works on the reports sent in the request and loads no trades.
Result<Json> compare_payload(MethodContext&, const Json& p) {
  auto r = p.find("reports");
  if (r == p.end() || !r->is_array()) return invalid_params("reports must be an array");
  if (r->size() > kMaxReports) return invalid_params("at most 8 reports can be compared");
  std::string text = "请比较以下复盘报告的共同点、差异和最重要的改进方向。\n";
  for (std::size_t i = 0; i < r->size(); ++i) {
    // A report that is not text is written out as JSON, and the length limit applies to that
    // written form.
    std::string one = (*r)[i].is_string() ? (*r)[i].get<std::string>() : (*r)[i].dump();
    if (one.size() > kMaxReportChars) return invalid_params("a report is too long to compare");
    // Numbered from 1 so the model can refer to them. The limits above keep the reports to 8 times
    // 20000 bytes, 160000 in all, besides the headings.
    text += "\n报告 " + std::to_string(i + 1) + "：\n" + one + "\n";
  }
  Json out = base_payload(p, "compare");
  out["report_count"] = r->size();
  out["messages"] = messages(std::move(text));
  return out;
}

}  // namespace

// Analyze and ask need trades and so pass through over_selection; compare is registered as a plain
// handler.
MethodRows llm_method_rows() {
  return {
      {"llm.analyze_payload", over_selection(analyze_payload)},
      {"llm.ask_payload", over_selection(ask_payload)},
      {"llm.compare_payload", compare_payload},
  };
}

}  // namespace kovra::engine::methods
