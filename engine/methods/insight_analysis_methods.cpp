// The out-of-sample consistency and sector breakdown analyses over the selection.
#include "analysis/oos_consistency.hpp"
#include "analysis/sector_breakdown.hpp"
#include "methods/method_groups.hpp"
#include "methods/over_selection.hpp"
#include "methods/store_access.hpp"
#include "store/insight_records.hpp"

namespace kovra::engine::methods {

namespace {

// Takes the context as well as the data because the sector tags live in the store, not in the
// loaded trades.
Result<Json> sectors_breakdown(MethodContext& ctx, const analysis::AnalysisData& data,
                               const Json&) {
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(const Json tags, store::list_sector_tags(conn.db()));
  std::map<std::string, std::string> sector_of;
  // Should an account be listed twice, the later tag wins. Accounts without a tag are simply
  // missing from the map.
  for (const Json& t : tags["sectors"]) sector_of[t["account_id"]] = t["sector"];
  return analysis::sector_breakdown(data, sector_of);
}

}  // namespace

// With a settings reader, over_selection hands the body the parsed settings; without one, the body
// receives the raw parameters, which sectors_breakdown ignores.
MethodRows insight_analysis_method_rows() {
  return {
      {"oos.consistency",
       over_selection(analysis::read_oos_settings,
                      [](const analysis::AnalysisData& data, const analysis::OosSettings& s) {
                        return Result<Json>(analysis::oos_consistency(data, s));
                      })},
      {"sectors.breakdown", over_selection(sectors_breakdown)},
  };
}

}  // namespace kovra::engine::methods
