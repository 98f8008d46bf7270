// The custom report: a catalogue of report components and quick templates, and the HTML document
// made of the components the user chose, in the order chosen. Every text that comes from the
// user or from an imported file is escaped.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct ReportComponent {
  std::string_view id, name, category;
};

struct ReportTemplate {
  std::string_view id, name, description;
  std::span<const std::string_view> components;
};

std::span<const ReportComponent> report_components();
std::span<const ReportTemplate> report_templates();
bool is_report_component(std::string_view id);

inline constexpr std::size_t kMaxTitleBytes = 512;
// The deepest drawdowns the report's table lists.
inline constexpr std::size_t kReportDrawdowns = 5;

struct CustomReportInput {
  std::string title;
  std::vector<std::string> components;  // known ids, in report order
  std::string scope_label;
  std::string currency = "USD";
  std::string generated_at;
  double initial_balance = 10000.0;
  nlohmann::json metrics;   // basic metrics of the selection
  nlohmann::json monthly;   // the monthly matrix
  nlohmann::json drawdown;  // the drawdown analysis (its `drawdowns`, deepest first, at least
                            // kReportDrawdowns of them)
  const store::TradeFrame* trades = nullptr;
};

std::string render_custom_report_html(const CustomReportInput& input);

// The lists as the methods return them.
nlohmann::json report_components_json();
nlohmann::json report_templates_json();

}  // namespace kovra::engine::analysis
