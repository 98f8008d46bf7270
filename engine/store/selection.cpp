// Which trades an analysis sees: an account, or a project's accounts, narrowed by a filter.
#include "store/selection.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "common/time_text.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/text.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

Failure too_many(const char* key) {
  return invalid_params(std::string("filter.") + key + " must hold at most " +
                        std::to_string(kMaxFilterItems) + " items");
}

// The distinct texts of the list in their first order; a repeated one is kept once, found in a
// hash set so a long list costs linear time.
Result<std::vector<std::string>> read_texts(const Json& v, const char* key, bool upper) {
  if (!v.is_array()) return invalid_params(std::string("filter.") + key + " must be a list");
  if (v.size() > kMaxFilterItems) return too_many(key);
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& e : v) {
    if (!e.is_string()) {
      return invalid_params(std::string("filter.") + key + " must hold strings");
    }
    std::string s = e.get<std::string>();
    if (upper) {
      std::transform(s.begin(), s.end(), s.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    if (seen.insert(s).second) out.push_back(std::move(s));
  }
  return out;
}

Result<std::optional<std::int64_t>> read_date(const Json& v, const char* key) {
  if (v.is_null()) return std::optional<std::int64_t>();
  if (v.is_string()) {
    if (v.get_ref<const std::string&>().empty()) return std::optional<std::int64_t>();
    if (auto t = parse_date_start(v.get_ref<const std::string&>())) {
      return std::optional<std::int64_t>(*t);
    }
  }
  return invalid_params(std::string(key) + " must be a date YYYY-MM-DD or null");
}

std::string placeholders(std::size_t first, std::size_t count) {
  std::string s = "(";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) s += ", ";
    s += "?" + std::to_string(first + i);
  }
  return s + ")";
}

}  // namespace

Result<TradeFilter> read_filter(const Json& value, TradeFilter f) {
  if (value.is_null()) return f;
  if (!value.is_object()) return invalid_params("filter must be an object or null");
  if (auto it = value.find("symbols"); it != value.end() && !it->is_null()) {
    KOVRA_TRY(auto s, read_texts(*it, "symbols", true));
    f.symbols = std::move(s);
  }
  if (auto it = value.find("sides"); it != value.end() && !it->is_null()) {
    KOVRA_TRY(auto s, read_texts(*it, "sides", false));
    for (auto& side : s) {
      side = compute::ascii_lower(side);
      if (side != "buy" && side != "sell") return invalid_params("filter.sides: buy or sell");
    }
    f.sides = std::move(s);
  }
  if (auto it = value.find("magics"); it != value.end() && !it->is_null()) {
    if (!it->is_array()) return invalid_params("filter.magics must be a list");
    if (it->size() > kMaxFilterItems) return too_many("magics");
    f.magics.clear();
    std::unordered_set<std::int64_t> seen;
    for (const auto& e : *it) {
      if (!e.is_number_integer()) return invalid_params("filter.magics must hold integers");
      if (seen.insert(e.get<std::int64_t>()).second) f.magics.push_back(e.get<std::int64_t>());
    }
  }
  for (auto [key, target] : {std::pair{"only_with_sl", &f.only_with_sl},
                             std::pair{"exclude_outliers", &f.exclude_outliers}}) {
    if (auto it = value.find(key); it != value.end() && !it->is_null()) {
      if (!it->is_boolean()) return invalid_params(std::string("filter.") + key + ": boolean");
      *target = it->get<bool>();
    }
  }
  if (auto it = value.find("date_from"); it != value.end()) {
    KOVRA_TRY(auto d, read_date(*it, "filter.date_from"));
    if (d || it->is_null()) f.close_from = d;
  }
  if (auto it = value.find("date_to"); it != value.end()) {
    KOVRA_TRY(auto d, read_date(*it, "filter.date_to"));
    // The end date is inclusive: every trade closed on that day counts.
    f.close_to_exclusive = d ? std::optional<std::int64_t>(*d + 86400) : std::nullopt;
  }
  return f;
}

Result<Selection> resolve_selection(Database& db, const Json& params) {
  Selection sel;
  auto text_param = [&](const char* key) -> Result<std::optional<std::string>> {
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return std::optional<std::string>();
    if (!it->is_string()) return invalid_params(std::string(key) + " must be a string or null");
    if (it->get_ref<const std::string&>().empty()) return std::optional<std::string>();
    return std::optional<std::string>(it->get<std::string>());
  };
  KOVRA_TRY(auto account_id, text_param("account_id"));
  KOVRA_TRY(auto project_id, text_param("project_id"));

  TradeFilter base;
  if (project_id) {
    KOVRA_TRY(auto stmt, db.prepare("SELECT account_ids_json, date_from, date_to, filter_json FROM "
                                    "projects WHERE id = ?1"));
    stmt.bind(1, *project_id);
    KOVRA_TRY(auto row, stmt.step());
    if (!row) return not_found("project not found: " + *project_id);
    Json ids = compute::parse_bounded_json_or_discarded(stmt.text(0));
    if (ids.is_array()) {
      for (const auto& e : ids) {
        if (e.is_string()) sel.account_ids.push_back(e.get<std::string>());
      }
    }
    Json pf = compute::parse_bounded_json_or_discarded(stmt.text(3));
    if (!pf.is_object()) pf = Json::object();
    if (auto from = stmt.optional_text(1)) pf["date_from"] = *from;
    if (auto to = stmt.optional_text(2)) pf["date_to"] = *to;
    KOVRA_TRY(auto f, read_filter(pf));
    base = std::move(f);
  }
  if (account_id) {
    // An id that names no account is an error, not an empty selection: an analysis of it would
    // read as an account without trades.
    KOVRA_TRY(auto stmt, db.prepare("SELECT 1 FROM accounts WHERE id = ?1"));
    stmt.bind(1, *account_id);
    KOVRA_TRY(auto row, stmt.step());
    if (!row) return not_found("account not found: " + *account_id);
    sel.account_ids = {*account_id};
  } else if (!project_id) {
    KOVRA_TRY(
        auto stmt,
        db.prepare("SELECT id FROM accounts WHERE archived = 0 AND COALESCE(source_type, '') <> "
                   "'ea_library' ORDER BY created_at"));
    KOVRA_TRY_VOID(for_each_row(stmt, [&] { sel.account_ids.push_back(stmt.text(0)); }));
  }
  KOVRA_TRY(auto filter, read_filter(params.contains("filter") ? params["filter"] : Json(nullptr),
                                     std::move(base)));
  sel.filter = std::move(filter);
  return sel;
}

SqlCondition selection_condition(const Selection& s) {
  SqlCondition c;
  auto add_list = [&](const std::string& column, const auto& values) {
    c.sql += " AND " + column + " IN " + placeholders(c.args.size() + 1, values.size());
    for (const auto& v : values) c.args.emplace_back(v);
  };
  // A filter's list goes as one JSON text: SQLite resolves numbered parameters by a scan of
  // those before, so thousands of them cost quadratic time to prepare.
  auto add_json_list = [&](const std::string& column, const auto& values) {
    c.args.emplace_back(Json(values).dump(-1, ' ', false, Json::error_handler_t::replace));
    c.sql += " AND " + column + " IN (SELECT value FROM json_each(?" +
             std::to_string(c.args.size()) + "))";
  };
  c.sql = "1 = 1";
  add_list("account_id", s.account_ids);
  const TradeFilter& f = s.filter;
  if (!f.symbols.empty()) add_json_list("UPPER(symbol)", f.symbols);
  if (!f.magics.empty()) add_json_list("magic", f.magics);
  if (!f.sides.empty()) add_json_list("side", f.sides);
  if (f.only_with_sl) c.sql += " AND sl IS NOT NULL AND sl <> 0";
  if (f.exclude_outliers) c.sql += " AND is_outlier = 0";
  if (f.close_from) {
    c.args.emplace_back(*f.close_from);
    c.sql += " AND close_time >= ?" + std::to_string(c.args.size());
  }
  if (f.close_to_exclusive) {
    c.args.emplace_back(*f.close_to_exclusive);
    c.sql += " AND close_time < ?" + std::to_string(c.args.size());
  }
  return c;
}

std::string selection_key(const Selection& s) {
  const TradeFilter& f = s.filter;
  Json key = {s.account_ids,
              f.symbols,
              f.magics,
              f.sides,
              f.only_with_sl,
              f.exclude_outliers,
              f.close_from ? Json(*f.close_from) : Json(nullptr),
              f.close_to_exclusive ? Json(*f.close_to_exclusive) : Json(nullptr)};
  return key.dump();
}

void bind_args(Statement& stmt, const std::vector<Json>& args, int first_index) {
  int i = first_index;
  for (const auto& a : args) {
    if (a.is_string()) {
      stmt.bind(i++, a.get_ref<const std::string&>());
    } else {
      stmt.bind(i++, a.get<std::int64_t>());
    }
  }
}

}  // namespace kovra::engine::store
