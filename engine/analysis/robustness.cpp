// Optimisation exports: importing one (its columns recorded in the workspace), listing and
// deleting the records, and the analyses of a file, which read it again from its path. The
// walk-forward and the robustness suite of this group are compute-core methods, answered by the
// core's own rows.
#include <filesystem>

#include "analysis/analysis_rows.hpp"
#include "analysis/optimization_analyses.hpp"
#include "analysis/optimization_table.hpp"
#include "common/params.hpp"
#include "store/optimization_files.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis {

namespace {

namespace fs = std::filesystem;

// Measured in bytes by std::string::size(), so a multi-byte character counts more than once; a
// path of exactly 4096 bytes is still accepted.
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::size_t kMaxColumnNameBytes = 1024;

// A missing or unusable value fails inside required_text and that failure is passed on unchanged;
// the length is tested only on text that was actually read.
Result<std::string> bounded_text(const Json& p, const char* key, std::size_t limit) {
  KOVRA_TRY(std::string t, methods::required_text(p, key));
  if (t.size() > limit) return invalid_params(std::string(key) + " is too long");
  return t;
}

// An absent key comes back as an empty optional, not a failure, and skips the length test.
Result<std::optional<std::string>> bounded_optional(const Json& p, const char* key,
                                                    std::size_t limit) {
  KOVRA_TRY(auto t, methods::optional_text(p, key));
  if (t && t->size() > limit) return invalid_params(std::string(key) + " is too long");
  return t;
}

// The fallback replaces only an absent value. A value that is too long is still a failure and does
// not fall back.
Result<std::string> text_or(const Json& p, const char* key, const char* fallback) {
  KOVRA_TRY(auto t, bounded_optional(p, key, kMaxColumnNameBytes));
  return t.value_or(fallback);
}

// This is an ordinary successful answer, so a caller has to look at "available" to tell it from a
// real result.
Json unavailable(std::string message) {
  return Json{{"available", false}, {"message", std::move(message)}};
}

// The file's table, or the answer that says why it cannot serve.
template <class Analyse>
Result<Json> over_file(const Json& p, Analyse analyse) {
  // Two outcomes are kept apart: a bad path parameter or a failed read ends the call with a
  // failure, while a read that yields no table is answered with available false and the reader's
  // message. The callback therefore runs only with a table present.
  KOVRA_TRY(const std::string path, bounded_text(p, "file_path", kMaxPathBytes));
  KOVRA_TRY(auto read, analysis::read_optimization_file(fs::path(path)));
  if (!read.table) return unavailable(std::move(read.message));
  // The table belongs to the local read result and is lent by reference, so the callback must
  // build its answer before returning and keep no pointer into it.
  return analyse(*read.table, path);
}

Result<analysis::OptimizationView> view_of(const Json& p) {
  analysis::OptimizationView v;
  // param_x is the one required field of the view; param_y may stay empty, and kpi_field becomes
  // "profit" when absent.
  KOVRA_TRY(v.param_x, bounded_text(p, "param_x", kMaxColumnNameBytes));
  KOVRA_TRY(v.param_y, bounded_optional(p, "param_y", kMaxColumnNameBytes));
  KOVRA_TRY(v.kpi_field, text_or(p, "kpi_field", "profit"));
  return v;
}

Result<Json> load(MethodContext& ctx, const Json& p) {
  return over_file(
      p, [&](const analysis::OptimizationTable& t, const std::string& path) -> Result<Json> {
        store::OptimizationFileRecord r;
        // The name is the last path component only, so equal file names from different folders
        // share it and file_path tells them apart.
        r.name = fs::path(path).filename().string();
        r.file_path = path;
        r.n_rows = t.n_rows;
        r.param_columns = Json::array();
        r.kpi_columns = Json::object();
        for (const auto& c : t.columns) {
          // A column without a KPI key counts as a parameter. The others are stored under their
          // key with the column's own name as the value, so a second column with the same key
          // replaces the first.
          if (c.kpi_key.empty()) {
            r.param_columns.push_back(c.name);
          } else {
            r.kpi_columns[c.kpi_key] = c.name;
          }
        }
        // The connection is opened only after the file has given a table, so an import that cannot
        // be read never reaches the store.
        KOVRA_TRY(auto conn, methods::connect(ctx));
        KOVRA_TRY(Json record, methods::in_transaction(conn.db(), [&](store::Database& db) {
                    return store::save_optimization_file(db, r);
                  }));
        // Added to the returned JSON after the save, so it is not part of the record handed to the
        // store.
        record["available"] = true;
        return record;
      });
}

Result<Json> list(MethodContext& ctx, const Json&) {
  KOVRA_TRY(auto conn, methods::connect(ctx));
  return store::list_optimization_files(conn.db());
}

Result<Json> remove(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const std::string id, bounded_text(p, "file_id", kMaxColumnNameBytes));
  KOVRA_TRY(auto conn, methods::connect(ctx));
  return methods::in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    // A failed delete leaves the lambda here, so the transaction helper receives the failure and
    // the deleted answer is not built.
    KOVRA_TRY_VOID(store::delete_optimization_file(db, id));
    return Json{{"deleted", true}, {"id", id}};
  });
}

Result<Json> scatter(MethodContext&, const Json& p) {
  // The view is checked before the file is read, so a bad parameter costs no parsing. The plateau
  // and overfitting handlers keep the same order.
  KOVRA_TRY(const auto v, view_of(p));
  return over_file(p,
                   [&](const analysis::OptimizationTable& t, const std::string&) -> Result<Json> {
                     return analysis::optimization_scatter(t, v);
                   });
}

Result<Json> plateau(MethodContext&, const Json& p) {
  KOVRA_TRY(const auto v, view_of(p));
  KOVRA_TRY(const double top_pct, methods::number(p, "top_pct", 20.0, 0.0, 100.0));
  // The range given to the number reader starts at 0.0; this test excludes zero itself, since a
  // top share of nothing selects no rows.
  if (top_pct <= 0.0) return invalid_params("top_pct must be above 0 and at most 100");
  return over_file(p,
                   [&](const analysis::OptimizationTable& t, const std::string&) -> Result<Json> {
                     return analysis::optimization_plateau(t, v, top_pct);
                   });
}

Result<Json> overfitting(MethodContext&, const Json& p) {
  KOVRA_TRY(const std::string is_kpi, text_or(p, "is_kpi", "profit_is"));
  KOVRA_TRY(const std::string oos_kpi, text_or(p, "oos_kpi", "profit_oos"));
  return over_file(p,
                   [&](const analysis::OptimizationTable& t, const std::string&) -> Result<Json> {
                     return analysis::overfitting_score(t, is_kpi, oos_kpi);
                   });
}

}  // namespace

// Binds each public method name to its handler in this file. The parameter text beside a handler
// uses the same keys that handler reads, so renaming a key means changing both.
KOVRA_ANALYSIS_ROWS(robustness) {
  return {
      {"robustness.load_optimization", load, linear_bench(R"({"file_path": "$OPT_FILE"})")},
      {"robustness.list_optimizations", list, linear_bench()},
      {"robustness.delete_optimization", remove, linear_bench(R"({"file_id": "$OPT_ID"})")},
      {"robustness.opt_scatter", scatter,
       linear_bench(
           R"({"file_path": "$OPT_FILE", "param_x": "Period", "param_y": "Stop", "kpi_field": "profit"})")},
      {"robustness.opt_plateau", plateau,
       linear_bench(
           R"({"file_path": "$OPT_FILE", "param_x": "Period", "param_y": "Stop", "kpi_field": "profit", "top_pct": 20.0})")},
      {"robustness.overfitting_score", overfitting,
       linear_bench(
           R"({"file_path": "$OPT_FILE", "is_kpi": "profit_is", "oos_kpi": "profit_oos"})")},
  };
}

}  // namespace kovra::engine::analysis
