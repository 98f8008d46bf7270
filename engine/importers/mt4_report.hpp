// The MT4 HTML reports, read from their table rows: the account statement (mt4_statement.cpp)
// and the strategy tester report (mt4_html.cpp, which also picks between them).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "html_table.hpp"
#include "imported_report.hpp"

namespace kovra::engine::importers::mt4 {

bool is_integer_text(std::string_view s);

// "808.30 (6.34%)" or "6.93% (781.31)": the money and the percentage of a drawdown.
void read_drawdown(std::string_view text, ReportSummary& s);

std::int64_t to_utc(std::optional<std::int64_t> t, const ImportOptions& o);

// How a statement's parts are found: by their English labels, or, where the broker translated
// every label, by their places in the layout the terminal always writes.
enum class StatementLabels { English, Translated };

// The labels of the statement a document is, or none when it is no statement.
std::optional<StatementLabels> statement_labels(const HtmlDocument& doc);

Expected<ImportedReport, ImportError> read_statement(const HtmlDocument& doc,
                                                     StatementLabels labels,
                                                     const ImportOptions& options);

}  // namespace kovra::engine::importers::mt4
