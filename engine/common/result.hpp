// Errors travel as values from the store and the analyses up to the RPC boundary.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "kovra/error_code.hpp"
#include "kovra/expected.hpp"

namespace kovra::engine {

// An engine failure as it goes on the wire: a text code, a message and optional detail.
struct Failure {
  std::string code;
  std::string message;
  nlohmann::json data;  // null when there is no detail
};

// A failure under a code of the shared list (kovra/error_code.hpp). Importers and the compute core
// name their codes from the same list, and those pass through a Failure unchanged.
inline Failure make_failure(ErrorCode code, std::string message, nlohmann::json data = nullptr) {
  return {std::string(error_code_text(code)), std::move(message), std::move(data)};
}
inline Failure invalid_params(std::string message) {
  return make_failure(ErrorCode::RpcInvalidParams, std::move(message));
}
inline Failure not_found(std::string message) {
  return make_failure(ErrorCode::NotFound, std::move(message));
}
inline Failure storage_failure(std::string message) {
  return make_failure(ErrorCode::StorageError, std::move(message));
}

template <typename T>
using Result = kovra::Expected<T, Failure>;

struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace kovra::engine
