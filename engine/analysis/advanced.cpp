// The "advanced.*" methods over the selection: risk, distribution, session and excursion views, and
// the per-EA (magic number) views.
#include <kovra/distribution_plus_request.hpp>

#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "analysis/magic_groups.hpp"
#include "analysis/session_stats.hpp"
#include "common/params.hpp"
#include "core_bridge/core_bridge.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

namespace dp = kovra::compute::distribution_plus;

// Replays the selection's trades with each stop-loss distance (pips) the caller lists; the core
// checks the list (present, numbers in range, bounded length).
Result<Json> sl_simulation(const analysis::AnalysisData& data, const Json& p) {
  Json settings = Json::object();
  if (p.contains("sl_pips_test") && !p["sl_pips_test"].is_null())
    settings["sl_pips_test"] = p["sl_pips_test"];
  return methods::run_core_on("mfe_mae.sl_simulation", data, settings);
}

// The sections that describe the shape of the chosen series; on the R basis they are taken over
// the trades' R multiples instead of their profits.
Status reshape_over_r(Json& out, std::span<const double> r_multiples) {
  dp::Request r;
  r.profit_net = r_multiples;
  constexpr std::pair<const char*, kovra::compute::JsonResult (*)(const dp::Request&)> kShape[] = {
      {"lift_curve", dp::lift_curve},
      {"normality_test", dp::normality_test},
      {"qq_plot", dp::qq_plot},
      {"streak_depth", dp::streak_depth},
      {"transition_matrix", dp::transition_matrix}};
  for (const auto& [key, build] : kShape) {
    KOVRA_TRY(out[key], methods::core_outcome(build(r)));
  }
  out["qq_plot"]["by"] = "r_multiple";
  return ok_status();
}

// The extended distribution of the selection's trades on the profit or the R basis: the core's
// summary with the streak statistics also under the names the page reads.
Result<std::string> distribution_basis(const Json& p) {
  KOVRA_TRY(const auto by_given, methods::optional_text(p, "by"));
  std::string by = by_given.value_or("profit");
  if (by != "profit" && by != "r_multiple")
    return invalid_params("by must be \"profit\" or \"r_multiple\"");
  return by;
}

Result<Json> distribution_plus(const analysis::AnalysisData& data, const std::string& by) {
  const analysis::DistributionPlusRequest request = analysis::distribution_plus_request(data);
  KOVRA_TRY(Json out, methods::core_outcome(dp::summary(request)));
  if (by == "r_multiple") KOVRA_TRY_VOID(reshape_over_r(out, request.r_multiples));
  Json& streaks = out["streak_depth"];
  const Json& stats = streaks["stats"];
  if (stats.contains("win")) streaks["win_stats"] = stats["win"];
  if (stats.contains("loss")) streaks["loss_stats"] = stats["loss"];
  out["by"] = by;
  return out;
}

// A list of magic numbers: integers, at most kMaxMagics of them (a chart or a matrix of more
// than that cannot be read). Absent or null: `required` fails, else an empty list.
constexpr std::size_t kMaxMagics = 100;

Result<std::vector<std::int64_t>> magic_list(const Json& p, bool required) {
  auto it = p.find("magics");
  if (it == p.end() || it->is_null()) {
    if (required) return invalid_params("magics must be a list of integers");
    return std::vector<std::int64_t>();
  }
  if (!it->is_array()) return invalid_params("magics must be a list of integers");
  if (it->size() > kMaxMagics)
    return invalid_params("magics may list at most " + std::to_string(kMaxMagics) + " numbers");
  std::vector<std::int64_t> out;
  for (const Json& m : *it) {
    if (!m.is_number_integer()) return invalid_params("magics must be a list of integers");
    out.push_back(m.get<std::int64_t>());
  }
  return out;
}

Result<std::vector<std::int64_t>> compared_magics(const Json& p) { return magic_list(p, true); }
Result<std::vector<std::int64_t>> correlated_magics(const Json& p) { return magic_list(p, false); }

Result<Json> magic_compare_of_selection(const analysis::AnalysisData& data,
                                        const std::vector<std::int64_t>& magics) {
  return analysis::magic_compare(data.frame(), magics, data.initial_balance);
}

Result<Json> magic_correlation_of_selection(const analysis::AnalysisData& data,
                                            const std::vector<std::int64_t>& magics) {
  return analysis::magic_correlation(data.frame(), magics, data.initial_balance);
}

Result<std::int64_t> detail_magic(const Json& p) { return methods::required_integer(p, "magic"); }

Result<Json> magic_detail_of_selection(const analysis::AnalysisData& data, std::int64_t magic) {
  return analysis::magic_detail(data.frame(), magic, data.initial_balance);
}

template <Json (*Build)(const store::TradeFrame&)>
Result<Json> over_frame(const analysis::AnalysisData& data, const Json&) {
  return Build(data.frame());
}

Result<Json> sessions_plus(const analysis::AnalysisData& data,
                           const analysis::SessionSettings& settings) {
  return analysis::session_stats(data.frame(), settings);
}

Result<Json> risk_metrics(const analysis::AnalysisData& data, const Json&) { return risk_of(data); }
Result<Json> mfe_mae(const analysis::AnalysisData& data, const Json&) { return mfe_mae_of(data); }

}  // namespace

KOVRA_ANALYSIS_ROWS(advanced) {
  return {
      {"advanced.risk_metrics", methods::over_selection(risk_metrics), linear_bench()},
      {"advanced.distribution_plus", methods::over_selection(distribution_basis, distribution_plus),
       linear_bench(R"({"by": "profit"})")},
      {"advanced.sessions_plus", methods::over_selection(analysis::session_settings, sessions_plus),
       linear_bench(R"({"metric": "win_rate", "custom_sessions": null, "holidays": null})")},
      {"advanced.mfe_mae", methods::over_selection(mfe_mae), linear_bench()},
      {"advanced.sl_simulation", methods::over_selection(sl_simulation),
       linear_bench(R"({"sl_pips_test": [10, 20, 30, 50]})")},
      {"advanced.magic_groups", methods::over_selection(over_frame<&analysis::magic_groups>),
       linear_bench()},
      {"advanced.magic_detail", methods::over_selection(detail_magic, magic_detail_of_selection),
       linear_bench(R"({"magic": 1})")},
      {"advanced.magic_symbol_matrix",
       methods::over_selection(over_frame<&analysis::magic_symbol_matrix>), linear_bench()},
      {"advanced.magic_session_matrix",
       methods::over_selection(over_frame<&analysis::magic_session_matrix>), linear_bench()},
      {"advanced.magic_compare",
       methods::over_selection(compared_magics, magic_compare_of_selection),
       linear_bench(R"({"magics": [0, 1, 2, 3]})")},
      {"advanced.magic_correlation",
       methods::over_selection(correlated_magics, magic_correlation_of_selection),
       linear_bench(R"({"magics": [0, 1, 2, 3]})")},
  };
}

}  // namespace kovra::engine::analysis
