#pragma once

// The engine layer's view of the application's error value: the few constructors and readers
// it needs, so the rest of the engine code does not depend on how the error is laid out.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace kovra::sidecar {

enum class ErrorKind {
  Storage,
  SidecarDown,
  RpcTimeout,
  InvalidParams,
  SidecarError,
  TaskCancelled,
  AuthRequired,
  Io,
  Json,
  Internal
};

struct AppError {
  ErrorKind kind = ErrorKind::Internal;
  std::string text;                      // payload text (message of SidecarError, Io/Json cause)
  std::string code;                      // SidecarError only
  std::optional<nlohmann::json> detail;  // SidecarError only
  std::uint64_t millis = 0;              // RpcTimeout only
  std::error_code io;                    // Io only
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(AppError error) : v_(std::move(error)) {}
  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  AppError& error() { return std::get<1>(v_); }
  const AppError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, AppError> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(AppError error) : e_(std::move(error)) {}
  bool has_value() const { return !e_.has_value(); }
  explicit operator bool() const { return has_value(); }
  AppError& error() { return *e_; }
  const AppError& error() const { return *e_; }

 private:
  std::optional<AppError> e_;
};

inline AppError internal_error(std::string message) {
  return AppError{ErrorKind::Internal, std::move(message), {}, {}, 0, {}};
}
inline AppError io_error(std::error_code ec) {
  return AppError{ErrorKind::Io, ec.message(), {}, {}, 0, ec};
}
inline AppError io_error(std::error_code ec, std::string text) {
  return AppError{ErrorKind::Io, std::move(text), {}, {}, 0, ec};
}
inline AppError json_error(std::string text) {
  return AppError{ErrorKind::Json, std::move(text), {}, {}, 0, {}};
}
inline AppError sidecar_down() { return AppError{ErrorKind::SidecarDown, {}, {}, {}, 0, {}}; }
inline AppError rpc_timeout(std::uint64_t millis) {
  return AppError{ErrorKind::RpcTimeout, {}, {}, {}, millis, {}};
}
inline AppError engine_error(std::string code, std::string message,
                             std::optional<nlohmann::json> detail) {
  return AppError{
      ErrorKind::SidecarError, std::move(message), std::move(code), std::move(detail), 0, {}};
}

// "[INTERNAL] ..." and its siblings.
std::string display_text(const AppError& e);
// The debug form used in log lines: the variant name and its contents.
std::string debug_text(const AppError& e);
// The command error object.
nlohmann::json error_object(const AppError& e);

}  // namespace kovra::sidecar
