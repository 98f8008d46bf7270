// A call to the engine from a command: answered in process by the compute core where it can,
// otherwise sent to the engine process.
#include "engine_link/engine_call.hpp"

#include <cstdlib>

#include "app/app_state.hpp"
#include "backend_support/log.hpp"
#include "backend_support/text_util.hpp"
#include "engine_link/rpc_protocol.hpp"
#include "engine_link/start_pack.hpp"
#include "kovra/compute_core.hpp"

namespace kovra::sidecar {

using nlohmann::json;

namespace {

// Answers a method call from the in-process compute core when it takes the call, and otherwise by
// a request to the engine process. Calls enter through call_engine and pass to ask_engine, which
// offers the call to the core, may try the core again on parameters the engine prepared, and last
// sends the method itself. A core error on the first offer is the final answer, while a failure on
// the prepared-parameter path is only logged and falls through to the plain request.
constexpr const char* kFallbackSuffix = "，回退到分析引擎";

bool in_core_table(std::string_view method) {
  for (const auto& e : compute::method_table())
    if (e.name == method) return true;
  return false;
}

}  // namespace

// Both lists are the core rows' engine-call fields.
bool is_forced_sidecar(std::string_view method) { return compute::always_engine(method); }

bool is_inproc_candidate(std::string_view method) { return compute::in_process_candidate(method); }

bool inproc_switch_on() {
  const char* v = std::getenv("KOVRA_RUST_ENGINE");
  if (v == nullptr || !is_valid_utf8(v)) return false;
  // Trimming and lower-casing let " Yes " count as on, while "2" or "enabled" leaves the switch
  // off.
  const std::string t = ascii_lower(trim_ws(v));
  return t == "1" || t == "on" || t == "yes" || t == "true";
}

namespace {

// The compute core's answer, when it takes the call.
std::optional<Result<json>> offer_to_core(std::string_view method, const json& params) {
  auto core = compute::dispatch_method(method, params);
  // No value means the core does not take this call. A call it takes and fails is still answered,
  // with the core's error, so the engine is not asked as well.
  if (!core) return std::nullopt;
  if (*core) return Result<json>(std::move(core->value()));
  const compute::ComputeError& e = core->error();
  json detail = compute::error_detail(e);
  return Result<json>(
      engine_error(e.code, e.message, detail.is_null() ? std::nullopt : std::optional(detail)));
}

}  // namespace

Result<json> call_engine(const AppState& state, std::string_view method, json params) {
  if (state.sidecar) return call_engine(*state.sidecar, method, std::move(params));
  // Before the set-up hook has made the manager only the core can answer.
  if (auto core = offer_to_core(method, params)) return std::move(*core);
  return sidecar_down();
}

Result<json> call_engine(SidecarManager& m, std::string_view method, json params) {
  // Only the start pack goes through shared_replies; calls of other methods are asked separately
  // even when they are identical.
  if (method != kStartPackMethod) return ask_engine(m, method, std::move(params));
  remember_start_pack(params);
  const std::string key = request_key(method, params);
  return m.shared_replies.answer(key, [&] { return ask_engine(m, method, params); });
}

Result<json> ask_engine(SidecarManager& m, std::string_view method, json params) {
  if (auto core = offer_to_core(method, params)) return std::move(*core);
  const std::string name(method);
  if (inproc_switch_on() && !is_forced_sidecar(method) &&
      (in_core_table(method) || is_inproc_candidate(method))) {
    auto log = log_target(kLogSidecar);
    // The parameters are copied, not moved, because the plain request at the end still needs them
    // if this attempt fails.
    json request = {{"method", name}, {"params", params}};
    auto snap =
        send_rpc_request(m, "computecore.snapshot_params", std::move(request),
                         std::chrono::seconds(rpc_timeout_secs("computecore.snapshot_params")));
    if (!snap) {
      log->warn("[KOVRA] engine_inproc snapshot_params 失败 method={} err={}{}", name,
                debug_text(snap.error()), kFallbackSuffix);
    } else {
      // The engine's reply may name another method and supply its parameters. A reply that is not
      // an object leaves the original name with null parameters.
      std::string inner = name;
      json inner_params = nullptr;
      if (snap->is_object()) {
        if (auto it = snap->find("method"); it != snap->end() && it->is_string())
          inner = it->get<std::string>();
        if (auto it = snap->find("params"); it != snap->end()) inner_params = *it;
      }
      auto core = compute::dispatch_method(inner, inner_params);
      if (!core) {
        log->warn("[KOVRA] engine_inproc 快照入参未被接管 method={}{}", name, kFallbackSuffix);
      } else if (!*core) {
        log->warn("[KOVRA] engine_inproc dispatch 失败 method={} code={}{}", name,
                  core->error().code, kFallbackSuffix);
      } else {
        log->info("[KOVRA] engine_inproc hit method={}", name);
        return std::move(core->value());
      }
    }
  }
  // Reached when the switch is off, the method is not eligible, or the attempt above failed. In
  // the last case the snapshot request has already used its own time before this time-out begins.
  return send_rpc_request(m, method, std::move(params),
                          std::chrono::seconds(rpc_timeout_secs(method)));
}

}  // namespace kovra::sidecar
