// The single error value of the compute core and the result type every handler returns.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace kovra::compute {

inline constexpr std::string_view kInvalidParamsCode = "COMPUTE.INVALID_PARAMS";

struct ComputeError {
  std::string code;
  std::string message;

  friend bool operator==(const ComputeError&, const ComputeError&) = default;
};

// A value or the error that stopped its computation.
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}             // NOLINT(google-explicit-constructor)
  Result(ComputeError error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const ComputeError& error() const { return std::get<1>(v_); }
  ComputeError&& take_error() { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, ComputeError> v_;
};

using JsonResult = Result<nlohmann::json>;

// Outcome of a check that produces nothing on success: empty means it passed.
using Check = std::optional<ComputeError>;

// Error with a fixed message.
ComputeError invalid_params(std::string_view message);
// Error taking over a message just formatted from a template.
ComputeError invalid_params_owned(std::string message);

}  // namespace kovra::compute
