// An optimisation export of a strategy tester (one row per parameter set) read into columns.
#include "analysis/optimization_table.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include "common/text.hpp"
#include "import_store/file_bytes.hpp"
#include "importers/csv_table.hpp"
#include "importers/import_errors.hpp"
#include "importers/parse_bounds.hpp"
#include "importers/text_decoding.hpp"
#include "importers/xlsx_reader.hpp"

namespace kovra::engine::analysis {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Lower case, "%" as "pct", every other run of punctuation or blanks as one "_".
std::string normalised(std::string_view header) {
  std::string out;
  auto gap = [&out] {
    if (!out.empty() && out.back() != '_') out.push_back('_');
  };
  for (char c : header) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '%') {
      gap();
      out += "pct";
      gap();
    } else if (std::isalnum(u) != 0 && u < 0x80) {
      out.push_back(static_cast<char>(std::tolower(u)));
    } else if (u >= 0x80) {
      out.push_back(c);  // non-ASCII headers keep their letters
    } else {
      gap();
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

// The result columns MetaTrader 4 and 5 write, with the wordings of hand-made sweeps, and the
// in-sample / out-of-sample pairs of forward optimisations.
constexpr std::pair<std::string_view, std::string_view> kKpiHeaders[] = {
    {"profit", "profit"},
    {"net_profit", "profit"},
    {"total_net_profit", "profit"},
    {"result", "result"},
    {"custom", "custom"},
    {"expected_payoff", "expected_payoff"},
    {"profit_factor", "profit_factor"},
    {"recovery_factor", "recovery_factor"},
    {"sharpe_ratio", "sharpe"},
    {"sharpe", "sharpe"},
    {"equity_dd_pct", "drawdown_pct"},
    {"drawdown_pct", "drawdown_pct"},
    {"balance_dd_pct", "balance_drawdown_pct"},
    {"drawdown", "drawdown"},
    {"equity_dd", "drawdown"},
    {"trades", "trades"},
    {"total_trades", "trades"},
    {"back_result", "result_is"},
    {"forward_result", "result_oos"},
    {"profit_is", "profit_is"},
    {"is_profit", "profit_is"},
    {"in_sample_profit", "profit_is"},
    {"back_profit", "profit_is"},
    {"profit_oos", "profit_oos"},
    {"oos_profit", "profit_oos"},
    {"out_of_sample_profit", "profit_oos"},
    {"forward_profit", "profit_oos"},
};

// Columns that number the passes rather than describe them.
bool is_pass_column(const std::string& n) { return n == "pass" || n == "pass_no" || n == "no"; }

double number_of(std::string_view cell) {
  const std::string t = trimmed(cell);
  if (t.empty()) return kNaN;
  std::string s = t.front() == '+' ? t.substr(1) : t;
  // A decimal comma, as semicolon-separated exports of some locales write it.
  if (s.find('.') == std::string::npos) {
    if (const auto c = s.find(',');
        c != std::string::npos && s.find(',', c + 1) == std::string::npos)
      s[c] = '.';
  }
  double v = kNaN;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return kNaN;
  return v;
}

// The table as it is read: every data row holds a figure for every header column, so each row
// is paid for from the budget of the text it was read from (parse_bounds.hpp) before it is
// added: a wide header over short rows would otherwise cost its width on every row.
struct Grid {
  explicit Grid(std::size_t source_bytes) : budget(source_bytes) {}
  std::vector<std::string> headers;
  std::vector<std::vector<double>> columns;
  std::size_t rows = 0;
  importers::ParseBudget budget;
};

std::string too_many_rows() {
  return "优化文件的参数组超过 " + std::to_string(kMaxOptimizationRows) + " 行，无法导入";
}

std::string too_many_cells() { return importers::too_large_error("单元格数量").message; }

// Adds one data row; the refusal once the row limit or the cell budget is passed.
std::optional<std::string> add_row(Grid& g, std::span<const std::string_view> cells) {
  bool any = false;
  for (auto c : cells) any = any || !trimmed(c).empty();
  if (!any) return std::nullopt;
  if (g.rows == kMaxOptimizationRows) return too_many_rows();
  if (!g.budget.take_cells(g.columns.size())) return too_many_cells();
  for (std::size_t c = 0; c < g.columns.size(); ++c)
    g.columns[c].push_back(c < cells.size() ? number_of(cells[c]) : kNaN);
  ++g.rows;
  return std::nullopt;
}

Result<OptimizationRead> refused(std::string message) {
  return OptimizationRead{std::nullopt, std::move(message)};
}

std::optional<std::string> start_grid(Grid& g, std::vector<std::string> headers) {
  if (headers.size() > kMaxOptimizationColumns)
    return "优化文件的列超过 " + std::to_string(kMaxOptimizationColumns) + " 列，无法导入";
  g.headers = std::move(headers);
  g.columns.assign(g.headers.size(), {});
  return std::nullopt;
}

std::optional<std::string> read_csv(std::span<const std::byte> bytes, std::optional<Grid>& read) {
  const importers::DecodedText decoded = importers::decode_to_utf8(bytes);
  Grid& g = read.emplace(decoded.utf8.size());
  importers::CsvReader reader(decoded.utf8);
  if (auto e = start_grid(g, reader.headers())) return e;
  while (reader.next()) {
    if (auto e = add_row(g, reader.row())) return e;
  }
  if (reader.cell_too_large()) return importers::too_large_error("单元格").message;
  return std::nullopt;
}

std::optional<std::string> read_workbook(const std::vector<importers::XlsxSheet>& sheets, Grid& g) {
  for (const importers::XlsxSheet& sheet : sheets) {
    std::size_t r = 0;
    auto blank = [](const importers::XlsxRow& row) {
      for (const auto& c : row.cells)
        if (!trimmed(c.text).empty()) return false;
      return true;
    };
    while (r < sheet.rows.size() && blank(sheet.rows[r])) ++r;
    if (r == sheet.rows.size()) continue;
    // The header row's width is its last cell's column: checked before a header is laid out.
    const importers::XlsxRow& head = sheet.rows[r];
    const std::size_t width = head.cells.back().column + 1;
    if (width > kMaxOptimizationColumns)
      return "优化文件的列超过 " + std::to_string(kMaxOptimizationColumns) + " 列，无法导入";
    std::vector<std::string> headers(width);
    for (const auto& c : head.cells) headers[c.column] = trimmed(c.text);
    if (auto e = start_grid(g, std::move(headers))) return e;
    // One row's cells under the header's columns; cells further right are not read.
    std::vector<std::string_view> cells;
    for (++r; r < sheet.rows.size(); ++r) {
      cells.assign(width, std::string_view());
      for (const auto& c : sheet.rows[r].cells)
        if (c.column < width) cells[c.column] = c.text;
      if (auto e = add_row(g, cells)) return e;
    }
    return std::nullopt;
  }
  return std::string("优化文件中没有数据行");
}

bool has_number(const std::vector<double>& v) {
  for (double x : v)
    if (std::isfinite(x)) return true;
  return false;
}

}  // namespace

std::string optimization_kpi_key(const std::string& header) {
  const std::string n = normalised(header);
  for (const auto& [h, key] : kKpiHeaders)
    if (n == h) return std::string(key);
  return {};
}

const OptimizationColumn* OptimizationTable::param(const std::string& name) const {
  for (const auto& c : columns)
    if (c.kpi_key.empty() && c.name == name) return &c;
  const std::string n = normalised(name);
  for (const auto& c : columns)
    if (c.kpi_key.empty() && normalised(c.name) == n) return &c;
  return nullptr;
}

const OptimizationColumn* OptimizationTable::kpi(const std::string& key) const {
  for (const auto& c : columns)
    if (!c.kpi_key.empty() && c.kpi_key == key) return &c;
  for (const auto& c : columns)
    if (!c.kpi_key.empty() && c.name == key) return &c;
  const std::string n = normalised(key);
  for (const auto& c : columns)
    if (!c.kpi_key.empty() && normalised(c.name) == n) return &c;
  return nullptr;
}

std::vector<const OptimizationColumn*> OptimizationTable::params() const {
  std::vector<const OptimizationColumn*> out;
  for (const auto& c : columns)
    if (c.kpi_key.empty()) out.push_back(&c);
  return out;
}

Result<OptimizationRead> read_optimization_file(const std::filesystem::path& path) {
  KOVRA_TRY(const std::vector<std::byte> bytes,
            imports::read_import_file(path, kMaxOptimizationFileBytes));
  if (importers::looks_like_legacy_xls(bytes))
    return refused(importers::legacy_xls_error().message);
  std::optional<std::string> problem;
  std::optional<Grid> read;
  if (importers::looks_like_zip(bytes)) {
    const importers::ImportOptions limits;
    auto sheets = importers::read_xlsx(bytes, {.max_part_bytes = limits.max_xlsx_part_bytes,
                                               .max_total_bytes = limits.max_xlsx_total_bytes});
    if (!sheets) return refused(sheets.error().message);
    std::size_t xml_bytes = 0;
    for (const auto& sheet : *sheets) xml_bytes += sheet.xml_bytes;
    problem = read_workbook(*sheets, read.emplace(xml_bytes));
  } else {
    problem = read_csv(bytes, read);
  }
  if (problem) return refused(*problem);
  Grid& g = *read;
  if (g.rows == 0) return refused("优化文件中没有数据行");

  OptimizationTable t;
  t.n_rows = g.rows;
  std::set<std::string> keys;
  for (std::size_t c = 0; c < g.headers.size(); ++c) {
    const std::string& name = g.headers[c];
    if (name.empty() || is_pass_column(normalised(name)) || !has_number(g.columns[c])) continue;
    std::string key = optimization_kpi_key(name);
    if (!key.empty() && !keys.insert(key).second) continue;  // a second column of one result
    t.columns.push_back({name, std::move(key), std::move(g.columns[c])});
  }
  bool any_param = false, any_kpi = false;
  for (const auto& c : t.columns) (c.kpi_key.empty() ? any_param : any_kpi) = true;
  if (!any_kpi) return refused("优化文件中没有可识别的结果列（如 Profit）");
  if (!any_param) return refused("优化文件中没有参数列");
  return OptimizationRead{std::move(t), {}};
}

}  // namespace kovra::engine::analysis
