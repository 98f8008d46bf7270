// The HTML report of a selection, from a fixed set of templates. Every text that comes from the
// user or from an imported file is escaped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// "standard": key figures and the monthly table; "summary": key figures only; "trades": the
// standard report and the trade list.
inline constexpr std::string_view kReportTemplates[] = {"standard", "summary", "trades"};
inline constexpr std::size_t kMaxReportTrades = 5000;

struct ReportInput {
  std::string template_name = "standard";
  std::string scope_label;  // account or project names
  std::string currency = "USD";
  std::string generated_at;
  nlohmann::json metrics;  // the basic metrics of the selection
  nlohmann::json monthly;  // the monthly matrix
  const store::TradeFrame* trades = nullptr;
};

std::string html_escape(std::string_view text);
std::string render_report_html(const ReportInput& input);

// Pieces shared by the standard and the custom report.
std::string fixed_text(double v, int digits);
// The document head with its restrictive policy and style, up to and including <body>.
std::string report_head(std::string_view title, std::string_view extra_style = {});
void append_monthly_table(std::string& out, const nlohmann::json& monthly);
void append_trade_table(std::string& out, const store::TradeFrame& trades);

}  // namespace kovra::engine::analysis
