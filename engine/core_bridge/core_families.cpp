// The one road from a selection's trade frame into the compute core.
#include "core_bridge/core_families.hpp"

#include <cstdio>
#include <cstdlib>
#include <kovra/compute_core.hpp>
#include <vector>

#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_params.hpp"

namespace kovra::engine::analysis {

namespace {

// Every module's rows side by side. A name given twice is a fault of the build: it stops the engine
// at start rather than letting one row hide the other.
std::vector<CoreFamily> joined_families() {
  std::vector<CoreFamily> all;
#define KOVRA_CORE_FAMILIES(module) \
  for (const CoreFamily& row : module##_core_families()) all.push_back(row);
#include "core_bridge/core_family_list.inc"
#undef KOVRA_CORE_FAMILIES
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (all[i].name == all[j].name) {
        std::fprintf(stderr, "duplicate core family %.*s\n", static_cast<int>(all[i].name.size()),
                     all[i].name.data());
        std::abort();
      }
    }
  }
  return all;
}

const std::vector<CoreFamily>& families() {
  static const std::vector<CoreFamily> all = joined_families();
  return all;
}

// Joined while the program starts, so a twin stops it before any call.
[[maybe_unused]] const bool kJoinedAtStart = !families().empty();

bool is_prefix(std::string_view name) { return !name.empty() && name.back() == '.'; }

}  // namespace

std::span<const CoreFamily> core_families() { return families(); }

const CoreFamily* core_family(std::string_view method) {
  const CoreFamily* group = nullptr;
  for (const CoreFamily& f : families()) {
    if (f.name == method) return &f;
    if (is_prefix(f.name) && method.starts_with(f.name)) group = &f;
  }
  return group;
}

std::optional<std::string_view> core_method_for(std::string_view engine_method) {
  if (engine_method.empty()) return std::nullopt;
  for (const compute::MethodEntry& row : compute::method_table()) {
    if (row.engine.engine_name == engine_method) return row.name;
  }
  return std::nullopt;
}

std::optional<compute::JsonResult> run_over_frame(std::string_view method, const AnalysisData& d,
                                                  const Json& caller) {
  const CoreFamily* family = core_family(method);
  if (family == nullptr) return std::nullopt;
  if (family->typed != nullptr) {
    if (auto out = family->typed(method, d, caller, core_settings(d, caller))) return out;
  }
  return compute::dispatch_method(method, prepare_core_params(method, d, caller));
}

}  // namespace kovra::engine::analysis
