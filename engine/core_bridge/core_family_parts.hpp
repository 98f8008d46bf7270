// What the core family files (core_bridge/core_families/<module>.cpp) share: the per-trade JSON
// series, the checks of what a caller sends, and the list of the family files the build makes. Each
// file defines `<module>_core_families()`, the rows of its core module.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core_bridge/core_families.hpp"

namespace kovra::engine::analysis {

using Outcome = std::optional<compute::JsonResult>;

// The frame's rows through `f`, as a JSON array.
template <typename F>
Json per_trade(const AnalysisData& d, F&& f) {
  const std::size_t n = d.frame().size();
  Json::array_t out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(f(i));
  return Json(std::move(out));
}

template <class T>
Json json_list(std::span<const T> values) {
  Json::array_t out(values.begin(), values.end());
  return Json(std::move(out));
}

Json profit_series(const AnalysisData& d);
Json lots_series(const AnalysisData& d);
// Holding seconds of each trade.
Json duration_series(const AnalysisData& d);
// The R multiple of each trade, null where it has none.
Json r_multiple_series(const AnalysisData& d);
// Each time as UTC text.
Json time_texts(const AnalysisData& d, const std::vector<std::int64_t>& times);
// The behaviour columns the psychology (true) or the coach methods read.
void behaviour_series(Json& p, const AnalysisData& d, bool psychology);

// Whether the caller sends any of `keys` (a series of its own in place of the frame's).
bool sends_any(const Json& caller, std::initializer_list<const char*> keys);
// Whether the caller sends nothing but the selection, the balance and `allowed`: the typed entries
// without settings of their own take no other value.
bool selection_only(const Json& caller, std::initializer_list<std::string_view> allowed = {});

// The request with the caller's settings read into it, then the method on it; a settings error is
// the outcome.
template <class Owned, class Read, class Run>
compute::JsonResult with_settings(Owned owned, Read&& read, const Json& settings, Run&& run) {
  auto request = read(std::move(owned.request), settings);
  if (!request) return compute::JsonResult(std::move(request).take_error());
  owned.request = std::move(*request);
  return run(owned.request);
}

// The typed run of an entry without settings of its own: `run(build(data))` when the caller sends
// nothing but the selection.
template <auto run, auto build>
Outcome selection_run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller)) return std::nullopt;
  return run(build(d));
}

// Defines `<module>_core_families()` over the rows given.
#define KOVRA_CORE_FAMILY_ROWS(module, ...)              \
  std::span<const CoreFamily> module##_core_families() { \
    static constexpr CoreFamily kRows[] = {__VA_ARGS__}; \
    return kRows;                                        \
  }

#define KOVRA_CORE_FAMILIES(module) std::span<const CoreFamily> module##_core_families();
#include "core_bridge/core_family_list.inc"
#undef KOVRA_CORE_FAMILIES

}  // namespace kovra::engine::analysis
