// Errors travel as values from the store and the analyses up to the RPC boundary.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "kovra/expected.hpp"

namespace kovra::engine {

// An engine failure as it goes on the wire: a text code, a message and optional detail.
struct Failure {
  std::string code;
  std::string message;
  nlohmann::json data;  // null when there is no detail
};

inline Failure invalid_params(std::string message) {
  return {"RPC.INVALID_PARAMS", std::move(message), nullptr};
}
inline Failure not_found(std::string message) { return {"NOT_FOUND", std::move(message), nullptr}; }
inline Failure storage_failure(std::string message) {
  return {"STORAGE.ERROR", std::move(message), nullptr};
}

template <typename T>
using Result = kovra::Expected<T, Failure>;

struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace kovra::engine
