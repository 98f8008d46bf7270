// The building blocks shared by the metric methods and the dashboard packs, so that a pack
// member and the metric method of the same name always agree.
#pragma once

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

Result<nlohmann::json> basic_metrics(const analysis::AnalysisData& data);
nlohmann::json drawdown_of(const analysis::AnalysisData& data, const nlohmann::json& metrics);
// The same, from a drawdown analysis computed beforehand (so it can run beside the metrics).
nlohmann::json drawdown_of(nlohmann::json analysis, const nlohmann::json& metrics);
Result<nlohmann::json> distribution_of(const analysis::AnalysisData& data, const nlohmann::json& p);
Result<nlohmann::json> sessions_of(const analysis::AnalysisData& data);
Result<nlohmann::json> monthly_of(const analysis::AnalysisData& data);
Result<nlohmann::json> risk_of(const analysis::AnalysisData& data);
// Its "sqn" and "z_score" alone, under the same checks.
Result<nlohmann::json> risk_sequence_of(const analysis::AnalysisData& data);
Result<nlohmann::json> mfe_mae_of(const analysis::AnalysisData& data);

}  // namespace kovra::engine::analysis
