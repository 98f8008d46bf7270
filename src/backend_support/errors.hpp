// The sidecar's names for the back end's error constructors, and the texts its logs use.
#pragma once

// The engine layer's view of the application's error value: the few constructors and readers
// it uses, so the engine code reads the same wherever an error is made.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/app_error.hpp"
#include "app/result.hpp"

namespace kovra::sidecar {

using kovra::AppError;
using kovra::ErrorCode;
template <class T>
using Result = kovra::Result<T>;

inline AppError internal_error(std::string message) {
  return AppError::internal(std::move(message));
}
inline AppError io_error(std::error_code ec) { return AppError::io_error(ec); }
inline AppError io_error(std::error_code ec, std::string text) {
  return AppError::io_error(ec, std::move(text));
}
inline AppError json_error(std::string text) { return AppError::json(std::move(text)); }
inline AppError sidecar_down() { return AppError::sidecar_down(); }
inline AppError rpc_timeout(std::uint64_t millis) { return AppError::rpc_timeout(millis); }
inline AppError engine_error(std::string code, std::string message,
                             std::optional<nlohmann::json> detail) {
  return AppError::sidecar_error(std::move(code), std::move(message), std::move(detail));
}

// "[INTERNAL] ..." and its siblings.
inline std::string display_text(const AppError& e) { return app_error_display(e); }
// The debug form used in log lines: the variant name and its contents.
std::string debug_text(const AppError& e);

}  // namespace kovra::sidecar
