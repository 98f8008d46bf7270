// An optimisation export of a strategy tester (one row per parameter set) read into columns:
// the parameter columns and the result columns, each result column under its key ("profit",
// "profit_factor", "profit_is" ...). Files are read with the limits of report imports.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace kovra::engine::analysis {

struct OptimizationColumn {
  std::string name;            // the header as the file writes it
  std::string kpi_key;         // empty for a parameter column
  std::vector<double> values;  // one per row; NaN where the cell holds no number
};

struct OptimizationTable {
  std::size_t n_rows = 0;
  std::vector<OptimizationColumn> columns;  // parameters and results, in file order

  // The parameter column named (as written, or written differently in case and punctuation).
  const OptimizationColumn* param(const std::string& name) const;
  // The result column of a key ("profit"), or else the column of that name.
  const OptimizationColumn* kpi(const std::string& key) const;
  std::vector<const OptimizationColumn*> params() const;
};

// Files above this size are refused, as the check in front of the engine refuses them.
inline constexpr std::size_t kMaxOptimizationFileBytes = 64ull * 1024 * 1024;
inline constexpr std::size_t kMaxOptimizationRows = 1'000'000;
inline constexpr std::size_t kMaxOptimizationColumns = 1024;

// The result key a header names ("Equity DD %" -> "drawdown_pct"), or empty for none.
std::string optimization_kpi_key(const std::string& header);

// The table of a file, or the text that says why the file cannot serve (a legacy .xls, no rows,
// no parameter or result column, limits exceeded). Errors of reading come back as the failure.
struct OptimizationRead {
  std::optional<OptimizationTable> table;
  std::string message;  // why there is no table
};
Result<OptimizationRead> read_optimization_file(const std::filesystem::path& path);

}  // namespace kovra::engine::analysis
