// The step every analysis over the selection shares: the parameters' `account_id`, `project_id`,
// `filter` and `initial_balance` give the selection, the selection its cached trade frame, and the
// frame the analysis. Every failure comes back as a value in the engine's error form.
#pragma once

#include <type_traits>
#include <utility>

#include "common/method_row.hpp"
#include "frame/analysis_data.hpp"

namespace kovra::engine::methods {

namespace selection_step {

// Calls `body` with the context when it takes one.
template <class Body, class Settings>
Result<Json> call(Body& body, MethodContext& ctx, const analysis::AnalysisData& data,
                  const Settings& settings) {
  if constexpr (std::is_invocable_v<Body&, MethodContext&, const analysis::AnalysisData&,
                                    const Settings&>) {
    return body(ctx, data, settings);
  } else {
    return body(data, settings);
  }
}

}  // namespace selection_step

// A handler that loads the selection, then runs `body(data, params)` (or
// `body(ctx, data, params)`).
template <class Body>
Handler over_selection(Body body) {
  return [body = std::move(body)](MethodContext& ctx, const Json& p) mutable -> Result<Json> {
    KOVRA_TRY(const analysis::AnalysisData data, analysis::load_analysis_data(ctx, p));
    return selection_step::call(body, ctx, data, p);
  };
}

// The same, with the method's own settings read first (`read(params)` returns them or the
// parameter error), so that a wrong setting is reported before any trade is read; the body gets
// the settings in place of the parameters.
template <class Read, class Body>
Handler over_selection(Read read, Body body) {
  return [read = std::move(read), body = std::move(body)](MethodContext& ctx,
                                                          const Json& p) mutable -> Result<Json> {
    KOVRA_TRY(const auto settings, read(p));
    KOVRA_TRY(const analysis::AnalysisData data, analysis::load_analysis_data(ctx, p));
    return selection_step::call(body, ctx, data, settings);
  };
}

// A handler for an analysis of the selection's frame alone.
template <class View>
Handler over_frame(View view) {
  return over_selection(
      [view = std::move(view)](const analysis::AnalysisData& d, const Json&) -> Result<Json> {
        return view(d.frame());
      });
}

// A handler whose settings, read first, take the selection's initial balance before `view(frame,
// settings)` runs.
template <class Read, class View>
Handler with_initial_balance(Read read, View view) {
  return over_selection(
      std::move(read),
      [view = std::move(view)](const analysis::AnalysisData& d, auto settings) -> Result<Json> {
        settings.initial_balance = d.initial_balance;
        return view(d.frame(), settings);
      });
}

}  // namespace kovra::engine::methods
