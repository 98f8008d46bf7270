// Which trades an analysis sees: an account, or a project's accounts, narrowed by a filter.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

// The most entries one list of a filter may hold: far above the symbols or magic numbers of any
// account, and small enough that every statement built from the lists stays cheap.
inline constexpr std::size_t kMaxFilterItems = 10000;
// The most accounts one project may combine; each is one statement parameter of every read.
inline constexpr std::size_t kMaxProjectAccounts = 1000;

struct TradeFilter {
  std::vector<std::string> symbols;  // upper-case
  std::vector<std::int64_t> magics;
  std::vector<std::string> sides;
  bool only_with_sl = false;
  bool exclude_outliers = false;
  std::optional<std::int64_t> close_from;          // inclusive, Unix seconds
  std::optional<std::int64_t> close_to_exclusive;  // Unix seconds
};

struct Selection {
  std::vector<std::string> account_ids;
  TradeFilter filter;
};

// Reads `filter` (object or null); keys present override those of `base`.
Result<TradeFilter> read_filter(const nlohmann::json& value, TradeFilter base = {});

// Resolves `account_id`, `project_id` and `filter` of a method's parameters. Without either
// id the selection is every active account of the workspace.
Result<Selection> resolve_selection(Database& db, const nlohmann::json& params);

// A text that is equal for two selections exactly when they select the same trades.
std::string selection_key(const Selection& selection);

// The WHERE clause (without the keyword) and its parameters, all bound, never spliced.
struct SqlCondition {
  std::string sql;
  std::vector<nlohmann::json> args;  // strings, integers
};
SqlCondition selection_condition(const Selection& selection);
void bind_args(Statement& stmt, const std::vector<nlohmann::json>& args, int first_index = 1);

}  // namespace kovra::engine::store
