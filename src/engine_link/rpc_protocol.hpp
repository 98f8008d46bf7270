// The JSON-RPC records exchanged with the engine and their wire form: request lines with the
// token, responses, notifications, time-outs per method and the codes of this layer's own errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "backend_support/errors.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::sidecar {

inline constexpr std::string_view kTokenKey = "__kovra_rpc_token";
inline constexpr std::string_view kNonObjectParams =
    "Sidecar RPC 参数必须是对象或 null，已拒绝非对象参数";
// The engine refuses a request line whose objects and arrays nest deeper than this; the request
// line itself is one level, so parameters may nest one level less. The back end reads the
// engine's replies and notifications by the same bound.
inline constexpr std::size_t kMaxRequestNesting = compute::kMaxRpcLineNesting;

struct RpcError {
  std::string code;
  std::string message;
  std::optional<nlohmann::json> data;  // null and absent both mean none
};

struct RpcResponse {
  std::uint64_t id = 0;
  std::variant<nlohmann::json, RpcError> outcome;  // result, or error
};

struct RpcEvent {
  std::string jsonrpc;
  std::string method;
  nlohmann::json params;
};

// Reply time-out of a method, in whole seconds.
std::uint64_t rpc_timeout_secs(std::string_view method);

// The parameters object of a request: null becomes {}, an object stays, anything else is refused,
// as are parameters nested too deeply for the engine; the request token is set in it.
Result<nlohmann::json> request_params(nlohmann::json params, std::string_view token);

// One request line: {"jsonrpc","id","method","params"} in that order, compact, then "\n".
Result<std::string> request_line(std::uint64_t id, std::string_view method,
                                 const nlohmann::json& params);

std::optional<RpcResponse> parse_response(std::string_view line);
std::optional<RpcEvent> parse_event(std::string_view line);

// "kovra-" + method with every "." as "-".
std::string event_name_for(std::string_view method);

}  // namespace kovra::sidecar
