// A value or the error that stopped its making; errors travel as values up to the command boundary.
#pragma once

#include <optional>
#include <utility>
#include <variant>

namespace kovra {

template <class T, class E>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Expected(E error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return std::get<1>(v_); }
  const E& error() const& { return std::get<1>(v_); }
  E&& error() && { return std::get<1>(std::move(v_)); }
  E&& take_error() { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, E> v_;
};

// Success carries nothing; only the error is held.
template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  Expected(E error) : e_(std::move(error)) {}

  bool has_value() const { return !e_.has_value(); }
  explicit operator bool() const { return has_value(); }

  E& error() & { return *e_; }
  const E& error() const& { return *e_; }
  E&& error() && { return std::move(*e_); }
  E&& take_error() { return std::move(*e_); }

 private:
  std::optional<E> e_;
};

}  // namespace kovra

// Error propagation: `KOVRA_TRY(auto x, make())` declares `x` from the value of `make()` or
// returns its error from the enclosing function; `KOVRA_TRY_VOID(check())` only passes the
// error on. The enclosing function's result type takes the same error type.
#define KOVRA_TRY_CAT_(a, b) a##b
#define KOVRA_TRY_NAME_(n) KOVRA_TRY_CAT_(kovra_try_, n)
#define KOVRA_TRY_IMPL_(tmp, decl, expr)        \
  auto tmp = (expr);                            \
  if (!tmp) return std::move(tmp).take_error(); \
  decl = std::move(*tmp)
#define KOVRA_TRY(decl, expr) KOVRA_TRY_IMPL_(KOVRA_TRY_NAME_(__COUNTER__), decl, expr)
#define KOVRA_TRY_VOID_IMPL_(tmp, expr)           \
  do {                                            \
    auto tmp = (expr);                            \
    if (!tmp) return std::move(tmp).take_error(); \
  } while (false)
#define KOVRA_TRY_VOID(expr) KOVRA_TRY_VOID_IMPL_(KOVRA_TRY_NAME_(__COUNTER__), expr)
