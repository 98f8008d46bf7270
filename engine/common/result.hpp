// Errors travel as values from the store and the analyses up to the RPC boundary.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>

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
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : v_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Failure& failure() const { return std::get<1>(v_); }
  Failure&& take_failure() { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Failure> v_;
};

struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace kovra::engine
